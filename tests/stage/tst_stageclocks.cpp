#include "platform/MonotonicClock.h"
#include "stage/StageClocks.h"
#include "support/FakeMonotonicClock.h"

#include <QTest>

using stage::StageClocks;

namespace {

// A stage whose countdown has run out on `clock`, leaving the stage clock
// started at the clock's reading.
StageClocks runningStage(FakeMonotonicClock &clock, int limit, bool timerEnabled = true)
{
    StageClocks clocks(3, limit, timerEnabled);
    clocks.startConcentration(clock.seconds());
    clock.advance(3000);
    const StageClocks::CountdownTick tick = clocks.countdownTick(clock.seconds());
    Q_ASSERT(tick.ended);
    return clocks;
}

// Ticks every 10 ms until the limit, gathering every redraw (times from the
// stage clock's start).
QList<std::pair<long long, QString>> runToLimit(FakeMonotonicClock &clock, StageClocks &clocks, long long *limitAt)
{
    const long long start = clock.milliseconds();
    QList<std::pair<long long, QString>> redraws;
    for (int tick = 0; tick < 200000; ++tick) {
        const StageClocks::StageTick result = clocks.stageTick(clock.seconds());
        if (result.redraw)
            redraws.append({clock.milliseconds() - start, QString::fromStdString(*result.redraw)});
        if (result.reachedLimit) {
            *limitAt = clock.milliseconds() - start;
            return redraws;
        }
        clock.advance(10);
    }
    *limitAt = -1;
    return redraws;
}

}  // namespace

class TestStageClocks : public QObject
{
    Q_OBJECT

private slots:
    void nextLook_data();
    void nextLook();
    void clockTexts_data();
    void clockTexts();
    void initialClockTexts_data();
    void initialClockTexts();
    void elapsedRoundsOnTheDecimalValue_data();
    void elapsedRoundsOnTheDecimalValue();
    void countdownTexts_data();
    void countdownTexts();
    void countdownRun_data();
    void countdownRun();
    void remainingTimeToTheLimit();
    void elapsedTimeToTheLimit();
    void clickShowsAtTheNextSecond_data();
    void clickShowsAtTheNextSecond();
    void timerDisabledStillEnds();
    void ticksOutsideTheirPhaseDoNothing();
    void steadyClockMovesForward();
};

void TestStageClocks::clockTexts_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("120") << 120.0 << "02:00";
    QTest::newRow("225") << 225.0 << "03:45";
    QTest::newRow("59.6 rounds up to a minute") << 59.6 << "01:00";
    QTest::newRow("0.49") << 0.49 << "00:00";
    QTest::newRow("0.5 rounds to even 0") << 0.5 << "00:00";
    QTest::newRow("1.5 rounds to even 2") << 1.5 << "00:02";
    QTest::newRow("2.5 rounds to even 2") << 2.5 << "00:02";
    QTest::newRow("1410, the longest limit") << 1410.0 << "23:30";
    QTest::newRow("negative") << -3.0 << "00:00";
    QTest::newRow("just below zero") << -0.01 << "00:00";
    QTest::newRow("100 minutes keeps the last two digits") << 6005.0 << "00:05";
}

// Guards the mm:ss text: half-even whole seconds, two-digit fields, 00:00
// for a negative time.
void TestStageClocks::clockTexts()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(stage::clockText(seconds)), text);
}

void TestStageClocks::initialClockTexts_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 digits") << 120 << "02:00";
    QTest::newRow("4 digits") << 225 << "03:45";
    QTest::newRow("7 digits") << 690 << "11:30";
    QTest::newRow("10 digits") << 1410 << "23:30";
}

// Guards the clock shown before the stage clock runs: the limit itself.
void TestStageClocks::initialClockTexts()
{
    QFETCH(int, limit);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(stage::initialClockText(limit)), text);
    QCOMPARE(QString::fromStdString(*StageClocks(5, limit, true).initialClockDisplay()), text);
}

void TestStageClocks::elapsedRoundsOnTheDecimalValue_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("elapsed");
    QTest::newRow("0.125 goes to even 0.12") << 10.0 << 10.125 << 0.12;
    QTest::newRow("0.135 goes to even 0.14") << 20.0 << 20.135 << 0.14;
    QTest::newRow("1.2345") << 0.0 << 1.2345 << 1.23;
    QTest::newRow("224.996 reaches 225") << 1.0 << 225.996 << 225.0;
    QTest::newRow("whole seconds") << 3.5 << 123.5 << 120.0;
}

// Guards elapsedSeconds: the difference rounded half-even to two decimals.
void TestStageClocks::elapsedRoundsOnTheDecimalValue()
{
    QFETCH(double, start);
    QFETCH(double, now);
    QFETCH(double, elapsed);
    QCOMPARE(stage::elapsedSeconds(start, now), elapsed);
}

void TestStageClocks::countdownTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ended");
    QTest::newRow("5 at the start") << 5 << 0.0 << "05" << false;
    QTest::newRow("5 just before half a second") << 5 << 0.49 << "05" << false;
    QTest::newRow("5 at half a second") << 5 << 0.5 << "04" << false;
    QTest::newRow("5 at 1.5: 3.5 goes to even 4") << 5 << 1.5 << "04" << false;
    QTest::newRow("5 just after 1.5") << 5 << 1.51 << "03" << false;
    QTest::newRow("5 at 4.49") << 5 << 4.49 << "01" << false;
    QTest::newRow("5 at 4.5 shows 00") << 5 << 4.5 << "00" << false;
    QTest::newRow("5 at 4.99 still runs") << 5 << 4.99 << "00" << false;
    QTest::newRow("5 at 4.996: nothing left at two decimals") << 5 << 4.996 << "00" << true;
    QTest::newRow("5 ends at 5") << 5 << 5.0 << "00" << true;
    QTest::newRow("3 at the start") << 3 << 0.0 << "03" << false;
    QTest::newRow("60 at the start") << 60 << 0.0 << "60" << false;
}

// Guards the countdown's text: time left to two decimals, then half-even to
// a whole number, "00" and the end once nothing is left.
void TestStageClocks::countdownTexts()
{
    QFETCH(int, seconds);
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    QFETCH(bool, ended);
    const stage::CountdownText countdown = stage::countdownText(seconds, elapsed);
    QCOMPARE(QString::fromStdString(countdown.text), text);
    QCOMPARE(countdown.ended, ended);
}

void TestStageClocks::countdownRun_data()
{
    QTest::addColumn<long long>("origin");  // milliseconds
    QTest::newRow("clock at 0") << 0LL;
    QTest::newRow("clock at 0.525 s: differences off by a binary hair") << 525LL;
    QTest::newRow("clock a day on") << 86'399'000LL;
}

// Guards the countdown as the window runs it, every 10 ms on a fake clock:
// "05" first, a repaint only when the number changes, "04" at 0.5 s, "00"
// from 4.5 s, the end at exactly 5 s, and the stage clock starting then.
// The time left is rounded to two decimals first, so a difference of two
// readings that misses 3.5 s by a binary hair still keeps "02" until 3.51 s.
void TestStageClocks::countdownRun()
{
    QFETCH(long long, origin);
    FakeMonotonicClock clock(origin);
    StageClocks clocks(5, 225, true);
    QCOMPARE(clocks.phase(), StageClocks::Phase::Loaded);
    QCOMPARE(QString::fromStdString(clocks.startConcentration(clock.seconds())), QStringLiteral("05"));
    QCOMPARE(clocks.phase(), StageClocks::Phase::Countdown);
    const long long start = clock.milliseconds();

    QList<std::pair<long long, QString>> changes;
    long long endedAt = -1;
    for (int tick = 0; tick < 1000 && endedAt < 0; ++tick) {
        clock.advance(10);
        const StageClocks::CountdownTick result = clocks.countdownTick(clock.seconds());
        if (result.changed)
            changes.append({clock.milliseconds() - start, QString::fromStdString(result.text)});
        if (result.ended)
            endedAt = clock.milliseconds() - start;
    }
    const QList<std::pair<long long, QString>> expected{{500, "04"},
                                                        {1510, "03"},
                                                        {2500, "02"},
                                                        {3510, "01"},
                                                        {4500, "00"}};
    QCOMPARE(changes, expected);
    QCOMPARE(endedAt, 5000);
    QCOMPARE(clocks.phase(), StageClocks::Phase::Running);
    QCOMPARE(clocks.clockStart(), clock.seconds());
    QCOMPARE(clocks.elapsedSeconds(), 0.0);
}

// Guards the remaining-time display with the 4-digit limit of 225 s: 03:45
// at the first tick, 03:44 once more than half a second has gone, one
// redraw per elapsed second, 00:00 at the end and the limit reached at
// exactly 225 s.
void TestStageClocks::remainingTimeToTheLimit()
{
    FakeMonotonicClock clock(1000);
    StageClocks clocks = runningStage(clock, 225);
    QCOMPARE(QString::fromStdString(*clocks.initialClockDisplay()), QStringLiteral("03:45"));
    long long limitAt = 0;
    const auto redraws = runToLimit(clock, clocks, &limitAt);
    QCOMPARE(limitAt, 225'000);
    QCOMPARE(redraws.first(), std::make_pair(0LL, QStringLiteral("03:45")));
    QCOMPARE(redraws.at(1), std::make_pair(510LL, QStringLiteral("03:44")));
    QCOMPARE(redraws.last().second, QStringLiteral("00:00"));
    QCOMPARE(redraws.size(), 226);  // 00:00 .. 03:45 of elapsed time, each once
    QCOMPARE(clocks.phase(), StageClocks::Phase::TimeUp);
    QCOMPARE(clocks.elapsedSeconds(), 225.0);
}

// Guards the elapsed-time display (one click before the stage clock runs):
// 00:00, 00:01, ... and the limit itself, 03:45, at the end.
void TestStageClocks::elapsedTimeToTheLimit()
{
    FakeMonotonicClock clock;
    StageClocks clocks = runningStage(clock, 225);
    clocks.toggleShowRemainingTime();
    long long limitAt = 0;
    const auto redraws = runToLimit(clock, clocks, &limitAt);
    QCOMPARE(limitAt, 225'000);
    QCOMPARE(redraws.at(0).second, QStringLiteral("00:00"));
    QCOMPARE(redraws.at(1), std::make_pair(510LL, QStringLiteral("00:01")));
    QCOMPARE(redraws.at(2), std::make_pair(1500LL, QStringLiteral("00:02")));
    QCOMPARE(redraws.last().second, QStringLiteral("03:45"));
}

void TestStageClocks::clickShowsAtTheNextSecond_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("atNextSecond");
    QTest::newRow("one click: elapsed time") << 1 << "00:11";
    QTest::newRow("two clicks in a second: as it was") << 2 << "03:34";
}

// Guards the click on the clock: nothing is redrawn until the elapsed time
// passes the next whole second, and then in the display the clicks left.
void TestStageClocks::clickShowsAtTheNextSecond()
{
    QFETCH(int, clicks);
    QFETCH(QString, atNextSecond);
    FakeMonotonicClock clock;
    StageClocks clocks = runningStage(clock, 225);
    const long long start = clock.milliseconds();
    while (clock.milliseconds() - start < 10'200) {
        clocks.stageTick(clock.seconds());
        clock.advance(10);
    }
    for (int i = 0; i < clicks; ++i)
        clocks.toggleShowRemainingTime();
    while (clock.milliseconds() - start < 10'510) {
        QVERIFY(!clocks.stageTick(clock.seconds()).redraw);
        clock.advance(10);
    }
    const StageClocks::StageTick tick = clocks.stageTick(clock.seconds());
    QVERIFY(tick.redraw);
    QCOMPARE(QString::fromStdString(*tick.redraw), atNextSecond);
}

// Guards "Timer is enabled: No": no clock text ever, but the limit still
// ends the stage.
void TestStageClocks::timerDisabledStillEnds()
{
    FakeMonotonicClock clock;
    StageClocks clocks = runningStage(clock, 120, false);
    QVERIFY(!clocks.initialClockDisplay());
    clocks.toggleShowRemainingTime();
    long long limitAt = 0;
    const auto redraws = runToLimit(clock, clocks, &limitAt);
    QVERIFY(redraws.isEmpty());
    QCOMPARE(limitAt, 120'000);
    QCOMPARE(clocks.phase(), StageClocks::Phase::TimeUp);
}

// Guards the phases: no stage time before the countdown ends, no second
// end of the stage after the limit, no countdown after it ended.
void TestStageClocks::ticksOutsideTheirPhaseDoNothing()
{
    FakeMonotonicClock clock;
    StageClocks clocks(5, 120, true);
    QVERIFY(!clocks.countdownTick(clock.seconds()).ended);
    clocks.startConcentration(clock.seconds());
    clock.advance(2000);
    const StageClocks::StageTick early = clocks.stageTick(clock.seconds());
    QVERIFY(!early.redraw);
    QVERIFY(!early.reachedLimit);
    QCOMPARE(clocks.elapsedSeconds(), 0.0);

    clock.advance(3000);
    QVERIFY(clocks.countdownTick(clock.seconds()).ended);
    clock.advance(5000);
    const StageClocks::CountdownTick after = clocks.countdownTick(clock.seconds());
    QVERIFY(!after.ended);
    QVERIFY(!after.changed);

    clock.advance(120'000);
    QVERIFY(clocks.stageTick(clock.seconds()).reachedLimit);
    clock.advance(1000);
    const StageClocks::StageTick late = clocks.stageTick(clock.seconds());
    QVERIFY(!late.reachedLimit);
    QVERIFY(!late.redraw);
    QCOMPARE(clocks.elapsedSeconds(), 125.0);  // the reading of the tick that reached the limit
}

// Guards the real clock: it starts near 0, never runs backwards and moves.
void TestStageClocks::steadyClockMovesForward()
{
    const platform::SteadyClock clock;
    const double first = clock.seconds();
    QVERIFY(first >= 0.0 && first < 1.0);
    double last = first;
    QTRY_VERIFY([&] {
        const double now = clock.seconds();
        const bool forward = now >= last;
        last = now;
        return forward && now > first;
    }());
}

void TestStageClocks::nextLook_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("start: sleep to 10 ms before the first half second") << 0.0 << 225 << 485;
    QTest::newRow("just before the change window") << 0.48 << 225 << 10;
    QTest::newRow("in the change window") << 0.5 << 225 << 10;
    QTest::newRow("the window's last tick") << 0.51 << 225 << 10;
    QTest::newRow("past the change: to the next half second") << 0.52 << 225 << 965;
    QTest::newRow("the last second: the end comes first") << 224.6 << 225 << 385;
    QTest::newRow("at the end") << 224.99 << 225 << 10;
    QTest::newRow("a 3-second countdown, 2.6 s in") << 2.6 << 3 << 385;
    QTest::newRow("half a second before a 1-second end") << 0.0 << 1 << 485;
}

// Guards the timers' sleep between looks: never past a change of the shown
// second or the end (which the 10 ms ticks then catch), never below 10 ms.
void TestStageClocks::nextLook()
{
    QFETCH(double, elapsed);
    QFETCH(int, end);
    QFETCH(int, milliseconds);
    QCOMPARE(stage::nextLookMilliseconds(elapsed, end), milliseconds);
    // Wherever it wakes, a text that changes before then is not missed: the
    // sleep ends at least 10 ms before any change or the end.
    const double wake = elapsed + milliseconds / 1000.0;
    const double nextChange = std::floor(elapsed - 0.495) + 1.495;
    if (milliseconds > 10) {
        QVERIFY(wake <= nextChange - 0.0099);
        QVERIFY(wake <= end - 0.005 - 0.0099);
    }
}

QTEST_APPLESS_MAIN(TestStageClocks)
#include "tst_stageclocks.moc"
