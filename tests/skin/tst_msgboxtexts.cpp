// What a screen reader reads of the Yes/No box beyond its question.

#include "skin/MessageBoxTexts.h"

#include <QTest>

class TestMsgBoxTexts : public QObject
{
    Q_OBJECT

private slots:
    void autoAnswerText_data();
    void autoAnswerText();
};

void TestMsgBoxTexts::autoAnswerText_data()
{
    QTest::addColumn<int>("ticksLeft");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("expected");
    QTest::newRow("five seconds") << 5 << 1000 << "Answers No by itself in 5 seconds";
    QTest::newRow("one second") << 1 << 1000 << "Answers No by itself in 1 second";
    QTest::newRow("a part of a second counts whole") << 3 << 400 << "Answers No by itself in 2 seconds";
    QTest::newRow("answered already") << 0 << 1000 << "";
    QTest::newRow("never answers") << -2 << 1000 << "";
}

// Guards the seconds counted as ticks (a test's short ticks), "1 seconds", or
// a box that never answers by itself said to.
void TestMsgBoxTexts::autoAnswerText()
{
    QFETCH(int, ticksLeft);
    QFETCH(int, interval);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(modMsgBox::autoAnswerText("No", ticksLeft, interval)), expected);
}

QTEST_APPLESS_MAIN(TestMsgBoxTexts)
#include "tst_msgboxtexts.moc"
