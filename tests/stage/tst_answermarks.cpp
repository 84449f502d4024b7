#include "stage/AnswerMarks.h"

#include <QTest>

using stage::DigitMark;
using stage::MarkedDigit;

namespace {

// The cells as a line: a plain digit as it is, a wrong one in brackets, a
// missing one as "_".
QString cellsText(const std::vector<MarkedDigit> &cells)
{
    QString out;
    for (const MarkedDigit &c : cells) {
        switch (c.mark) {
        case DigitMark::Plain:
            out += QChar::fromLatin1(c.digit);
            break;
        case DigitMark::Wrong:
            out += QString("[%1]").arg(QChar::fromLatin1(c.digit));
            break;
        case DigitMark::Missing:
            out += c.digit == '\0' ? QString("_") : QString("?");
            break;
        }
    }
    return out;
}

}  // namespace

class TestAnswerMarks : public QObject
{
    Q_OBJECT

private slots:
    void markedAnswer_data();
    void markedAnswer();
    void unmarkedDigits();
};

void TestAnswerMarks::markedAnswer_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("cells");
    QTest::newRow("equal") << QByteArray("123456") << QByteArray("123456") << "123456";
    QTest::newRow("one digit wrong") << QByteArray("123456") << QByteArray("123756") << "123[7]56";
    QTest::newRow("last digit wrong") << QByteArray("56088") << QByteArray("56089") << "5608[9]";
    QTest::newRow("a digit short: the missing place shown") << QByteArray("337364") << QByteArray("37364") << "_37364";
    QTest::newRow("shorter answer, aligned on the last digit")
        << QByteArray("123456") << QByteArray("3406") << "__34[0]6";
    QTest::newRow("short and wrong at the units") << QByteArray("337364") << QByteArray("37365") << "_3736[5]";
    QTest::newRow("longer answer: extra digits differ") << QByteArray("3456") << QByteArray("913456") << "[9][1]3456";
    QTest::newRow("longer answer with a wrong digit") << QByteArray("3456") << QByteArray("103457") << "[1][0]345[7]";
    QTest::newRow("empty answer: no cell") << QByteArray("3456") << QByteArray("") << "";
    QTest::newRow("empty product: every digit wrong") << QByteArray("") << QByteArray("12") << "[1][2]";
    QTest::newRow("twenty digits, the first wrong")
        << QByteArray("12345678901234567890") << QByteArray("92345678901234567890") << "[9]2345678901234567890";
}

// Guards the marks of a judged answer landing on the wrong digits: the two
// numbers aligned on their units, digits beyond the product marked, a
// too-short answer showing its missing places (which a chart of wrong
// positions counts), and the right digits left plain.
void TestAnswerMarks::markedAnswer()
{
    QFETCH(QByteArray, product);
    QFETCH(QByteArray, answer);
    QFETCH(QString, cells);
    QCOMPARE(cellsText(stage::markedAnswer(product.toStdString(), answer.toStdString())), cells);
}

// Guards a number drawn beside a marked answer losing or marking digits.
void TestAnswerMarks::unmarkedDigits()
{
    QCOMPARE(cellsText(stage::unmarkedDigits("337364")), QString("337364"));
    QCOMPARE(cellsText(stage::unmarkedDigits("")), QString());
}

QTEST_GUILESS_MAIN(TestAnswerMarks)
#include "tst_answermarks.moc"
