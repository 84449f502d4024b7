// The results window's opening cost, printed as a figure:
//
//   bench_results [runs]   from Yes on the stage's finish confirmation to
//       the results window's first paint: the box closed, the time used
//       written, the results window made, the stage scored, both grids
//       filled, laid out, composed and painted, the stage window unloaded.
//       Median and worst of `runs` stages of N = 10 (the largest numbers),
//       each played from START and left by FINISH, against the show-to-paint
//       time of a plain widget of the window's size (target under 50 ms).
//       Memory over many stages played to their results and back is
//       bench_stage_memory's.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "ReportLine.h"
#include "ShiftedClock.h"
#include "WindowTiming.h"
#include "app/frmMain.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"

#include "platform/ProcessMemory.h"
#include <QAbstractButton>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// One stage from START with every answer right, then FINISH and Yes: the
// time from the click on Yes to the results' first paint, in milliseconds.
double resultsOpening(frmMain &settings, ShiftedClock &clock)
{
    settings.btnStart->click();
    QPointer<frmMentalMultiplication_Main> stageWindow = settings.flow().stageWindow();
    clock.shift(60);
    stageWindow->concentrationTick();
    platform::XmlElement element = stageWindow->session().stageQuestionsElement();
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        soru.setAttribute("cevap", soru.attribute("dogrucevap"));
    }
    clock.shift(500);
    QCoreApplication::processEvents();

    PaintWatch watch("frmMentalMultiplication_Fin");
    QElapsedTimer timer;
    std::function<void()> answerYes = [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            QTimer::singleShot(1, answerYes);
            return;
        }
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == "Yes") {
                timer.start();
                button->click();
                return;
            }
    };
    QTimer::singleShot(0, answerYes);
    stageWindow->btnFinish->buttonMouseMove(Qt::NoButton, 75, 25);
    stageWindow->btnFinish->buttonClick();
    processUntil([&] { return watch.painted; });
    const double ms = timer.nsecsElapsed() / 1e6;
    processUntil([&] { return stageWindow.isNull(); });

    QPointer<frmMentalMultiplication_Fin> results = settings.flow().resultsWindow();
    results->returnToSettings();
    processUntil([&] { return results.isNull(); });
    return ms;
}

}  // namespace

int main(int argc, char *argv[])
{
    WindowBenchApplication app(argc, argv);
    const int argument = argc > 1 ? std::atoi(argv[1]) : 0;
    const int runs = argument > 0 ? argument : 20;

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/settings.xml").toStdString();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
                           "<MentalMultiplication set01=\"0\" set02=\"7\" set03=\"1\" set04=\"0\" set05=\"3\"/>"
                           "</Ayarlar>\n";
    frmMain settings(path, QGuiApplication::primaryScreen());
    ShiftedClock clock;
    settings.flow().setStageSeams(clock, stage::newStageDraws());
    // Each stage goes into a history of the run's own (its store comes after
    // the results are shown, so it is not in the figure).
    settings.flow().setHistoryPath(dir.path().toStdString() + "/history.sqlite3");
    if (!settings.load())
        return 1;
    settings.show();
    QCoreApplication::processEvents();

    std::vector<double> times, plain;
    for (int i = 0; i < runs; ++i) {
        times.push_back(resultsOpening(settings, clock));
        plain.push_back(plainOpening());
    }
    std::printf("Yes on the finish confirmation to the results window's first paint, N = 10, %d stages: median %.2f "
                "ms, worst %.2f ms; "
                "plain 1280x775 window shown to painted: median %.2f ms\n",
                runs, median(times), *std::max_element(times.begin(), times.end()), median(plain));
    reportLine("Yes on finish to the results painted, N = 10 (median)", median(times), "ms", 50, "<");
    return 0;
}
