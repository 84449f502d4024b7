// The stage window's costs, each printed as a figure:
//
//   bench_stage keystroke [keys]   a digit keystroke on the answer grid, from
//       the key event to the answer stored and both grids repainted, median
//       microseconds for N = 10 stacked and N = 8 on one line, against the
//       repaint of a plain widget of the window's size (target under 1 ms);
//   bench_stage limit [runs]       how late the stage clock reaches its limit
//       on the real monotonic clock, in milliseconds (target within 20 ms).
//
// Both run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "ReportLine.h"
#include "ShiftedClock.h"
#include "WindowTiming.h"
#include "platform/GridControl.h"
#include "platform/MonotonicClock.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Stage
{
    Stage(int digitCount, int format, platform::MonotonicClock &clock)
    {
        owner.setGeometry(0, 0, 1280, 800);
        stage::buildStageRecordTemplate(record);
        const stage::Choices choices{stage::EntryDirection::RightToLeft, digitCount, format, true, 3};
        window = new frmMentalMultiplication_Main(&owner, choices, record, clock, stage::newStageDraws(), 1280);
        window->load();
        window->setGeometry(0, 25, 1280, 775);
        window->show();
        window->activateWindow();
        while (QApplication::activeWindow() != window)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    ~Stage() { delete window; }

    QWidget owner;
    platform::XmlDocument record;
    // Null once a finished stage has unloaded itself.
    QPointer<frmMentalMultiplication_Main> window;
};

double keystroke(int digitCount, int format, int keys)
{
    ShiftedClock clock;
    Stage s(digitCount, format, clock);
    clock.shift(60);  // past the countdown
    s.window->concentrationTick();
    platform::GridControl *grid = s.window->gSoru;
    platform::GridControl *list = s.window->gTumSorular;
    const stage::AnswerGridGeometry &a = s.window->answerGeometry();
    std::mt19937 random(1);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < keys; ++i) {
        // Each digit on the units cell, which the last one left.
        grid->setCurrentCell(a.answerRow(), a.lastAnswerColumn());
        QCoreApplication::processEvents();
        const int digit = int(random() % 10);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, QString::number(digit));
        timer.start();
        QApplication::sendEvent(grid, &press);
        grid->repaint();
        list->repaint();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    return median(times);
}

double plainRepaint(int repaints)
{
    QWidget plain;
    plain.setGeometry(0, 25, 1280, 775);
    plain.show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < repaints; ++i) {
        timer.start();
        plain.repaint();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    return median(times);
}

// How late, in real milliseconds, stageFinished() comes after the clock reading
// passed the limit: the stage clock is moved to two seconds before its
// limit and left to run on real time from there.
double limitLateness()
{
    ShiftedClock clock;
    Stage s(4, 1, clock);
    clock.shift(60);
    s.window->concentrationTick();
    const double limitReading = s.window->session().clocks().clockStart() + s.window->session().stageTimeLimit();
    clock.shift(s.window->session().stageTimeLimit() - 2.0);
    double at = 0.0;
    QObject::connect(s.window, &frmMentalMultiplication_Main::stageFinished, [&] { at = clock.seconds(); });
    QSignalSpy finished(s.window, &frmMentalMultiplication_Main::stageFinished);
    finished.wait(5000);
    return (at - limitReading) * 1000.0;
}

}  // namespace

int main(int argc, char *argv[])
{
    WindowBenchApplication app(argc, argv);
    const char *what = argc > 1 ? argv[1] : "keystroke";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(what, "limit") == 0) {
        const int runs = count > 0 ? count : 10;
        std::vector<double> late;
        for (int i = 0; i < runs; ++i)
            late.push_back(limitLateness());
        std::printf("limit reached after the true limit, %d runs: median %.2f ms, worst %.2f ms, earliest %.2f ms\n",
                    runs, median(late), *std::max_element(late.begin(), late.end()),
                    *std::min_element(late.begin(), late.end()));
        // Early or late, the furthest from the true limit.
        const auto [earliest, latest] = std::minmax_element(late.begin(), late.end());
        reportLine("stage clock at the limit, furthest from true time", std::max(-*earliest, *latest), "ms", 20, "<=");
        return 0;
    }
    const int keys = count > 0 ? count : 2000;
    const double stacked = keystroke(10, 1, keys);
    const double inLine = keystroke(8, 2, keys);
    const double plain = plainRepaint(keys);
    std::printf("digit keystroke to stored answer and both grids repainted, median of %d: N=10 stacked %.1f us, "
                "N=8 one line %.1f us; plain 1280x775 widget repaint %.1f us\n",
                keys, stacked, inLine, plain);
    reportLine("digit keystroke to both grids repainted, N = 10 stacked", stacked, "us", 1000, "<");
    reportLine("digit keystroke to both grids repainted, N = 8 one line", inLine, "us", 1000, "<");
    return 0;
}
