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
#include "app/frmMain.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/StageRecord.h"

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

// Notes the first paint event a window of that name receives.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const char *name) : m_name(name) { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_name)
            painted = true;
        return false;
    }

private:
    QString m_name;
};

// Runs the events, windows deleted later included (no event loop of ours
// returns here to delete them), until `done`.
void processUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One stage from START with every answer right, then FINISH and Yes: the
// time from the click on Yes to the results' first paint, in milliseconds.
double resultsOpening(frmMain &settings, ShiftedClock &clock)
{
    settings.btnStart->click();
    QPointer<frmMentalMultiplication_Main> stageWindow = settings.stageWindow();
    clock.shift(60);
    stageWindow->concentrationTick();
    platform::XmlElement element = stageWindow->stageQuestionsElement;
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

    QPointer<frmMentalMultiplication_Fin> results = settings.resultsWindow();
    results->returnToSettings();
    processUntil([&] { return results.isNull(); });
    return ms;
}

double plainOpening()
{
    QWidget owner;
    owner.setObjectName("owner");
    owner.setGeometry(0, 0, 1280, 800);
    owner.show();
    QCoreApplication::processEvents();
    PaintWatch watch("plain");
    QElapsedTimer timer;
    timer.start();
    QWidget *plain = new QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint);
    plain->setObjectName("plain");
    plain->setGeometry(0, 25, 1280, 775);
    plain->show();
    processUntil([&] { return watch.painted; });
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    platform::returnLargeAllocationsToTheSystem();  // as the program does
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initPictures();
    registerProgramFonts();
    const int argument = argc > 1 ? std::atoi(argv[1]) : 0;
    const int runs = argument > 0 ? argument : 20;

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/settings.xml").toStdString();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
                           "<MentalMultiplication set01=\"0\" set02=\"7\" set03=\"1\" set04=\"0\" set05=\"3\"/>"
                           "</Ayarlar>\n";
    frmMain settings(path, QGuiApplication::primaryScreen());
    ShiftedClock clock;
    settings.setStageSeams(clock, stage::newStageDraws());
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
