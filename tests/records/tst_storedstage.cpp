#include "records/StoredStage.h"
#include "results/ResultsScreen.h"
#include "stage/StageRecord.h"
#include "support/FixedDraws.h"

#include <QTest>

#include <cmath>

namespace {}  // namespace

class TestStoredStage : public QObject
{
    Q_OBJECT

private slots:
    void fromTheJudgedRecord_data();
    // Guards a history entry that disagrees with the results window: a
    // typed answer kept uncleaned, right and wrong miscounted, the score or
    // time used rounded differently, the settings or the question times of
    // another question stored (the time it first became current too).
    void fromTheJudgedRecord();
    void everyTimeUsedScoredStoredAndShownExactly_data();
    void everyTimeUsedScoredStoredAndShownExactly();
};

void TestStoredStage::fromTheJudgedRecord_data()
{
    QTest::addColumn<int>("digitCount");
    QTest::addColumn<QString>("typed");  // "r" right, "w" wrong, "_" blank, "z" right with zeros and gaps
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<int>("rightCount");
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<qint64>("usedHundredths");

    QTest::newRow("all right: speed score") << 3 << "rrrrrrrrrr"
                                            << "95.5" << 10 << qint64(12565) << qint64(9550);
    // 32.05 x 100 is 3204.999... as a binary fraction.
    QTest::newRow("all right, a time no binary fraction holds") << 3 << "rrrrrrrrrr"
                                                                << "32.05" << 10 << qint64(37441) << qint64(3205);
    QTest::newRow("zeros and gaps are cleaned") << 4 << "zzzzzrrrrr"
                                                << "180.25" << 10 << qint64(12483) << qint64(18025);
    QTest::newRow("some wrong, some blank") << 5 << "rw_rrw__rr"
                                            << "360" << 5 << qint64(5000) << qint64(36000);
    QTest::newRow("nothing typed") << 10 << "__________"
                                   << "1410" << 0 << qint64(0) << qint64(141000);
}

void TestStoredStage::fromTheJudgedRecord()
{
    QFETCH(int, digitCount);
    QFETCH(QString, typed);
    QFETCH(QString, usedTime);
    QFETCH(int, rightCount);
    QFETCH(qint64, thousandths);
    QFETCH(qint64, usedHundredths);

    platform::XmlDocument record;
    stage::buildStageRecordTemplate(record);
    const int limit = stage::stageTimeLimitFor(digitCount);
    platform::XmlElement element = stage::generateQuestions(record, digitCount, limit, fixedDraws());
    std::vector<std::string> expectedAnswers;
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        const std::string product = soru.attribute("dogrucevap");
        const QChar kind = typed.at(q - 1);
        std::string cevap = kind == 'r' ? product : kind == 'w' ? "1" + product : "";
        if (kind == 'z')
            cevap = "00" + product.substr(0, 2) + " " + product.substr(2);
        soru.setAttribute("cevap", cevap);
        expectedAnswers.push_back(kind == 'z' ? product : cevap);
    }
    element.setAttribute("used_time", usedTime.toStdString());
    const results::StageScore score = results::computeScore(element);

    stage::QuestionTimes times(stage::questionCount, limit);
    times.start(0.0);
    for (int q = 1; q <= stage::questionCount; ++q) {
        times.switchTo(q, (q - 1) * 2.0);
        if (q < stage::questionCount)
            times.digitTyped('1', 1, (q - 1) * 2.0 + 0.5);
    }
    times.stop(20.0);

    const stage::Choices choices{stage::EntryDirection::LeftToRight, digitCount, 2, true, 10};
    const records::StageHistory stored = records::storedStage(element, choices, score, times, 1765000000);

    QCOMPARE(stored.playedAt, std::int64_t(1765000000));
    QCOMPARE(stored.digitCount, digitCount);
    QCOMPARE(stored.questionFormat, 2);
    QCOMPARE(stored.entryDirection, 1);
    QCOMPARE(stored.timeLimit, limit);
    QCOMPARE(stored.usedHundredths, usedHundredths);
    QCOMPARE(stored.rightCount, rightCount);
    QCOMPARE(stored.scoreThousandths, thousandths);
    QCOMPARE(stored.questions.size(), std::size_t(stage::questionCount));
    for (int q = 1; q <= stage::questionCount; ++q) {
        const records::QuestionHistory &h = stored.questions[std::size_t(q - 1)];
        const platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        QCOMPARE(h.multiplicand, soru.attribute("sayi_1"));
        QCOMPARE(h.multiplier, soru.attribute("sayi_2"));
        QCOMPARE(h.product, soru.attribute("dogrucevap"));
        QCOMPARE(h.answer, expectedAnswers[std::size_t(q - 1)]);
        QCOMPARE(h.right, typed.at(q - 1) == 'r' || typed.at(q - 1) == 'z');
        const std::optional<std::int64_t> first
            = q == stage::questionCount ? std::nullopt : std::optional<std::int64_t>((q - 1) * 2000 + 500);
        QCOMPARE(h.firstDigitMs, first);
        QCOMPARE(h.currentMs, std::int64_t(2000));
        QCOMPARE(h.firstCurrentMs, std::optional<std::int64_t>((q - 1) * 2000));
    }
}

void TestStoredStage::everyTimeUsedScoredStoredAndShownExactly_data()
{
    QTest::addColumn<int>("digitCount");
    QTest::newRow("3 digits, limit 120 s") << 3;
    QTest::newRow("10 digits, limit 1410 s") << 10;
}

// Guards the time used truncated instead of rounded to hundredths on its way
// from used_time to the score, to the history or to its text on the results
// window (32.05 s read as 32.04: 37.453 instead of 37.441 with limit 120).
// Every time text a stage can write, 0.01 s to the limit, all ten answers
// right, through the one conversion the score, the stored stage and the
// results window take the time from (the records' rows above show that
// they take it from there); what each must give is worked out here in whole
// numbers.
void TestStoredStage::everyTimeUsedScoredStoredAndShownExactly()
{
    QFETCH(int, digitCount);
    const int limit = stage::stageTimeLimitFor(digitCount);
    const std::string limitText = std::to_string(limit);
    const std::int64_t limitMillionths = std::int64_t{1'000'000} * limit;
    for (std::int64_t used = 1; used <= std::int64_t{100} * limit; ++used) {
        const std::string cents = std::to_string(used % 100);
        const std::string text = std::to_string(used / 100) + "." + std::string(2 - cents.size(), '0') + cents;
        const results::StageScore score = results::scoreStage(limitText, text, stage::questionCount);

        // s thousandths is 10 x limit / used rounded half-even when
        // |10^6 x limit - s x used| is under half of used, or just half with s even.
        const std::int64_t s = score.scoreThousandths;
        const std::int64_t twiceError = 2 * std::abs(limitMillionths - s * used);
        const bool scoreRight = twiceError < used || (twiceError == used && s % 2 == 0);
        const std::string shown = results::timeText(score.usedTime, ".");
        if (!scoreRight || score.usedHundredths != used || shown != text)
            QFAIL(qPrintable(QString("used_time %1: score %2 thousandths, %3 hundredths, shown %4")
                                 .arg(QString::fromStdString(text))
                                 .arg(s)
                                 .arg(score.usedHundredths)
                                 .arg(QString::fromStdString(shown))));
    }
}

QTEST_GUILESS_MAIN(TestStoredStage)
#include "tst_storedstage.moc"
