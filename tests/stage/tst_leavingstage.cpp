#include "stage/LeavingStage.h"

#include <QTest>

class TestLeavingStage : public QObject
{
    Q_OBJECT

private slots:
    void autoPressTicks_data();
    void autoPressTicks();
    void usedTime_data();
    void usedTime();
};

void TestLeavingStage::autoPressTicks_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("ticks");
    QTest::newRow("countdown: 5") << 120 << 0.0 << 5;
    QTest::newRow("plenty left: 5") << 120 << 60.0 << 5;
    QTest::newRow("exactly 5 left") << 120 << 115.0 << 5;
    QTest::newRow("4.5 left: half to even 4") << 120 << 115.5 << 4;
    QTest::newRow("5.5 left: half to even 6, so 5") << 120 << 114.5 << 5;
    QTest::newRow("2.6 left: 3") << 120 << 117.4 << 3;
    QTest::newRow("2.5 left: half to even 2") << 120 << 117.5 << 2;
    QTest::newRow("0.3 left: 0, the box waits") << 120 << 119.7 << 0;
    QTest::newRow("0.5 left: half to even 0") << 225 << 224.5 << 0;
    QTest::newRow("at the limit: 0") << 225 << 225.0 << 0;
    QTest::newRow("no limit: 5, however long") << 0 << 5000.0 << 5;
}

// Guards the confirmation's own answer time: the time left in whole seconds
// (halves to even), at most 5, 0 when less than a half second is left.
void TestLeavingStage::autoPressTicks()
{
    QFETCH(int, limit);
    QFETCH(double, elapsed);
    QFETCH(int, ticks);
    QCOMPARE(stage::autoPressTicks(limit, elapsed), ticks);
}

void TestLeavingStage::usedTime_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("used");
    QTest::newRow("two decimals") << 37.523 << 120 << 37.52;
    QTest::newRow("half to even, down") << 37.525 << 120 << 37.52;
    QTest::newRow("half to even, up") << 37.535 << 120 << 37.54;
    QTest::newRow("just under the limit") << 119.994 << 120 << 119.99;
    QTest::newRow("rounds up to the limit") << 119.996 << 120 << 120.0;
    QTest::newRow("no limit: never capped") << 5000.126 << 0 << 5000.13;
    QTest::newRow("past the limit: the limit") << 123.4 << 120 << 120.0;
}

// Guards the time used written into the stage record: two decimals, half to
// even, and never more than the limit.
void TestLeavingStage::usedTime()
{
    QFETCH(double, elapsed);
    QFETCH(int, limit);
    QFETCH(double, used);
    QCOMPARE(stage::usedTime(elapsed, limit), used);
}

QTEST_APPLESS_MAIN(TestLeavingStage)
#include "tst_leavingstage.moc"
