#include "stage/QuestionTimes.h"
#include "stage/QuestionTimesText.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

// Plays a script of readings into QuestionTimes: "S@t" the stage clock
// starts, "Qn@t" question n becomes current, "D@t" a digit is typed ("Dd:c@t"
// digit d into answer cell c; 1 into cell 1 unless said), "Ec@t" the digit in
// cell c erased, "X@t" the stage ends; t in seconds of the monotonic clock.
static void play(stage::QuestionTimes &times, const QString &script)
{
    for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split('@');
        const double t = parts.value(1).toDouble();
        const QString what = parts.value(0);
        if (what == "S")
            times.start(t);
        else if (what.startsWith('D'))
            times.digitTyped(what.size() > 1 ? what.at(1).toLatin1() : '1', what.size() > 3 ? what.mid(3).toInt() : 1,
                             t);
        else if (what.startsWith('E'))
            times.digitErased(what.mid(1).toInt(), t);
        else if (what == "X")
            times.stop(t);
        else
            times.switchTo(what.mid(1).toInt(), t);
    }
}

class TestQuestionTimes : public QObject
{
    Q_OBJECT

private slots:
    void timesFromReadings_data();
    // Guards time counted during the countdown, a switch that does not split
    // the time between questions, time counted past the limit while the
    // finish box stays open, the first digit overwritten by later ones, and
    // readings after the end still changing the times; and the keystrokes
    // of an answer: kept with their cell and stage time in the order made,
    // erasures among them, each visit's start marked so the time between
    // keys can be told, the countdown's keys at stage time 0, nothing kept
    // for no question or after the end, and the limit's cap.
    void timesFromReadings();
    void firstCurrent_data();
    // Guards the time a question first became current taken from a later
    // visit, counted from the countdown's readings instead of stage time 0,
    // given to a question never shown, or changed by readings after the end.
    void firstCurrent();
    // Guards time lost or counted twice at a switch: the questions' times add
    // up to the stage time used, whatever the order of switches.
    void timesAddUpToTimeUsed();
};

void TestQuestionTimes::timesFromReadings_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one question all along") << 120 << "Q1@2 S@10 X@40.25"
                                            << "q1=30250 q2=0";
    QTest::newRow("countdown not counted") << 120 << "Q1@5 S@10 X@20"
                                           << "q1=10000";
    QTest::newRow("switches split the time") << 120 << "Q1@0 S@0 Q2@3.5 Q1@5 X@10"
                                             << "q1=8500 q2=1500";
    QTest::newRow("back to a question adds up") << 120 << "Q1@0 S@0 Q2@1 Q3@2 Q2@4 X@7"
                                                << "q1=1000 q2=4000 q3=2000";
    QTest::newRow("stops at the limit") << 120 << "Q1@0 S@100 Q2@250 X@260"
                                        << "q1=120000 q2=0";
    QTest::newRow("switch near the limit") << 120 << "Q1@0 S@100 Q2@200 X@260"
                                           << "q1=100000 q2=20000";
    QTest::newRow("digit in the countdown at 0") << 120 << "Q1@0 D@1 S@5 X@6"
                                                 << "f1=0 q1=1000";
    QTest::newRow("first digit kept") << 120 << "Q1@0 S@0 D@2 D@3 Q2@4 D@4.5 X@9"
                                      << "f1=2000 f2=4500 q2=5000";
    QTest::newRow("never typed") << 120 << "Q1@0 S@0 Q2@1 X@2"
                                 << "f1=- f2=- q1=1000";
    QTest::newRow("nothing after the end") << 120 << "Q1@0 S@0 X@5 D@6 Q2@7 X@9"
                                           << "f1=- q1=5000 q2=0";
    QTest::newRow("rounded to milliseconds") << 120 << "Q1@0 S@0.0004 D@1.2346 X@2.0009"
                                             << "f1=1234 q1=2001";
    QTest::newRow("outside the questions") << 120 << "Q0@0 S@0 D@1 Q11@2 X@3"
                                           << "q1=0 f1=- q10=0";
    QTest::newRow("no limit: counts on") << 0 << "Q1@0 S@100 Q2@250 D@3700 X@4000"
                                         << "q1=150000 f2=3600000 q2=3750000";
    // Keystrokes.
    QTest::newRow("digits and an erasure, in order") << 120 << "Q1@0 S@0 D5:6@1.5 D2:5@2 E5@2.25 D3:5@3.0004 X@4"
                                                     << "k1=>/0/0,5/6/1500,2/5/2000,x/5/2250,3/5/3000";
    QTest::newRow("each visit marked") << 120 << "Q1@2 S@10 D7:4@11 Q2@12 D1:4@13 Q1@14 D8:3@15 X@16"
                                       << "k1=>/0/0,7/4/1000,>/0/4000,8/3/5000 k2=>/0/2000,1/4/3000";
    QTest::newRow("keys in the countdown at 0") << 120 << "Q1@0 D4:2@1 S@5 X@6"
                                                << "k1=>/0/0,4/2/0";
    QTest::newRow("never shown: none") << 120 << "Q1@0 S@0 X@1"
                                       << "k1=>/0/0 k2=-";
    QTest::newRow("nothing after the end, nothing outside") << 120 << "Q0@0 S@0 D1:1@1 X@2 Q2@3 D2:2@4 E2@5"
                                                            << "k1=- k2=- k0=-";
    QTest::newRow("at the limit's time past it") << 120 << "Q1@0 S@0 D9:1@121 X@125"
                                                 << "k1=>/0/0,9/1/120000";
    QTest::newRow("no limit: the real time") << 0 << "Q1@0 S@0 D9:1@5000 X@5001"
                                             << "k1=>/0/0,9/1/5000000";
}

void TestQuestionTimes::timesFromReadings()
{
    QFETCH(int, limit);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    stage::QuestionTimes times(10, limit);
    play(times, script);
    QCOMPARE(questionTimesText(times, expected), expected);
}

void TestQuestionTimes::firstCurrent_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("current from the countdown") << "Q1@2 S@10 Q2@13.5 X@20"
                                                << "c1=0 c2=3500";
    QTest::newRow("revisits keep the first") << "Q1@0 S@0 Q2@1 Q1@2 Q3@3 Q2@4.25 X@7"
                                             << "c1=0 c2=1000 c3=3000";
    QTest::newRow("never visited") << "Q1@0 S@0 Q3@1 X@2"
                                   << "c1=0 c2=- c3=1000 c10=-";
    QTest::newRow("nothing after the end") << "Q1@0 S@0 X@5 Q2@7 Q1@8"
                                           << "c1=0 c2=-";
    QTest::newRow("first shown late in the stage") << "S@1 Q4@61.0006 X@90"
                                                   << "c4=60001 c1=-";
}

void TestQuestionTimes::firstCurrent()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    stage::QuestionTimes times(10, 120);
    play(times, script);
    QCOMPARE(questionTimesText(times, expected), expected);
}

void TestQuestionTimes::timesAddUpToTimeUsed()
{
    for (quint32 seed = 1; seed <= 50; ++seed) {
        QRandomGenerator random(seed);
        stage::QuestionTimes times(10, 120);
        const double start = 3.0 + random.bounded(5.0);
        times.switchTo(1, 0.0);
        times.start(start);
        double now = start;
        for (int i = 0; i < 40; ++i) {
            now += random.bounded(4.0);
            times.switchTo(1 + random.bounded(10), now);
        }
        now += random.bounded(20.0);
        times.stop(now);
        std::int64_t total = 0;
        for (int q = 1; q <= 10; ++q)
            total += times.currentMs(q);
        const std::int64_t used = std::min<std::int64_t>(std::llround((now - start) * 1000.0), 120000);
        // Each switch rounds both ends of a spell at the same reading, so no
        // millisecond is lost or doubled.
        QVERIFY2(total == used, qPrintable(QString("seed %1: %2 != %3").arg(seed).arg(total).arg(used)));
    }
}

QTEST_GUILESS_MAIN(TestQuestionTimes)
#include "tst_questiontimes.moc"
