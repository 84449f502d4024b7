#include "records/StoredStage.h"
#include "stage/StageRecord.h"

#include <QtTest>

#include <cmath>

namespace {

stage::RandomDraws fixedDraws()
{
    return [i = 0]() mutable { return std::fmod(0.3819660113 * ++i, 1.0); };
}

}  // namespace

class TestStoredStage : public QObject
{
    Q_OBJECT

private slots:
    void fromTheJudgedRecord_data();
    // Guards a history entry that disagrees with the results window: a
    // typed answer kept uncleaned, right and wrong miscounted, the score or
    // time used rounded differently, the settings or the question times of
    // another question stored.
    void fromTheJudgedRecord();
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
            times.digitTyped((q - 1) * 2.0 + 0.5);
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
    }
}

QTEST_GUILESS_MAIN(TestStoredStage)
#include "tst_storedstage.moc"
