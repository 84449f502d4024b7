// What a screen reader reads of the records beyond their texts: where a wrong
// answer is wrong, and the plot's rows.

#include "records/RecordsReading.h"
#include "records/RecordsScreen.h"

#include <QTest>

class TestRecordsReading : public QObject
{
    Q_OBJECT

private slots:
    void wrongDigitsText_data();
    void wrongDigitsText();
    void plotRowTexts();
};

void TestRecordsReading::wrongDigitsText_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right") << "802735"
                           << "802735"
                           << "";
    QTest::newRow("no digit") << "802735"
                              << ""
                              << "";
    QTest::newRow("the units") << "802735"
                               << "802736"
                               << "Wrong digit at position 1 from the units";
    QTest::newRow("two") << "802735"
                         << "812734"
                         << "Wrong digits at positions 1 and 5 from the units";
    QTest::newRow("three") << "802735"
                           << "902634"
                           << "Wrong digits at positions 1, 3 and 6 from the units";
    // Aligned on the units: the extra digit has no partner in the product.
    QTest::newRow("one digit too many") << "2735"
                                        << "12735"
                                        << "Wrong digit at position 5 from the units";
    QTest::newRow("too short, its digits right") << "802735"
                                                 << "2735"
                                                 << "No digits at positions 5 and 6";
    QTest::newRow("too short and wrong") << "337364"
                                         << "27365"
                                         << "Wrong digits at positions 1 and 5 from the units. No digit at position 6";
}

// Guards positions counted from the left (the records count them from the
// units), a right answer described as wrong, or the places a too-short answer
// leaves empty left unsaid (the review marks them).
void TestRecordsReading::wrongDigitsText()
{
    QFETCH(QString, product);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(records::wrongDigitsText(product.toStdString(), answer.toStdString())), expected);
}

// Guards a plot row that numbers stages from 0 or drops the average beside
// the score.
void TestRecordsReading::plotRowTexts()
{
    const std::vector<records::ScorePoint> scores{{86400, 7000}, {86400 * 2, 12565}};
    const std::vector<std::string> row = records::plotRowTexts(scores, 1, 9783, ",");
    QCOMPARE(row, (std::vector<std::string>{"2", records::dateText(86400 * 2), "12,565", "9,783"}));
    QVERIFY(records::plotRowTexts(scores, 2, 0, ".").empty());
}

QTEST_APPLESS_MAIN(TestRecordsReading)
#include "tst_recordsreading.moc"
