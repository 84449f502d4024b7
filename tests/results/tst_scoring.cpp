#include "results/Scoring.h"
#include "stage/StageRecord.h"

#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

using platform::XmlDocument;
using platform::XmlElement;

class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void cleaning_data();
    void cleaning();
    void speedScore_data();
    void speedScore();
    void speedScoreIsExactForEveryReachableTime();
    void judgesTheRecord_data();
    void judgesTheRecord();
};

void TestScoring::cleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("leading zeros and an inner gap") << "0012 340"
                                                    << "12340";
    QTest::newRow("gap closes up") << "560 88"
                                   << "56088";
    QTest::newRow("all zeros become empty") << "000"
                                            << "";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("spaces only") << "   "
                                 << "";
    QTest::newRow("zero after a gap is a leading zero") << "0 0 7"
                                                        << "7";
    QTest::newRow("inner and trailing zeros stay") << "1000"
                                                   << "1000";
}

// Guards the cleaning rule: every space out, then the leading zeros.
void TestScoring::cleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(QString::fromStdString(results::cleanAnswer(typed.toStdString())), cleaned);
}

void TestScoring::speedScore_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<qint64>("usedHundredths");
    QTest::addColumn<qint64>("thousandths");
    QTest::newRow("limit 120, 95.5 s used") << 120 << qint64(9550) << qint64(12565);
    QTest::newRow("time used equals the limit") << 120 << qint64(12000) << qint64(10000);
    QTest::newRow("tie rounds down to the even digit (10.0625)") << 161 << qint64(16000) << qint64(10062);
    QTest::newRow("tie rounds up to the even digit (10.1875)") << 163 << qint64(16000) << qint64(10188);
    QTest::newRow("fast ten-digit stage") << 1410 << qint64(30025) << qint64(46961);
    // Single precision gives 10.259 here: 14100 / 1374.47 = 10.25849...
    QTest::newRow("ten digits, 1374.47 s used") << 1410 << qint64(137447) << qint64(10258);
    QTest::newRow("one hundredth used") << 1410 << qint64(1) << qint64(1410000000);
    QTest::newRow("no time used cannot divide") << 120 << qint64(0) << qint64(10000);
}

// Guards the speed formula and its half-even rounding to three places,
// computed exactly rather than in floating point.
void TestScoring::speedScore()
{
    QFETCH(int, limit);
    QFETCH(qint64, usedHundredths);
    QFETCH(qint64, thousandths);
    QCOMPARE(results::speedScore(limit, usedHundredths), thousandths);
}

// Guards every reachable (limit, time used) pair against the definition of
// half-even rounding: s thousandths is right when |10^6 x limit - s x used|
// is under half of `used` (in hundredths), or exactly half with s even.
void TestScoring::speedScoreIsExactForEveryReachableTime()
{
    qint64 pairs = 0;
    for (int n = 3; n <= 10; ++n) {
        const int limit = stage::stageTimeLimitFor(n);
        for (qint64 used = 1; used <= qint64(limit) * 100; ++used) {
            const qint64 s = results::speedScore(limit, used);
            const qint64 twiceError = 2 * std::abs(qint64(1'000'000) * limit - s * used);
            if (twiceError > used || (twiceError == used && s % 2 != 0))
                QFAIL(qPrintable(QString("limit %1, %2 hundredths used: %3").arg(limit).arg(used).arg(s)));
            ++pairs;
        }
    }
    QCOMPARE(pairs, qint64(535'500));
}

void TestScoring::judgesTheRecord_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("wrong");  // questions answered wrongly (from question 1 on)
    QTest::addColumn<QString>("wrongAs");  // "short": a digit missing at the end; "empty": nothing typed
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<double>("score");
    QTest::newRow("all right, limit 120 s, 95.5 s used") << 3 << 0 << "short"
                                                         << "95.5" << 12.565;
    QTest::newRow("one wrong scores nine however fast") << 3 << 1 << "short"
                                                        << "3.01" << 9.0;
    QTest::newRow("all wrong") << 3 << 10 << "short"
                               << "120" << 0.0;
    // Twenty-digit products fit no machine integer: compared as numbers,
    // every answer would fail to parse alike and count as right.
    QTest::newRow("ten digits, all right, 1374.47 s used") << 10 << 0 << "short"
                                                           << "1374.47" << 10.258;
    QTest::newRow("ten digits, three wrong") << 10 << 3 << "short"
                                             << "600" << 7.0;
    QTest::newRow("ten digits, four empty") << 10 << 4 << "empty"
                                            << "600" << 6.0;
    QTest::newRow("ten digits, all empty") << 10 << 10 << "empty"
                                           << "1410" << 0.0;
}

// Guards the judging of a whole record: cleaned answers written back (also
// for wrong ones), comparison as text, count or speed score, and used_time
// read with "." whatever the locale.
void TestScoring::judgesTheRecord()
{
    QFETCH(int, digits);
    QFETCH(int, wrong);
    QFETCH(QString, wrongAs);
    QFETCH(QString, usedTime);
    QFETCH(double, score);

    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    const int limit = stage::stageTimeLimitFor(digits);
    XmlElement questions = stage::generateQuestions(record, digits, limit, stage::newStageDraws());
    questions.setAttribute("used_time", usedTime.toStdString());
    std::vector<std::string> expected;
    for (int q = 1; q <= 10; ++q) {
        XmlElement question = questions.selectChild(stage::questionElementName(q));
        std::string answer = question.attribute("dogrucevap");
        if (q <= wrong && wrongAs == "empty") {
            answer.clear();
            expected.push_back(answer);
        } else {
            if (q <= wrong)
                answer.pop_back();
            expected.push_back(answer);
            answer.insert(answer.size() / 2, " ");  // a gap that closes up
            answer.insert(0, "00");  // leading zeros the cleaning removes
        }
        question.setAttribute("cevap", answer);
    }

    const results::StageScore result = results::computeScore(questions);

    QCOMPARE(result.maxTime, limit);
    QCOMPARE(result.usedTime, usedTime.toDouble());
    QCOMPARE(result.score(), score);
    for (int q = 1; q <= 10; ++q) {
        XmlElement question = questions.selectChild(stage::questionElementName(q));
        QCOMPARE(QString::fromStdString(question.attribute("cevap")), QString::fromStdString(expected[q - 1]));
    }
}

QTEST_APPLESS_MAIN(TestScoring)
#include "tst_scoring.moc"
