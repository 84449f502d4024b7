// Start-up and composition of the settings window, each beside the toolkit's
// floor: a bare Qt Widgets window that paints one 1280 x 800 image.
//
//   bench_settings_window startup frmMain|floor T0 [FOLDER]
//       (T0: CLOCK_REALTIME ns at launch; FOLDER: where settings.xml is)
//       prints the milliseconds from T0 to the end of the window's first paint
//       and the process's peak resident memory (VmHWM) at that moment in kB
//   bench_settings_window compose [RUNS]
//       prints the median microseconds of one temelYarismaEkraniCiz at
//       1280 x 800 and of one plain 1280 x 800 image copy
// bench/run-settings-bench.sh runs both and reports medians.
#include "FloorWindow.h"
#include "ReportLine.h"
#include "app/frmMain.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The process's peak resident set so far, in kB (0 if /proc does not say).
long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Ends the run once the watched window has finished its first paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(long long t0) : m_t0(t0) {}
    bool done() const { return m_done; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [this] {
                std::printf("%.2f %ld\n", (realtimeNs() - m_t0) / 1e6, peakResidentKb());
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_t0;
    bool m_done = false;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    const bool settingsStartup
        = argc > 3 && std::strcmp(argv[1], "startup") == 0 && std::strcmp(argv[2], "frmMain") == 0;
    // As the program's main() starts; the bare window has no text to set up.
    if (settingsStartup)
        startFontSetup();
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? argv[1] : "compose";

    if (mode == "startup" && argc > 3) {
        FirstPaint watcher(std::atoll(argv[3]));
        // A folder given after T0 keeps the settings.xml of an earlier run, as
        // at a usual start; without one, each run makes it, as at the first.
        QTemporaryDir dir;
        const std::string folder = argc > 4 ? argv[4] : dir.path().toStdString();
        std::unique_ptr<QWidget> window;
        if (QString(argv[2]) == "frmMain") {
            // As the program's main() starts.
            QScreen *screen = QGuiApplication::primaryScreen();
            auto settings
                = std::make_unique<frmMain>(std::filesystem::path(folder) / "settings.xml", screen);
            settings->installEventFilter(&watcher);
            initPictures();
            skin::preloadTemplateAtlas(screen->devicePixelRatio());
            registerProgramFonts();
            if (!settings->load())
                return 1;
            window = std::move(settings);
        } else {
            window = std::make_unique<FloorWindow>();
            window->installEventFilter(&watcher);
        }
        window->show();
        return app.exec();
    }

    const int runs = argc > 2 ? std::atoi(argv[2]) : 300;
    registerProgramFonts();
    initPictures();
    QTemporaryDir dir;
    frmMain window(std::filesystem::path(dir.path().toStdString()) / "settings.xml", QGuiApplication::primaryScreen());
    if (!window.load())
        return 1;
    window.resize(1280, 800);
    QImage floorSource(1280, 800, QImage::Format_RGB32);
    floorSource.fill(Qt::gray);
    QImage floorTarget(1280, 800, QImage::Format_RGB32);

    std::vector<double> compose, floor;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        window.temelYarismaEkraniCiz();
        compose.push_back(timer.nsecsElapsed() / 1000.0);
        timer.start();
        QPainter painter(&floorTarget);
        painter.drawImage(0, 0, floorSource);
        painter.end();
        floor.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::printf("temelYarismaEkraniCiz at 1280 x 800: median %.0f us over %d runs\n", median(compose), runs);
    std::printf("floor, one 1280 x 800 image copy:    median %.0f us\n", median(floor));
    // No target of its own: a composition must fit in one 60 Hz frame.
    reportLine("settings window composition at 1280 x 800", median(compose), "us", 16667, "<=");
    return 0;
}
