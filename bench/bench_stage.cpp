// The stage window's costs, each printed as a figure:
//
//   bench_stage keystroke [keys]   a digit keystroke on the answer grid, from
//       the key event to the answer stored and every repaint it asked for
//       done, median microseconds for N = 10 stacked and N = 8 on one line,
//       against the repaint of a plain widget of the window's size (target
//       under 1 ms), and the pixels those repaints covered beside a
//       QLineEdit's repaint of one typed character;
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
#include <QLineEdit>
#include <QPaintEvent>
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

// Adds up the pixels of the paint events the application's widgets receive.
class PaintedPixels : public QObject
{
public:
    PaintedPixels() { qApp->installEventFilter(this); }
    ~PaintedPixels() override { qApp->removeEventFilter(this); }
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(r.width()) * r.height();
        return false;
    }
};

// The repaints a keystroke asked for, done now as the event loop would do them.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

struct KeystrokeCost
{
    double micros;
    double pixels;
};

KeystrokeCost keystroke(int digitCount, int format, int keys)
{
    ShiftedClock clock;
    Stage s(digitCount, format, clock);
    clock.shift(60);  // past the countdown
    s.window->concentrationTick();
    platform::GridControl *grid = s.window->gSoru;
    const stage::AnswerGridGeometry &a = s.window->answerGeometry();
    std::mt19937 random(1);
    std::vector<double> times;
    std::vector<double> pixels;
    QElapsedTimer timer;
    for (int i = 0; i < keys; ++i) {
        // Each digit on the units cell, which the last one left.
        grid->setCurrentCell(a.answerRow(), a.lastAnswerColumn());
        QCoreApplication::processEvents();
        paintPending();
        const int digit = int(random() % 10);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, QString::number(digit));
        PaintedPixels painted;
        timer.start();
        QApplication::sendEvent(grid, &press);
        paintPending();
        times.push_back(timer.nsecsElapsed() / 1000.0);
        pixels.push_back(double(painted.pixels));
    }
    return {median(times), median(pixels)};
}

// Pixels a QLineEdit repaints for one typed character, the floor for a field
// that takes one keystroke.
double lineEditPixels(int keys)
{
    QLineEdit edit;
    edit.setGeometry(0, 25, 300, 30);
    edit.show();
    edit.activateWindow();
    while (QApplication::activeWindow() != &edit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::vector<double> pixels;
    for (int i = 0; i < keys; ++i) {
        if (edit.text().size() > 10)
            edit.clear();
        QCoreApplication::processEvents();
        paintPending();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
        PaintedPixels painted;
        QApplication::sendEvent(&edit, &press);
        paintPending();
        pixels.push_back(double(painted.pixels));
    }
    return median(pixels);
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
    const KeystrokeCost stacked = keystroke(10, 1, keys);
    const KeystrokeCost inLine = keystroke(8, 2, keys);
    const double plain = plainRepaint(keys);
    const double lineEdit = lineEditPixels(std::min(keys, 200));
    std::printf("digit keystroke to stored answer and its repaints done, median of %d: N=10 stacked %.1f us "
                "(%.0f pixels), N=8 one line %.1f us (%.0f pixels); plain 1280x775 widget repaint %.1f us; "
                "QLineEdit character %.0f pixels\n",
                keys, stacked.micros, stacked.pixels, inLine.micros, inLine.pixels, plain, lineEdit);
    reportLine("digit keystroke to its repaints done, N = 10 stacked", stacked.micros, "us", 1000, "<");
    reportLine("digit keystroke to its repaints done, N = 8 one line", inLine.micros, "us", 1000, "<");
    // Pixels repainted per keystroke against a QLineEdit's, measured in this run.
    reportLine("digit keystroke pixels repainted / QLineEdit's, N = 10 stacked", stacked.pixels / lineEdit, "x", 2,
               "<");
    return 0;
}
