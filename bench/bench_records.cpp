// The records window's opening cost on a long history, printed as figures:
//
//   bench_records [runs]   from a click on the RECORDS link of the settings
//       window to the records window's first paint: the history file opened
//       (afresh every run), the summary of 10,000 stages of the chosen type
//       read, the figures filled, the plot of 10,000 points and the last
//       stage's questions composed and painted. Median and worst of `runs`,
//       against the show-to-paint time of a plain widget of the window's size
//       (target under 100 ms).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "SampleStages.h"
#include "WindowTiming.h"
#include "app/frmMain.h"
#include "records/History.h"
#include "records/frmRecords.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int historyStages = 10000;

double recordsOpening(frmMain &settings, const std::filesystem::path &history)
{
    // Opened afresh, as at the first records of a run.
    settings.flow().setHistoryPath(history);
    PaintWatch watch("frmRecords");
    QElapsedTimer timer;
    timer.start();
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, settings.lbRecords->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(settings.lbRecords, &release);
    QPointer<frmRecords> records = settings.flow().recordsWindow();
    if (!records)
        std::exit(1);
    processUntil([&] { return watch.painted; });
    const double ms = timer.nsecsElapsed() / 1e6;
    if (records->summary().stagesPlayed != historyStages)
        std::exit(1);
    records->returnToSettings();
    processUntil([&] { return records.isNull(); });
    return ms;
}

// The history's share of the opening: the file opened afresh and the
// summary the window reads.
double historyReading(const std::filesystem::path &history)
{
    QElapsedTimer timer;
    timer.start();
    records::HistoryDatabase opened(history);
    if (opened.summary(7, 1).stagesPlayed != historyStages)
        std::exit(1);
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    WindowBenchApplication app(argc, argv);
    const int argument = argc > 1 ? std::atoi(argv[1]) : 0;
    const int runs = argument > 0 ? argument : 20;

    QTemporaryDir dir;
    const std::filesystem::path folder(dir.path().toStdString());
    const std::filesystem::path history = folder / "history.sqlite3";
    {
        records::HistoryDatabase filling(history);
        for (int i = 0; i < historyStages; ++i)
            if (!filling.store(sampleStage(i)))
                return 1;
    }

    // 7 x 7, stacked.
    std::ofstream(folder / "settings.xml")
        << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
           "<MentalMultiplication set01=\"0\" set02=\"4\" set03=\"1\" set04=\"0\" "
           "set05=\"3\"/></Ayarlar>\n";
    frmMain settings(folder / "settings.xml", QGuiApplication::primaryScreen());
    if (!settings.load())
        return 1;
    settings.show();
    QCoreApplication::processEvents();

    std::vector<double> times, reading, plain;
    for (int i = 0; i < runs; ++i) {
        times.push_back(recordsOpening(settings, history));
        // Alone on the file, as the window's own open was: a second
        // connection would find the first one's log and check every page.
        settings.flow().setHistoryPath(history);
        reading.push_back(historyReading(history));
        plain.push_back(plainOpening());
    }
    std::printf("records window from the link to its first paint, %d stages, median of %d: %.2f ms (target < 100 "
                "ms)\n",
                historyStages, runs, median(times));
    std::printf("records window from the link to its first paint, %d stages, worst of %d: %.2f ms (target < 100 "
                "ms)\n",
                historyStages, runs, *std::max_element(times.begin(), times.end()));
    std::printf("of which the history file opened and its summary read, median of %d: %.2f ms (part of the "
                "target)\n",
                runs, median(reading));
    std::printf("plain 1280x775 window shown to painted, median of %d: %.2f ms (for comparison)\n", runs,
                median(plain));
    return 0;
}
