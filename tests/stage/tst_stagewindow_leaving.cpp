// Leaving the stage window: BACK, FINISH, CANCEL and close requests, their
// question and what follows it.
#include "StageWindowTest.h"

#include <QSignalSpy>

class TestStageWindowLeaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void idleClickAsksNothing();
    void leaving_data();
    void leaving();
    void backThenNewStart();
    void closingTheSettingsWindowAsksNothing();
};

void TestStageWindowLeaving::initTestCase()
{
    initStageWindowTest();
}

void TestStageWindowLeaving::cleanup()
{
    checkNoWindowLeftOpen();
}

// Guards the click rule on the stage: a click on a button that is not hot
// (the pointer dragged out before the release) asks nothing.
void TestStageWindowLeaving::idleClickAsksNothing()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    modMsgBox::messageBoxRequest.text.clear();
    skin::DrawnButton *finish = s.window->btnFinish;
    QTest::mousePress(finish, Qt::LeftButton, {}, QPoint(75, 25));
    finish->buttonMouseMove(Qt::LeftButton, 200, 25);
    QTest::mouseRelease(finish, Qt::LeftButton, {}, QPoint(75, 25));
    QCOMPARE(finish->hot(), 0);
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());
    QVERIFY(s.window->isVisible());
    s.window->hide();
}

void TestStageWindowLeaving::leaving_data()
{
    // `askAt`: stage milliseconds when the question is asked (-1: during the
    // countdown). `inBox`, run inside the box: "clock:MS" the clock moves on
    // and the running clock ticks; "auto:K" K confirmation ticks; "open" the
    // box is still open; "limit" the stage clock stopped at the limit and
    // nothing ended yet; "running" the countdown is over and the stage clock
    // runs; "yes"/"no" the user answers. `ending`: "on" (the stage goes on),
    // "finished" or "back".
    QTest::addColumn<int>("askAt");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("inBox");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("usedTime");

    QTest::newRow("FINISH, Yes after 37.523 s") << 37523 << "FINISH"
                                                << "yes" << 5 << "finished"
                                                << "37.52";
    QTest::newRow("FINISH, No: the stage goes on") << 10000 << "FINISH"
                                                   << "no" << 5 << "on"
                                                   << "";
    QTest::newRow("FINISH unanswered: No at the fifth tick, the clock on behind the box")
        << 10000 << "FINISH"
        << "clock:2500 auto:4 open clock:1600 auto:1" << 5 << "on"
        << "";
    QTest::newRow("BACK unanswered: No at the fifth tick") << 10000 << "BACK"
                                                           << "auto:4 open auto:1" << 5 << "on"
                                                           << "";
    QTest::newRow("BACK, Yes") << 10000 << "BACK"
                               << "yes" << 5 << "back"
                               << "";
    QTest::newRow("FINISH with 2.6 s left: the limit behind the box, No at tick 3")
        << 117400 << "FINISH"
        << "clock:2600 limit auto:2 open auto:1" << 3 << "finished"
        << "120";
    QTest::newRow("BACK with 2.6 s left, unanswered: the stage ends") << 117400 << "BACK"
                                                                      << "clock:2600 limit auto:3" << 3 << "finished"
                                                                      << "120";
    QTest::newRow("FINISH with 0.3 s left: the box waits, No ends the stage")
        << 119700 << "FINISH"
        << "clock:300 limit auto:8 open clock:4000 no" << 0 << "finished"
        << "120";
    QTest::newRow("BACK with 0.3 s left: the box waits, Yes goes back")
        << 119700 << "BACK"
        << "clock:300 limit auto:8 open yes" << 0 << "back"
        << "";
    QTest::newRow("CANCEL in the countdown, No after the countdown ended behind the box")
        << -1 << "CANCEL"
        << "clock:3000 running no" << 5 << "on"
        << "";
    QTest::newRow("CANCEL in the countdown, Yes") << -1 << "CANCEL"
                                                  << "clock:1000 yes" << 5 << "back"
                                                  << "";
    QTest::newRow("Enter with every answer, Yes") << 20000 << "enter"
                                                  << "yes" << 5 << "finished"
                                                  << "20";
    QTest::newRow("a close request asks the BACK question, No") << 10000 << "close"
                                                                << "no" << 5 << "on"
                                                                << "";
    QTest::newRow("a close request, Yes") << 10000 << "close"
                                          << "yes" << 5 << "back"
                                          << "";
    // Found by random play (seed 10, events 2355 to 2358): the second
    // request opened a second box inside the first one's loop, and its Yes
    // destroyed the window, and the first box with it, under that loop.
    QTest::newRow("two close requests before the box opens: one question, Yes") << 10000 << "close twice"
                                                                                << "yes" << 5 << "back"
                                                                                << "";
}

// Guards leaving the stage through the real buttons and boxes: the question
// and its automatic answer time, the countdown and the stage clock going on
// behind the box, the time limit reached behind it (the stage ends when the
// box answers No, on its own or by the user), the box that waits when no
// whole second is left, used_time written before stageFinished, going back
// without it, and the stage window destroyed after either ending; after a
// No the answer grid keeps the focus.
void TestStageWindowLeaving::leaving()
{
    QFETCH(int, askAt);
    QFETCH(QString, ask);
    QFETCH(QString, inBox);
    QFETCH(int, ticks);
    QFETCH(QString, ending);
    QFETCH(QString, usedTime);
    Stage s(3, 1, true);  // limit 120 s
    frmMentalMultiplication_Main *w = s.window;
    if (askAt < 0) {
        QVERIFY(s.show());
    } else {
        QVERIFY(s.start());
        if (ask == "enter") {
            for (int q = 1; q <= 9; ++q)
                play(s, "1 kp+");
            play(s, "1");
        }
        s.clock.advance(askAt);
        w->stageClockTick();
    }
    const std::string usedBefore = w->session().stageQuestionsElement().attribute("used_time");
    QSignalSpy finished(w, &frmMentalMultiplication_Main::stageFinished);
    QSignalSpy back(w, &frmMentalMultiplication_Main::wentBack);
    std::string usedAtFinish;
    connect(w, &frmMentalMultiplication_Main::stageFinished,
            [&] { usedAtFinish = w->session().stageQuestionsElement().attribute("used_time"); });
    long long advanced = 0;
    bool answered = false;

    auto runInBox = [&](QMessageBox *box) {
        QCOMPARE(modMsgBox::messageBoxWindow.data(), box);
        QCOMPARE(box->windowTitle(), QString("KALVORET"));
        QCOMPARE(box->text(),
                 QString(ask == "FINISH" || ask == "enter" ? "Do you want to finish this stage?"
                                                           : "Do you want to go back?"));
        QCOMPARE(box->parentWidget(), w);
        QCOMPARE(modMsgBox::messageBoxRequest.autoPressTicks, ticks);
        QVERIFY(w->msgBox.tickTimer().isActive());
        QCOMPARE(w->msgBox.tickTimer().interval(), 1000);
        for (const QString &step : inBox.split(' ')) {
            if (step.startsWith("clock:")) {
                const int ms = step.mid(6).toInt();
                advanced += ms;
                s.clock.advance(ms);
                if (w->trmConcentration.isActive())
                    w->concentrationTick();
                if (w->trmSure.isActive())
                    w->stageClockTick();
            } else if (step.startsWith("auto:")) {
                for (int i = 0; i < step.mid(5).toInt(); ++i)
                    w->msgBox.tick();
            } else if (step == "open") {
                QVERIFY(box->isVisible());
            } else if (step == "limit") {
                QVERIFY(!w->trmSure.isActive());
                QCOMPARE(w->session().clocks().phase(), stage::StageClocks::Phase::TimeUp);
                QCOMPARE(finished.count(), 0);
                QVERIFY(w->isVisible());
            } else if (step == "running") {
                QVERIFY(!w->picConcentration->isVisible());
                QVERIFY(w->trmSure.isActive());
            } else if (step == "yes" || step == "no") {
                box->button(step == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        }
        QVERIFY(!box->isVisible());
        answered = true;
    };

    if (ask.startsWith("close")) {
        // A close request from outside (a window manager's Alt+F4).
        w->close();
        if (ask == "close twice")
            w->close();
        QVERIFY(w->isVisible());
        whenBoxOpens(runInBox);
        QTRY_VERIFY(answered);
    } else {
        whenBoxOpens(runInBox);
        if (ask == "BACK")
            clickAsUser(w->btnBack);
        else if (ask == "FINISH")
            clickAsUser(w->btnFinish);
        else if (ask == "CANCEL")
            clickAsUser(w->btnCancel);
        else
            play(s, "enter");
        QVERIFY(answered);
    }
    QVERIFY(!modMsgBox::messageBoxWindow);
    // (After a close request the event loop has run: an unloaded window may
    // be gone already.)
    if (s.window)
        QVERIFY(!w->msgBox.tickTimer().isActive());

    if (ending == "on") {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(back.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(w->trmSure.isActive());
        QCOMPARE(w->session().clocks().elapsedSeconds(), askAt < 0 ? 0.0 : (askAt + advanced) / 1000.0);
        QCOMPARE(w->session().stageQuestionsElement().attribute("used_time"), usedBefore);
        QTRY_COMPARE(QApplication::focusWidget(), s.grid());
        w->hide();
        return;
    }
    QCOMPARE(finished.count(), ending == "finished" ? 1 : 0);
    QCOMPARE(back.count(), ending == "back" ? 1 : 0);
    if (ending == "finished")
        QCOMPARE(QString::fromStdString(usedAtFinish), usedTime);
    else
        QCOMPARE(s.record.selectChild("Kalvoret").selectChild("MentalMultiplication").attribute("used_time"),
                 usedBefore);
    if (s.window) {
        QVERIFY(!w->isVisible());
        QVERIFY(!w->trmSure.isActive() && !w->trmConcentration.isActive());
    }
    QTRY_VERIFY(s.window.isNull());
}

// Guards going back through the settings window: BACK answered Yes shows
// the settings look again with stageOpen 0 and the settings window active,
// the stage window is destroyed, and the next START plays a new stage with
// new questions.
void TestStageWindowLeaving::backThenNewStart()
{
    QTemporaryDir dir;
    const std::filesystem::path settingsPath = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(settingsPath, QGuiApplication::primaryScreen());
    // One walk shared by every stage of the run, as the program's own draws are.
    settingsWindow->flow().setStageSeams(
        clock, [walk = std::make_shared<stage::RandomDraws>(fixedDraws())] { return (*walk)(); });
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    // The settings look's header: its top tile, which the competition
    // background has not.
    auto settingsLook = [&] {
        const QImage image = settingsWindow->persistentImage();
        const QImage &atlasImage = skin::pSablon(1.0);
        for (int y = 0; y < 40; ++y)
            if (pixel(image, 500, y) != pixel(atlasImage, atlas::settingsTopTile.x + 500 % 10, y))
                return false;
        return true;
    };
    QVERIFY(settingsLook());
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> first = settingsWindow->flow().stageWindow();
    QVERIFY(first);
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QVERIFY(!settingsLook());  // the competition background
    const std::string firstQuestion = first->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1")
        + "x" + first->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_2");
    clock.advance(first->session().concentrationSeconds() * 1000);
    first->concentrationTick();

    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    clickAsUser(first->btnBack);
    QCOMPARE(settingsWindow->flow().stageOpen(), 0);
    QVERIFY(!settingsWindow->flow().stageWindow());
    QVERIFY(settingsLook());
    QTRY_VERIFY(first.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), settingsWindow.get());

    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    frmMentalMultiplication_Main *second = settingsWindow->flow().stageWindow();
    QVERIFY(second);
    QCOMPARE(settingsWindow->flow().stageOpen(), 1);
    const std::string secondQuestion
        = second->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1") + "x"
        + second->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_2");
    QVERIFY(secondQuestion != firstQuestion);
    QTRY_COMPARE(QApplication::activeWindow(), second);
    settingsWindow.reset();
}

// Guards the end of the program during a stage: closing the settings window
// closes the stage window without asking whether to go back.
void TestStageWindowLeaving::closingTheSettingsWindowAsksNothing()
{
    QTemporaryDir dir;
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(std::filesystem::path(dir.path().toStdString()) / "settings.xml",
                                                    QGuiApplication::primaryScreen());
    settingsWindow->flow().setStageSeams(clock, fixedDraws());
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stageWindow = settingsWindow->flow().stageWindow();
    QTRY_COMPARE(QApplication::activeWindow(), stageWindow.data());
    modMsgBox::messageBoxRequest.text.clear();
    QVERIFY(settingsWindow->close());
    QVERIFY(!stageWindow->isVisible());
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());
    QVERIFY(!QApplication::activeModalWidget());
    settingsWindow.reset();
    QVERIFY(stageWindow.isNull());  // destroyed with its owner
}

QTEST_MAIN(TestStageWindowLeaving)
#include "tst_stagewindow_leaving.moc"
