// The stage window's clocks: the concentration countdown, the stage clock
// and its limit, the clock display and the question times.
#include "StageWindowTest.h"

#include <QSignalSpy>

class TestStageWindowClocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void countdown();
    void stageClockAndLimit_data();
    void stageClockAndLimit();
    void clockClickSwitchesDisplay();
    void questionTimes_data();
    void questionTimes();
};

void TestStageWindowClocks::initTestCase()
{
    initStageWindowTest();
}

void TestStageWindowClocks::cleanup()
{
    checkNoWindowLeftOpen();
}

// Guards the countdown on the fake clock: its first number, a repaint only
// when the number changes, "00" in the last half second, then the panel gone,
// the stage clock running from that moment and the editor open.
void TestStageWindowClocks::countdown()
{
    Stage s(4, 1, true);
    QVERIFY(s.show());
    platform::Surface *panel = s.window->picConcentration;
    QCOMPARE(s.window->session().clocks().phase(), stage::StageClocks::Phase::Countdown);
    qint64 key = panel->persistentImage().cacheKey();
    s.clock.advance(400);
    s.window->concentrationTick();
    QCOMPARE(panel->persistentImage().cacheKey(), key);  // still "03"
    s.clock.advance(110);
    s.window->concentrationTick();
    QVERIFY(panel->persistentImage().cacheKey() != key);  // "02" at 0.51 s
    key = panel->persistentImage().cacheKey();
    s.clock.advance(2000);
    s.window->concentrationTick();  // 2.51 s: "00"
    QCOMPARE(s.window->trmConcentration.interval(), stage::nextLookMilliseconds(2.51, 3));
    QVERIFY(panel->isVisible());
    QVERIFY(s.window->trmConcentration.isActive());
    s.clock.advance(490);
    s.window->concentrationTick();  // 3.00 s: over
    QVERIFY(!panel->isVisible());
    QVERIFY(!s.window->trmConcentration.isActive());
    QVERIFY(s.window->trmSure.isActive());
    QCOMPARE(s.window->trmSure.timerType(), Qt::PreciseTimer);
    QCOMPARE(s.window->session().clocks().clockStart(), s.clock.seconds());
    QVERIFY(s.grid()->isEditing());
    // Later layouts leave the panel hidden.
    s.window->resize(s.window->width() - 2, s.window->height());
    QVERIFY(!panel->isVisible());
    s.window->hide();
}

void TestStageWindowClocks::stageClockAndLimit_data()
{
    QTest::addColumn<bool>("timer");
    QTest::newRow("clock shown") << true;
    QTest::newRow("clock hidden") << false;
}

// Guards the stage clock on the fake clock: the box redrawn only when the
// shown second changes, in the clock text style, and at the limit with no
// box open the stage finished at once, once, with used_time the limit; with
// the timer off the box stays empty and the limit still ends the stage.
void TestStageWindowClocks::stageClockAndLimit()
{
    QFETCH(bool, timer);
    Stage s(4, 1, true, 1280, timer);  // limit 225 s
    QVERIFY(s.start());
    QSignalSpy finished(s.window, &frmMentalMultiplication_Main::stageFinished);
    platform::Surface *box = s.window->picTime;
    auto inkPixels = [box] {
        const QImage image = box->persistentImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += pixel(image, x, y) == qRgb(0x0B, 0x03, 0x67);
        return n;
    };
    QCOMPARE(inkPixels() > 0, timer);  // the limit, shown during the countdown

    // With the clock shown, a redraw gives the box a new image; with it
    // hidden, the box never gets any ink.
    auto checkRedrawn = [&](qint64 before, bool redrawn) {
        if (timer)
            QCOMPARE(box->persistentImage().cacheKey() != before, redrawn);
        else
            QCOMPARE(inkPixels(), 0);
    };
    qint64 key = box->persistentImage().cacheKey();
    s.clock.advance(400);
    s.window->stageClockTick();
    checkRedrawn(key, true);  // first tick: 03:45 drawn
    key = box->persistentImage().cacheKey();
    s.clock.advance(90);
    s.window->stageClockTick();
    checkRedrawn(key, false);  // 0.49 s: the same second
    key = box->persistentImage().cacheKey();
    s.clock.advance(20);
    s.window->stageClockTick();
    checkRedrawn(key, true);  // 0.51 s: 03:44

    if (timer) {
        // Centred across the box, with a white copy 2 pixels right and down:
        // beyond the ink pixel furthest down and right lies its white twin.
        const QImage image = box->persistentImage();
        int left = image.width(), right = -1;
        QPoint furthest(-1, -1);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (pixel(image, x, y) != qRgb(0x0B, 0x03, 0x67))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                if (x + y > furthest.x() + furthest.y())
                    furthest = QPoint(x, y);
            }
        }
        QVERIFY(std::abs((left + right + 1) - image.width()) <= 4);
        QCOMPARE(pixel(image, furthest.x() + 2, furthest.y() + 2), qRgb(255, 255, 255));
    }

    s.clock.advance(224480);  // 224.99 s
    s.window->stageClockTick();
    QVERIFY(s.window->trmSure.isActive());
    QCOMPARE(finished.count(), 0);
    s.clock.advance(10);
    s.window->stageClockTick();  // 225.00 s
    QVERIFY(!s.window->trmSure.isActive());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(s.window->session().clocks().phase(), stage::StageClocks::Phase::TimeUp);
    QCOMPARE(s.window->session().stageQuestionsElement().attribute("used_time"), std::string("225"));
    QCOMPARE(inkPixels() > 0, timer);
    QVERIFY(!s.window->isVisible());
    // A late tick before the window is gone ends nothing a second time.
    s.clock.advance(5000);
    s.window->stageClockTick();
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY(s.window.isNull());
}

// Guards the click on the clock: it switches between time left and time used.
void TestStageWindowClocks::questionTimes_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // "wait:ms" moves the clock on, "start" ends the countdown, "limit" runs
    // the clock to the limit (120 s for 3 x 3), which ends the stage; anything
    // else is played on the answer grid.
    QTest::newRow("switch by keypad") << "start wait:2000 1 wait:1000 kp+ wait:500 5 limit"
                                      << "f1=2000 q1=3000 f2=3500 q2=117000 f3=- q3=0";
    QTest::newRow("back to a question") << "start wait:1000 kp+ wait:2000 kp- wait:4000 7 limit"
                                        << "f1=7000 q1=118000 f2=- q2=2000";
    QTest::newRow("countdown not counted") << "wait:1500 start wait:250 enter limit"
                                           << "f1=- q1=250 q2=119750";
    QTest::newRow("letters are not digits") << "start wait:100 a x wait:100 kp* wait:100 4 limit"
                                            << "f1=300 q1=120000";
}

// Guards question times that are not taken from the stage clock's readings:
// time counted during the countdown, a switch that does not move the time to
// the new question, or a non-digit key counted as the first digit.
void TestStageWindowClocks::questionTimes()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    Stage s(3, 1, true);
    QVERIFY(s.show());
    frmMentalMultiplication_Main *w = s.window;
    QString seen;
    connect(w, &frmMentalMultiplication_Main::stageFinished,
            [&] { seen = questionTimesText(w->session().questionTimes(), expected); });
    for (const QString &step : steps.split(' ')) {
        if (step.startsWith("wait:")) {
            s.clock.advance(step.mid(5).toInt());
        } else if (step == "start") {
            s.clock.advance(w->session().concentrationSeconds() * 1000);
            w->concentrationTick();
        } else if (step == "limit") {
            s.clock.advance(130000);
            w->stageClockTick();
        } else {
            play(s, step);
        }
    }
    QCOMPARE(seen, expected);
}

void TestStageWindowClocks::clockClickSwitchesDisplay()
{
    Stage s(4, 1, true);
    QVERIFY(s.start());
    QVERIFY(s.window->session().showRemainingTime());
    QTest::mouseClick(s.window->picTime, Qt::LeftButton);
    QVERIFY(!s.window->session().showRemainingTime());
    QTest::mouseClick(s.window->picTime, Qt::LeftButton);
    QVERIFY(s.window->session().showRemainingTime());
    QCOMPARE(QApplication::focusWidget(), s.grid());
}

QTEST_MAIN(TestStageWindowClocks)
#include "tst_stagewindow_clocks.moc"
