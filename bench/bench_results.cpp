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
//   bench_results history [runs]   on a history of 100,000 stages, each run
//       as the first stage of a run of the program (the history opened
//       afresh): Enter (FINISH) posted from another thread 100 ms after the
//       results' first paint, as a key arriving then, to the moment the
//       results window has handled it; and the longest any input waited in
//       the second after that paint (an event posted every millisecond from
//       another thread). Three cases: the history free; another program
//       holding it open (so the open reads every page too); another
//       program holding it locked (BEGIN EXCLUSIVE), so the stage waits.
//       Median and worst of `runs` each (target: under 16 ms).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "InputDelays.h"
#include "ReportLine.h"
#include "SampleStages.h"
#include "ShiftedClock.h"
#include "WindowTiming.h"
#include "app/frmMain.h"
#include "records/History.h"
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
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

// One stage from START with every answer right, the stage clock at its
// end.
QPointer<frmMentalMultiplication_Main> playToFinish(frmMain &settings, ShiftedClock &clock)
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
    return stageWindow;
}

// Clicks Yes on the box once it is open; `clicked` is called just before.
void answerYesWhenAsked(std::function<void()> clicked)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clicked] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == "Yes") {
                poll->stop();
                poll->deleteLater();
                clicked();
                button->click();
                return;
            }
    });
    poll->start();
}

// One stage from START with every answer right, then FINISH and Yes: the
// time from the click on Yes to the results' first paint, in milliseconds.
double resultsOpening(frmMain &settings, ShiftedClock &clock)
{
    QPointer<frmMentalMultiplication_Main> stageWindow = playToFinish(settings, clock);
    PaintWatch watch("frmMentalMultiplication_Fin");
    QElapsedTimer timer;
    answerYesWhenAsked([&] { timer.start(); });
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

// Notes the moment of a window's first paint, as it arrives (before
// whatever is queued after it runs), for other threads too.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char *name) : m_name(name) { qApp->installEventFilter(this); }
    bool painted() const { return atNs.load() != 0; }
    InputClock::time_point at() const { return InputClock::time_point(InputClock::duration(atNs.load())); }
    std::atomic<InputClock::rep> atNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted() && event->type() == QEvent::Paint && watched->objectName() == m_name)
            atNs = InputClock::now().time_since_epoch().count();
        return false;
    }

private:
    QString m_name;
};

// Hands an event it is posted on to the results window open when the main
// thread gets to it, as Enter: a key pressed while the results are up.
class EnterOnResults : public QObject
{
public:
    explicit EnterOnResults(frmMain &settings) : m_settings(settings) {}
    static constexpr QEvent::Type kind = QEvent::Type(QEvent::User + 72);

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kind)
            return QObject::event(event);
        if (QWidget *results = m_settings.flow().resultsWindow()) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(results, &enter);
            handled = InputClock::now();
        }
        return true;
    }

public:
    InputClock::time_point handled;

private:
    frmMain &m_settings;
};

// One stage played to its results on `history`, opened afresh first as at a
// new start of the program, input posted from another thread throughout.
// With `pressEnter`, Enter posted 100 ms after the results' first paint:
// milliseconds from then until the results have handled it. Without, the
// longest any input posted in the second after that paint waited, nothing
// pressed; the results are then left.
double resultsOnHistory(frmMain &settings, ShiftedClock &clock, const std::filesystem::path &history, bool pressEnter)
{
    settings.flow().setHistoryPath(history);
    QPointer<frmMentalMultiplication_Main> stageWindow = playToFinish(settings, clock);
    FirstPaint paint("frmMentalMultiplication_Fin");
    EventDelays delays;
    delays.start();
    EnterOnResults receiver(settings);
    std::optional<LateInput> enter;
    if (pressEnter)
        enter.emplace(&receiver, new QEvent(EnterOnResults::kind), paint.atNs, std::chrono::milliseconds(100));
    answerYesWhenAsked([] {});
    stageWindow->btnFinish->buttonMouseMove(Qt::NoButton, 75, 25);
    stageWindow->btnFinish->buttonClick();
    processUntil([&] { return settings.flow().resultsWindow() != nullptr; });
    QPointer<frmMentalMultiplication_Fin> results = settings.flow().resultsWindow();
    double ms = 0;
    if (pressEnter) {
        processUntil([&] { return results.isNull(); });
        ms = millisecondsBetween(enter->postedAt(), receiver.handled);
    } else {
        processUntil([&] { return paint.painted() && InputClock::now() > paint.at() + std::chrono::seconds(1); });
        results->returnToSettings();
        processUntil([&] { return results.isNull(); });
    }
    delays.stop();
    if (!pressEnter)
        ms = delays.worstMs(paint.at(), paint.at() + std::chrono::seconds(1));
    processUntil([&] { return stageWindow.isNull(); });
    // The program's end: its history finishes, with any other program
    // still there.
    settings.flow().setHistoryPath({});
    return ms;
}

// Another program's connection to the history: open only, or holding it
// with BEGIN EXCLUSIVE as the sqlite3 tool does.
struct OtherProgram
{
    OtherProgram(const std::filesystem::path &file, bool locking)
    {
        sqlite3_open(file.c_str(), &db);
        if (locking)
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(db, "SELECT count(*) FROM stages", nullptr, nullptr, nullptr);
    }
    ~OtherProgram() { sqlite3_close_v2(db); }
    sqlite3 *db = nullptr;
};

double worstOf(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

int longHistoryRuns(frmMain &settings, ShiftedClock &clock, const std::filesystem::path &folder, int runs)
{
    const std::filesystem::path history = folder / "history-100000.sqlite3";
    {
        records::HistoryDatabase filling(history);
        for (int i = 0; i < 100000; ++i)
            if (!filling.store(sampleStage(i)))
                return 1;
    }
    struct Case
    {
        const char *name;
        int other;  // 0 none, 1 open, 2 locking
        bool small;  // the floor: a history of a few stages
    };
    for (const Case c :
         {Case{"a history of a few stages (floor)", 0, true}, Case{"the history free", 0, false},
          Case{"another program has it open", 1, false}, Case{"another program holds it locked", 2, false}}) {
        const std::filesystem::path file = c.small ? folder / "history-small.sqlite3" : history;
        std::vector<double> finish, worst;
        for (int i = 0; i < runs; ++i) {
            for (bool pressEnter : {true, false}) {
                std::optional<OtherProgram> other;
                if (c.other != 0)
                    other.emplace(file, c.other == 2);
                (pressEnter ? finish : worst).push_back(resultsOnHistory(settings, clock, file, pressEnter));
            }
        }
        std::printf("%s: Enter 100 ms after the results' paint to handled, median %.2f ms, worst %.2f ms; "
                    "longest wait of any input in the second after the paint: median %.2f ms, worst %.2f ms\n",
                    c.name, median(finish), worstOf(finish), median(worst), worstOf(worst));
        const std::string name = c.small ? std::string(c.name) : std::string("100,000 stages, ") + c.name;
        reportLine((name + ": Enter 100 ms after the results' paint, handled in (median)").c_str(), median(finish),
                   "ms", 16, "<");
        reportLine((name + ": Enter 100 ms after the results' paint, handled in (worst)").c_str(), worstOf(finish),
                   "ms", 16, "<");
        reportLine((name + ": longest input wait in the second after the results' paint (median)").c_str(),
                   median(worst), "ms", 16, "<");
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    WindowBenchApplication app(argc, argv);
    const bool longHistory = argc > 1 && std::strcmp(argv[1], "history") == 0;
    const int argument = argc > 1 + int(longHistory) ? std::atoi(argv[1 + int(longHistory)]) : 0;
    const int runs = argument > 0 ? argument : longHistory ? 5 : 20;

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
    if (longHistory)
        return longHistoryRuns(settings, clock, dir.path().toStdString(), runs);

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
