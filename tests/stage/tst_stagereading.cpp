// What a screen reader reads of the stage: each question of the list and the
// answer grid's name.

#include "stage/StageReading.h"

#include <QTest>

#include <optional>

class TestStageReading : public QObject
{
    Q_OBJECT

private slots:
    void questionItemText_data();
    void questionItemText();
    void answerGridName();
};

void TestStageReading::questionItemText_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("verdict");  // -1 none, 0 wrong, 1 right
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing typed yet") << 3 << "" << -1 << "Question 3: 887 x 905, no answer";
    QTest::newRow("answer so far") << 3 << "80" << -1 << "Question 3: 887 x 905, answer 80";
    QTest::newRow("a gap inside stays") << 10 << "8 0" << -1 << "Question 10: 887 x 905, answer 8 0";
    QTest::newRow("practice, right") << 1 << "802735" << 1 << "Question 1: 887 x 905, answer 802735, right";
    QTest::newRow("practice, wrong with the product")
        << 2 << "802736" << 0 << "Question 2: 887 x 905, answer 802736, wrong, product 802735";
    QTest::newRow("practice, left unanswered")
        << 2 << "" << 0 << "Question 2: 887 x 905, no answer, wrong, product 802735";
}

// Guards a list item that leaves out the number, an operand, the answer so far
// or the verdict the list shows, or reads an empty answer as "answer ".
void TestStageReading::questionItemText()
{
    QFETCH(int, question);
    QFETCH(QString, answer);
    QFETCH(int, verdict);
    QFETCH(QString, expected);
    const std::optional<bool> right = verdict < 0 ? std::nullopt : std::optional<bool>(verdict == 1);
    QCOMPARE(QString::fromStdString(stage::questionItemText(question, "887", "905", answer.toStdString(), right,
                                                            "802735")),
             expected);
}

// Guards an answer grid named without the question it takes the answer of.
void TestStageReading::answerGridName()
{
    QCOMPARE(QString::fromStdString(stage::answerGridName(7, "12345678", "8765")),
             QStringLiteral("Answer to question 7: 12345678 x 8765"));
}

QTEST_APPLESS_MAIN(TestStageReading)
#include "tst_stagereading.moc"
