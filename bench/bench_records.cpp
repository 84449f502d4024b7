// The records window on a long history, printed as figures:
//
//   bench_records [runs]   on a history of 100,000 stages (80,000 of the type
//       opened, 5,000 of each of four others, played in turns):
//       - from a click on the RECORDS link of the settings window to the
//         records window's first paint: the history file opened (afresh
//         every run), the type's records and every type's figures read, the
//         plot of 80,000 stages and the newest stage composed and painted;
//       - from a Down in the stage list to the window's repaint with the
//         next stage reviewed;
//       - from a key in the type table to the repaint with another type
//         shown: to a small type, back to the large one (read before, kept
//         by the window), and to the large one from records opened on a
//         small type (read from the history then);
//       - the whole history exported as CSV (1,000,000 rows);
//       - from a click on the PRACTICE link to the practice window's first
//         paint, and from its START to the practice stage's first paint, in
//         turns with the records (targets: within 1.1 x the records');
//       - a stage of the trainee's mistakes made from the history as START
//         makes it (the mistakes waiting at a size read, the stage's plan
//         made), from 500,000 waiting (target: under 30 ms);
//       - the longest any input waited in the records window while EXPORT
//         wrote the whole history (an event posted every millisecond from
//         another thread), and Down in the stage list pressed meanwhile,
//         to its repaint.
//       Median and worst of `runs`, against the show-to-paint time of a
//       plain widget of the window's size (targets: opening under 100 ms,
//       choosing under 30 ms, the export under 2 s, input during it under
//       16 ms).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "InputDelays.h"
#include "ReportLine.h"
#include "SampleStages.h"
#include "WindowTiming.h"
#include "app/frmMain.h"
#include "practice/PracticeStage.h"
#include "practice/frmPractice.h"
#include "records/History.h"
#include "records/HistoryKeeper.h"
#include "records/RecordsList.h"
#include "records/frmRecords.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/modMsgBox.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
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

constexpr int historyStages = 100000;
constexpr int openedTypeStages = 80000;

// Stage n of the history: four in five of 7 x 7 stacked, the fifth in turn
// 3 x 3 and 5 x 5 stacked, 7 x 7 and 10 x 10 on one line.
records::StageHistory benchStage(int n)
{
    records::StageHistory stage = sampleStage(n);
    if (n % 5 == 4) {
        constexpr int others[4][2] = {{3, 1}, {5, 1}, {7, 2}, {10, 2}};
        const int k = (n / 5) % 4;
        stage.digitCount = others[k][0];
        stage.questionFormat = others[k][1];
    }
    return stage;
}

// Milliseconds from `act` to the next paint of the window named `window`.
double untilRepainted(const std::function<void()> &act, const char *window = "frmRecords")
{
    PaintWatch watch(window);
    QElapsedTimer timer;
    timer.start();
    act();
    processUntil([&] { return watch.painted; });
    return timer.nsecsElapsed() / 1e6;
}

void press(QWidget *widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

struct Timings
{
    std::vector<double> opening, stage, smallType, largeTypeKept, largeTypeRead;
};

// The records opened by a click on the link, on a history opened afresh as
// at the first records of a run; milliseconds to the first paint.
QPointer<frmRecords> openRecords(frmMain &settings, const std::filesystem::path &history, double &ms)
{
    settings.flow().setHistoryPath(history);
    QPointer<frmRecords> records;
    ms = untilRepainted([&] {
        const QPointF at(2, 2);
        QMouseEvent release(QEvent::MouseButtonRelease, at, settings.lbRecords->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(settings.lbRecords, &release);
        records = settings.flow().recordsWindow();
        if (!records)
            std::exit(1);
    });
    if (records->types().size() != 5)
        std::exit(1);
    return records;
}

void leave(QPointer<frmRecords> &records)
{
    records->returnToSettings();
    processUntil([&] { return records.isNull(); });
}

void recordsRun(frmMain &settings, const std::filesystem::path &history, Timings &t)
{
    double ms = 0;
    QPointer<frmRecords> records = openRecords(settings, history, ms);
    t.opening.push_back(ms);
    if (records->summary().stagesPlayed != openedTypeStages)
        std::exit(1);
    t.stage.push_back(untilRepainted([&] { press(records->lstStages, Qt::Key_Down); }));
    if (records->lstStages->currentRow() != 1)
        std::exit(1);
    t.smallType.push_back(untilRepainted([&] { press(records->lstTypes, Qt::Key_Up); }));
    if (records->summary().stagesPlayed != historyStages / 20)
        std::exit(1);
    t.largeTypeKept.push_back(untilRepainted([&] { press(records->lstTypes, Qt::Key_Down); }));
    if (records->summary().stagesPlayed != openedTypeStages)
        std::exit(1);
    leave(records);

    // Opened on 5 x 5, then 7 x 7 chosen in the window.
    settings.cmbSoruTipi->setCurrentIndex(5 - 3);
    records = openRecords(settings, history, ms);
    t.largeTypeRead.push_back(untilRepainted([&] { press(records->lstTypes, Qt::Key_Down); }));
    if (records->summary().stagesPlayed != openedTypeStages)
        std::exit(1);
    leave(records);
    settings.cmbSoruTipi->setCurrentIndex(7 - 3);
}

double worst(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

// The practice window by a click on its link, on a history opened afresh;
// then its START (random draws of 7 x 7) to the practice stage's first
// paint, and the stage left.
void practiceRun(frmMain &settings, const std::filesystem::path &history, std::vector<double> &window,
                 std::vector<double> &stage)
{
    settings.flow().setHistoryPath(history);
    QPointer<frmPractice> practice;
    window.push_back(untilRepainted(
        [&] {
            const QPointF at(2, 2);
            QMouseEvent release(QEvent::MouseButtonRelease, at, settings.lbPractice->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(settings.lbPractice, &release);
            practice = settings.flow().practiceWindow();
            if (!practice)
                std::exit(1);
        },
        "frmPractice"));
    stage.push_back(untilRepainted([&] { practice->start(); }, "frmMentalMultiplication_Main"));
    QPointer<frmMentalMultiplication_Main> played = settings.flow().stageWindow();
    if (!played || played->session().multiplicandDigits() != 7)
        std::exit(1);
    // BACK, Yes: back to the practice window; FINISH there: the settings screen.
    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    QMetaObject::invokeMethod(played->btnBack, &skin::DrawnButton::clicked);
    processUntil([&] { return played.isNull() && settings.flow().practiceWindow(); });
    practice = settings.flow().practiceWindow();
    practice->returnToSettings();
    processUntil([&] { return practice.isNull(); });
}

// A stage of the trainee's mistakes at 7 x 7 as START makes it, from the
// history the practice window has open: the mistakes read and the plan
// made, in milliseconds.
double mistakesStage(records::HistoryKeeper &history)
{
    practice::PracticeChoices choices;
    choices.multiplicandDigits = 7;
    choices.multiplierDigits = 7;
    choices.questionCount = 20;
    choices.source = practice::Source::Mistakes;
    QElapsedTimer timer;
    timer.start();
    const std::optional<practice::PracticeStart> start
        = practice::practiceStart(choices, stage::Choices{}, history.mistakes(7, 7, choices.questionCount), 1);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!start || start->plan.givenQuestions.size() != 20)
        std::exit(1);
    return ms;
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
            if (!filling.store(benchStage(i)))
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

    // Practice plays 7 x 7 at random; its choices beside settings.xml.
    std::ofstream(folder / "practice.xml")
        << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Kalvoret><Practice multiplicand=\"7\" "
           "multiplier=\"7\" questions=\"10\" limit=\"0\" direction=\"0\" source=\"random\"/></Kalvoret>\n";
    Timings t;
    std::vector<double> plain;
    std::vector<double> practiceWindow;
    std::vector<double> practiceStage;
    std::vector<double> mistakes;
    for (int i = 0; i < runs; ++i) {
        recordsRun(settings, history, t);
        practiceRun(settings, history, practiceWindow, practiceStage);
        settings.flow().history().mistakeCounts();  // opened, as the practice window opens it
        mistakes.push_back(mistakesStage(settings.flow().history()));
        plain.push_back(plainOpening());
    }
    // The export, a few times: each writes the whole history anew.
    std::vector<double> exports;
    settings.flow().setHistoryPath(history);
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::string why;
        if (!settings.flow().history().exportCsv(folder / "history.csv", why))
            return 1;
        exports.push_back(timer.nsecsElapsed() / 1e6);
    }

    // EXPORT from the window, input arriving meanwhile.
    std::vector<double> waits, idleWaits, downs;
    for (int i = 0; i < 3; ++i) {
        double ms = 0;
        QPointer<frmRecords> records = openRecords(settings, history, ms);
        const QString csv = QString::fromStdString((folder / "window.csv").string());
        records->setExportFileChooser([&](QWidget *, const QString &) { return csv; });
        EventDelays delays;
        delays.start();
        emit records->btnExport->clicked();
        // Down in the stage list while it writes, to the next stage shown.
        downs.push_back(untilRepainted([&] { press(records->lstStages, Qt::Key_Down); }));
        const InputClock::time_point started = InputClock::now();
        processUntil([&] { return records->notice().find("was exported") != std::string::npos; });
        const InputClock::duration took = InputClock::now() - started;
        delays.stop();
        waits.push_back(delays.worstMs());
        // The floor: as long with the window idle.
        delays.start();
        processUntil([&] { return InputClock::now() > started + 2 * took; });
        delays.stop();
        idleWaits.push_back(delays.worstMs());
        leave(records);
    }

    std::printf("history of %d stages, %d of the type opened\n", historyStages, openedTypeStages);
    reportLine("records window, link to first paint, median", median(t.opening), "ms", 100, "<");
    reportLine("records window, link to first paint, worst", worst(t.opening), "ms", 100, "<");
    reportLine("records, next stage chosen to repaint, median", median(t.stage), "ms", 30, "<");
    reportLine("records, next stage chosen to repaint, worst", worst(t.stage), "ms", 30, "<");
    reportLine("records, small type chosen to repaint, median", median(t.smallType), "ms", 30, "<");
    reportLine("records, small type chosen to repaint, worst", worst(t.smallType), "ms", 30, "<");
    reportLine("records, 80,000-stage type chosen again to repaint, median", median(t.largeTypeKept), "ms", 30, "<");
    reportLine("records, 80,000-stage type chosen again to repaint, worst", worst(t.largeTypeKept), "ms", 30, "<");
    reportLine("records, 80,000-stage type read and shown, median", median(t.largeTypeRead), "ms", 30, "<");
    reportLine("records, 80,000-stage type read and shown, worst", worst(t.largeTypeRead), "ms", 30, "<");
    reportLine("export of the whole history as CSV, median of 3", median(exports), "ms", 2000, "<");
    reportLine("practice window, link to first paint, median", median(practiceWindow), "ms", 100, "<");
    reportLine("practice window against the records window, medians", median(practiceWindow) / median(t.opening), "x",
               1.1, "<=");
    reportLine("practice stage, START to first paint, median", median(practiceStage), "ms", 100, "<");
    reportLine("practice stage against the records window, medians", median(practiceStage) / median(t.opening), "x",
               1.1, "<=");
    reportLine("stage of my mistakes made from 100,000 stages, median", median(mistakes), "ms", 30, "<");
    reportLine("stage of my mistakes made from 100,000 stages, worst", worst(mistakes), "ms", 30, "<");
    reportLine("records window exporting: longest input wait, worst of 3", worst(waits), "ms", 16, "<");
    reportLine("records window idle as long (floor): longest input wait, worst of 3", worst(idleWaits), "ms", 16, "<");
    reportLine("records window exporting: Down in the stage list to repaint, worst of 3", worst(downs), "ms", 30, "<");
    std::printf("plain 1280x775 window shown to painted, median of %d: %.2f ms (for comparison)\n", runs,
                median(plain));
    return 0;
}
