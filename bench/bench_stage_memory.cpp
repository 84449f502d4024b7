// Memory over many stages in one run, driven through the windows as a user
// plays them: START on the settings window, the countdown run out, a few
// digits typed, then BACK or FINISH clicked and the question answered Yes.
// Prints the heap in use (mallinfo2) and the resident size (VmRSS) after the
// first stage and after the last, and their growth in per cent (target: the
// last within 5 % of the first).
//
// Like the program, it fixes glibc's mmap threshold first
// (platform::returnLargeAllocationsToTheSystem): left adaptive, VmRSS took a
// step of about 11 MB some stages in, as freed window images moved to the
// heap, which keeps the pages.
//
//   bench_stage_memory [stages] [back|finish]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "ReportLine.h"
#include "WindowTiming.h"
#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/MonotonicClock.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/frmMentalMultiplication_Main.h"

#include "platform/ProcessMemory.h"
#include "results/frmMentalMultiplication_Fin.h"
#include <QAbstractButton>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A clock the bench moves on: the countdown need not take real seconds.
class SteppedClock final : public platform::MonotonicClock
{
public:
    double seconds() const override { return m_seconds; }
    void advance(double seconds) { m_seconds += seconds; }

private:
    double m_seconds = 100.0;
};

struct Memory
{
    double heapKiB = 0;
    double residentKiB = 0;
};

Memory memoryNow()
{
    Memory m;
    const struct mallinfo2 info = mallinfo2();
    // Small blocks in use plus the large ones malloc maps on their own.
    m.heapKiB = (info.uordblks + info.hblkhd) / 1024.0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            m.residentKiB = std::atof(line.c_str() + 6);
    }
    return m;
}

// Clicks Yes on the confirmation box as soon as one is open.
void answerYesWhenAsked()
{
    QTimer::singleShot(0, qApp, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerYesWhenAsked();
            return;
        }
        box->button(QMessageBox::Yes)->click();
    });
}

// Runs the event loop until `done`. Outside app.exec(), deleteLater takes
// effect only when deferred deletions are sent explicitly.
void waitUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One stage: START, the countdown over, digits typed, the ending button
// clicked and answered Yes, the stage window gone (and the results too).
void playStage(frmMain &settingsWindow, SteppedClock &clock, bool finish)
{
    QTest::mouseClick(settingsWindow.btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stage = settingsWindow.flow().stageWindow();
    waitUntil([&] { return QApplication::activeWindow() == stage; });
    clock.advance(stage->session().concentrationSeconds());
    stage->concentrationTick();
    for (char digit : std::string("4711"))
        QTest::keyClick(stage->gSoru, digit);
    QTest::keyClick(stage->gSoru, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(stage->gSoru, '9');
    clock.advance(12.5);
    skin::DrawnButton *button = finish ? stage->btnFinish : stage->btnBack;
    answerYesWhenAsked();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(75, 25));
    waitUntil([&] { return stage.isNull(); });
    // A finished stage shows its results; FINISH there returns to the settings.
    if (QPointer<frmMentalMultiplication_Fin> results = settingsWindow.flow().resultsWindow()) {
        results->returnToSettings();
        waitUntil([&] { return results.isNull(); });
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    WindowBenchApplication app(argc, argv);
    const int stages = argc > 1 && std::atoi(argv[1]) > 1 ? std::atoi(argv[1]) : 50;
    const bool finish = argc > 2 && std::strcmp(argv[2], "finish") == 0;

    QTemporaryDir dir;
    SteppedClock clock;
    frmMain settingsWindow(std::filesystem::path(dir.path().toStdString()) / "settings.xml",
                           QGuiApplication::primaryScreen());
    settingsWindow.flow().setStageSeams(clock, stage::newStageDraws());
    // Stages played to their results go into a history of the run's own.
    settingsWindow.flow().setHistoryPath(std::filesystem::path(dir.path().toStdString()) / "history.sqlite3");
    if (!settingsWindow.load())
        return 1;
    settingsWindow.show();
    waitUntil([&] { return settingsWindow.isActiveWindow(); });

    Memory first;
    for (int i = 1; i <= stages; ++i) {
        playStage(settingsWindow, clock, finish);
        if (i == 1)
            first = memoryNow();
        if (qEnvironmentVariableIsSet("KALVORET_BENCH_TRACE")) {
            const Memory now = memoryNow();
            std::printf("after stage %d: heap %.0f KiB, VmRSS %.0f KiB\n", i, now.heapKiB, now.residentKiB);
        }
    }
    const Memory last = memoryNow();
    auto growth = [](double a, double b) { return 100.0 * (b - a) / a; };
    std::printf("%d stages ended by %s/Yes: heap in use %.0f KiB after the first, %.0f KiB after the last (%+.2f %%); "
                "VmRSS %.0f KiB, %.0f KiB (%+.2f %%)\n",
                stages, finish ? "FINISH" : "BACK", first.heapKiB, last.heapKiB, growth(first.heapKiB, last.heapKiB),
                first.residentKiB, last.residentKiB, growth(first.residentKiB, last.residentKiB));
    const std::string after = std::to_string(stages) + " stages (" + (finish ? "FINISH" : "BACK") + "), growth of ";
    reportLine((after + "heap in use").c_str(), growth(first.heapKiB, last.heapKiB), "%", 5, "<=");
    reportLine((after + "VmRSS").c_str(), growth(first.residentKiB, last.residentKiB), "%", 5, "<=");
    return 0;
}
