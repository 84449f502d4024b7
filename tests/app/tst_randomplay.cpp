// Random play through the real windows: from the settings window, stages
// started with random settings and played with random keys, mouse events,
// confirmation answers and time passing, the records opened (by the link or
// Ctrl+R), looked at, cleared and left, and practice opened (by its link or
// Ctrl+P), chosen, played and left, all drawn from one seed, with the
// program's invariants checked after every event.
//
// Each seed plays KALVORET_RANDOM_EVENTS events (default: 1000 offscreen,
// 250 on a real X server, where every event costs more). The default seeds
// are 1 to 4 offscreen, 1 and 2 on X; KALVORET_RANDOM_SEED plays that one
// seed only, which is how a failure is replayed: the failure names the seed
// and the event number. bench/run-random-play.sh plays long runs.
//
// Time is a fake clock the driver moves; after each move it runs the stage's
// ticks itself (and the confirmation's 1-second tick while a box is open,
// whose real timer it stops), so a run depends on the seed only. The real
// 10 ms timers still fire, but read the same clock reading the driver's
// tick has already handled, and change nothing.
//
// The driver runs as a chain of queued steps, one event each: an event that
// opens a confirmation box does not return until the box is closed, and the
// steps go on inside the box's own loop meanwhile, as a user would.

// Mouse events go through the window system's path: to the child under the
// pointer, to the widget holding the mouse capture, and never past a modal
// box, as the user's mouse does.
#define QTEST_QPA_MOUSE_HANDLING

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/PictureBox.h"
#include "platform/QtValues.h"
#include "practice/frmPractice.h"
#include "practice/frmPracticeResults.h"
#include "records/History.h"
#include "records/RecordsList.h"
#include "records/RecordsScreen.h"
#include "records/frmRecords.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/AtlasRegions.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/modMsgBox.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/TestFiles.h"
#include "support/WindowPixels.h"
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

using platform::colour;
using platform::toRect;

bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

// The settings look shows the settings window's top tile beside its right
// corner; the competition background shows the header bar there.
bool showsSettingsLook(const frmMain &settings)
{
    const QImage image = settings.persistentImage();
    const int x = settings.width() - 45;
    for (int y = 25; y < 97; ++y) {
        if (opaquePixel(image, x, y) != opaquePixel(skin::pSablon(1.0), atlas::settingsTopTile.x + x % 10, y))
            return false;
    }
    return true;
}

bool showsCompetitionLook(const frmMain &settings)
{
    const QImage image = settings.persistentImage();
    const QRgb bar = qRgb((atlas::headerBarColour >> 16) & 0xFF, (atlas::headerBarColour >> 8) & 0xFF,
                          atlas::headerBarColour & 0xFF);
    return opaquePixel(image, 600, atlas::headerBarFirstRow) == bar
        && opaquePixel(image, 600, atlas::headerBarLastRow) == bar;
}

// The offscreen platform says at every stage that it cannot raise a window
// or propagate size hints; a long play would be nothing else.
QtMessageHandler defaultHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith("This plugin does not support"))
        return;
    defaultHandler(type, context, message);
}

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    const char *name;
};

// The records' and practice's shortcuts, as the keyboard sends them.
const Key ctrlR{Qt::Key_R, Qt::ControlModifier, QString(QChar(18)), "ctrl+r"};
const Key ctrlP{Qt::Key_P, Qt::ControlModifier, QString(QChar(16)), "ctrl+p"};

// A part of a window the mouse may go to: a control, or a region it draws.
struct Area
{
    QString name;
    QRect rect;  // in the window's pixels
};

}  // namespace

// One seed's play. Steps are queued on the event loop; done() once the last
// event has run (or an invariant failed) and every box is closed.
class RandomPlay : public QObject
{
public:
    RandomPlay(quint32 seed, int events, frmMain &settings, FakeMonotonicClock &clock,
               std::filesystem::path settingsFile)
        : m_seed(seed), m_events(events), m_settings(settings), m_clock(clock), m_rng(seed),
          m_settingsFile(std::move(settingsFile)), m_settingsBytes(settingsOnDisk())
    {}

    void start()
    {
        QTimer::singleShot(0, this, [this] { step(); });
    }
    // Runs the event loop until the play is done, at most `timeoutMs`.
    bool run(int timeoutMs)
    {
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        start();
        loop.exec();
        m_loop = nullptr;
        return m_done;
    }
    bool done() const { return m_done; }
    int eventsRun() const { return m_event; }
    QString failure() const { return m_failure; }
    int stagesStarted() const { return m_stages; }
    int boxesOpened() const { return m_boxes; }
    int keysToAnswerGrid() const { return m_keysToGrid; }
    // Results windows shown since the history was last cleared, each a stage
    // that reached them.
    int resultsShown() const { return m_resultsShown; }
    int recordsOpened() const { return m_recordsOpened; }
    int clears() const { return m_clears; }
    // Practice results shown since the history was last cleared.
    int practiceResultsShown() const { return m_practiceResultsShown; }
    // Events played on the settings screen, a stage, the results, the
    // records, a box, practice and practice results.
    QString eventsByScreen() const
    {
        return QString("%1 settings, %2 stage, %3 results, %4 records, %5 box, %6 practice, %7 practice results")
            .arg(m_on[0])
            .arg(m_on[1])
            .arg(m_on[2])
            .arg(m_on[4])
            .arg(m_on[3])
            .arg(m_on[5])
            .arg(m_on[6]);
    }

private:
    void step();
    void act();
    void actOnSettings();
    void actOnStage(frmMentalMultiplication_Main &stage);
    void actOnResults(frmMentalMultiplication_Fin &results);
    void actOnRecords(frmRecords &records);
    void actOnPractice(frmPractice &practice);
    void actOnPracticeResults(frmPracticeResults &results);
    void actOnBox(QMessageBox &box);
    void openFromSettings(QLabel *link, const Key &shortcut, const std::function<QWidget *()> &opened);
    void openRecords();
    void openPractice();
    void leaveAndReturn(frmRecords &records);
    void startBehind(QWidget &front);
    QString check() const;
    QString checkRecords(const QList<QWidget *> &stageOrResults) const;
    QString checkStage(const frmMentalMultiplication_Main &stage) const;
    QString checkPractice(const QList<QWidget *> &stageOrResults) const;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < p; }
    void note(const QString &what);

    // Time passing: the clock moved, then the stage's ticks as its timers
    // would run them at this reading.
    void advance(long long milliseconds);
    void passTime(long long milliseconds)
    {
        note(QString("time +%1 ms").arg(milliseconds));
        advance(milliseconds);
    }
    void tickStage();
    // The confirmation's 1-second tick, with the second gone by.
    void tickBox();

    Key randomKey();
    QWidget *keyTarget() const;
    void typeKey();
    void pressKey(const Key &k);
    void mouseOver(QWidget &window, const QList<QWidget *> &targets, const QList<Area> &areas = {});
    void requestClose(QWidget &window);

    quint32 m_seed;
    int m_events;
    frmMain &m_settings;
    FakeMonotonicClock &m_clock;
    std::mt19937 m_rng;
    int m_event = 0;
    bool m_finishing = false;
    bool m_done = false;
    QString m_failure;
    QStringList m_recent;
    // The box open when the running event began: a step inside a newer
    // box's loop goes on; any other re-entry waits its turn.
    bool m_busy = false;
    QPointer<QWidget> m_busyBox;
    QPointer<QWidget> m_lastBox;
    QEventLoop *m_loop = nullptr;
    // KALVORET_RANDOM_TRACE set: every event is printed as it is played.
    bool m_trace = qEnvironmentVariableIsSet("KALVORET_RANDOM_TRACE");
    Qt::MouseButtons m_held;
    int m_stages = 0;
    int m_boxes = 0;
    int m_keysToGrid = 0;
    int m_on[7] = {};
    mutable QPointer<frmMentalMultiplication_Fin> m_lastResults;
    mutable int m_resultsShown = 0;
    mutable QPointer<frmRecords> m_lastRecords;
    mutable int m_recordsOpened = 0;
    int m_clears = 0;
    mutable QPointer<frmPracticeResults> m_lastPracticeResults;
    mutable int m_practiceResultsShown = 0;
    // settings.xml as a competition START last saved it: nothing else, and no
    // practice, writes it.
    std::filesystem::path m_settingsFile;
    std::string m_settingsBytes;
    // settings.xml once the saves made so far are written.
    std::string settingsOnDisk() const
    {
        m_settings.settingsFile().waitForSaves();
        return readFile(m_settingsFile);
    }
    // What an event found wrong as it ran; check() reports it.
    QString m_broken;
    // The records' CLEAR question answered by the last event (0 while none
    // waits for its check), and the stages the records showed when it was
    // asked. The box closes before the clearing runs: the check comes once
    // the event that asked it is over.
    mutable int m_clearAnswer = 0;
    int m_shownBeforeClear = 0;
};

void RandomPlay::note(const QString &what)
{
    m_recent << QString("%1: %2").arg(m_event).arg(what);
    if (m_trace)
        qInfo().noquote() << m_recent.last();
    if (m_recent.size() > 12)
        m_recent.removeFirst();
}

void RandomPlay::step()
{
    if (m_done)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (m_busy && (!modal || modal == m_busyBox)) {
        // An event of ours is still running (processing events on its way):
        // this step comes after it.
        QTimer::singleShot(1, this, [this] { step(); });
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && box != m_lastBox) {
        m_lastBox = box;
        ++m_boxes;
    }
    // The confirmation's tick is ours to give while a box is open.
    if (frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow(); stage && modMsgBox::messageBoxWindow)
        stage->msgBox.tickTimer().stop();

    if (m_finishing || m_event >= m_events) {
        m_finishing = true;
        // Every box answered No, so the loops it runs in unwind.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QTimer::singleShot(0, this, [this] { step(); });
            box->button(QMessageBox::No)->click();
            return;
        }
        m_done = true;
        if (m_loop)
            m_loop->quit();
        return;
    }

    // Queued first: if this event opens a box, the next one runs in its loop.
    QTimer::singleShot(0, this, [this] { step(); });
    ++m_event;
    const bool wasBusy = m_busy;
    const QPointer<QWidget> outerBox = m_busyBox;
    m_busy = true;
    m_busyBox = modal;
    m_broken.clear();
    act();
    m_busy = wasBusy;
    m_busyBox = outerBox;
    if (m_finishing)
        return;
    const QString failed = check();
    if (!failed.isEmpty()) {
        m_failure = QString("seed %1, event %2: %3\nlast events:\n  %4")
                        .arg(m_seed)
                        .arg(m_event)
                        .arg(failed, m_recent.join("\n  "));
        m_finishing = true;
    }
}

void RandomPlay::act()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        ++m_on[3];
        const QPointer<QMessageBox> asked = box;
        const bool clearQuestion = box->text() == QLatin1String(frmRecords::clearQuestion);
        if (clearQuestion) {
            const frmRecords *records = m_settings.flow().recordsWindow();
            m_shownBeforeClear = records ? records->summary().stagesPlayed : -1;
        }
        actOnBox(*box);
        // The box runs below this event: it is still there, closed or not.
        if (clearQuestion && asked && !asked->isVisible()) {
            const bool yes = asked->clickedButton() == asked->button(QMessageBox::Yes);
            note(yes ? "the records' clear answered Yes" : "the records' clear answered No");
            m_clearAnswer = yes ? modMsgBox::idYes : modMsgBox::idNo;
            if (yes) {
                ++m_clears;
                m_resultsShown = 0;
                m_practiceResultsShown = 0;
            }
        }
        return;
    }
    frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow();
    frmMentalMultiplication_Fin *results = m_settings.flow().resultsWindow();
    frmRecords *records = m_settings.flow().recordsWindow();
    frmPractice *practice = m_settings.flow().practiceWindow();
    frmPracticeResults *practiceResults = m_settings.flow().practiceResultsWindow();
    QWidget *front = stage && stage->isVisible()          ? static_cast<QWidget *>(stage)
        : results && results->isVisible()                 ? static_cast<QWidget *>(results)
        : records && records->isVisible()                 ? static_cast<QWidget *>(records)
        : practice && practice->isVisible()               ? static_cast<QWidget *>(practice)
        : practiceResults && practiceResults->isVisible() ? static_cast<QWidget *>(practiceResults)
                                                          : nullptr;
    if (front && !m_held && chance(0.02)) {
        startBehind(*front);
    } else if (front == practice && practice) {
        ++m_on[5];
        actOnPractice(*practice);
    } else if (front == practiceResults && practiceResults) {
        ++m_on[6];
        actOnPracticeResults(*practiceResults);
    } else if (front == stage && stage) {
        ++m_on[1];
        actOnStage(*stage);
    } else if (front == results && results) {
        ++m_on[2];
        actOnResults(*results);
    } else if (front == records && records) {
        ++m_on[4];
        actOnRecords(*records);
    } else {
        ++m_on[0];
        actOnSettings();
    }
}

void RandomPlay::advance(long long milliseconds)
{
    m_clock.advance(milliseconds);
    tickStage();
}

void RandomPlay::tickStage()
{
    QPointer<frmMentalMultiplication_Main> stage = m_settings.flow().stageWindow();
    if (stage && stage->trmConcentration.isActive())
        stage->concentrationTick();
    if (stage && stage->trmSure.isActive())
        stage->stageClockTick();
}

void RandomPlay::tickBox()
{
    advance(1000);
    if (frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow(); stage && modMsgBox::messageBoxWindow)
        stage->msgBox.tick();
}

// ---- the settings screen ---------------------------------------------------------

void RandomPlay::actOnSettings()
{
    // Buttons still held from the stage or the results come up first.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (m_held & button) {
            m_held &= ~button;
            QTest::mouseRelease(&m_settings, button, {}, QPoint(m_settings.width() / 2, m_settings.height() / 2));
        }
    }
    const int what = pick(100);
    if (what < 26) {
        note("START");
        ++m_stages;
        QTest::mouseClick(m_settings.btnStart, Qt::LeftButton);
        // The only write of settings.xml.
        m_settingsBytes = settingsOnDisk();
    } else if (what < 52) {
        // A choice in one of the lists, as the user picks it.
        QComboBox *lists[]
            = {m_settings.cmbGirisYonu, m_settings.cmbSoruTipi, m_settings.cmbTimer, m_settings.cmbConTime};
        QComboBox *list = lists[pick(4)];
        const int index = pick(list->count());
        note(QString("%1 := %2").arg(list->objectName(), list->itemText(index)));
        list->setCurrentIndex(index);
        emit list->activated(index);
    } else if (what < 74) {
        QList<platform::PictureBox *> shown;
        for (platform::PictureBox *p :
             {m_settings.imgCarpma1D, m_settings.imgCarpma1B, m_settings.imgCarpma2D, m_settings.imgCarpma2B})
            if (p->isVisible())
                shown << p;
        if (shown.isEmpty())
            return;
        platform::PictureBox *p = shown[pick(int(shown.size()))];
        note("click " + p->objectName());
        QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
    } else if (what < 76) {
        typeKey();
    } else if (what < 84) {
        openRecords();
    } else if (what < 96) {
        openPractice();
    } else {
        passTime(10 + pick(5000));
    }
}

// A window of the settings screen opened by a click on its link or by its
// shortcut: on the settings screen either opens it.
void RandomPlay::openFromSettings(QLabel *link, const Key &shortcut, const std::function<QWidget *()> &opened)
{
    QWidget *target = keyTarget();
    if (pick(2) == 0) {
        const QPoint at(pick(link->width()), pick(link->height()));
        note(QString("click the %1 link at (%2, %3)").arg(link->text()).arg(at.x()).arg(at.y()));
        QTest::mouseMove(link, at);
        QTest::mouseClick(link, Qt::LeftButton, {}, at);
    } else if (target && target->window() == &m_settings) {
        pressKey(shortcut);
    } else {
        note(QString("%1: the keyboard is not on the settings window").arg(shortcut.name));
        return;
    }
    const QWidget *window = opened();
    if (!window || !window->isVisible())
        m_broken = link->text() + " did not open from the settings screen";
}

void RandomPlay::openRecords()
{
    openFromSettings(m_settings.lbRecords, ctrlR, [this] { return m_settings.flow().recordsWindow(); });
}

void RandomPlay::openPractice()
{
    openFromSettings(m_settings.lbPractice, ctrlP, [this] { return m_settings.flow().practiceWindow(); });
}

// ---- the stage ----------------------------------------------------------------------

void RandomPlay::actOnStage(frmMentalMultiplication_Main &stage)
{
    // A practice stage may have no limit: now and then the trainee asks to
    // finish it, so the play goes on to its results.
    if (stage.session().practice() && chance(0.04)) {
        note("FINISH on the practice stage");
        QTest::mouseClick(stage.btnFinish, Qt::LeftButton, {}, stage.btnFinish->rect().center());
        return;
    }
    const int what = pick(100);
    if (what < 55) {
        typeKey();
    } else if (what < 80) {
        QList<QWidget *> targets{stage.btnBack,     stage.btnFinish, stage.picTime,
                                 stage.gTumSorular, stage.gSoru,     stage.pSoruAlt};
        if (stage.btnPage)
            targets << stage.btnPage;
        if (stage.picConcentration->isVisible())
            targets << stage.btnCancel << stage.btnCancel << stage.picConcentration;
        for (platform::PictureBox *p : stage.pIsaret)
            targets << p;
        for (platform::PictureBox *p : stage.pOpt)
            if (p->isVisible())
                targets << p;
        mouseOver(stage, targets);
    } else if (what < 99) {
        // Mostly short steps; now and then a long wait, up to past the limit.
        const int size = pick(10);
        const long long ms = size < 6 ? 10 + pick(500) : size < 9 ? 500 + pick(5000) : 5000 + pick(120000);
        passTime(ms);
    } else {
        requestClose(stage);
    }
}

// ---- the results ----------------------------------------------------------------

void RandomPlay::actOnResults(frmMentalMultiplication_Fin &results)
{
    const int what = pick(100);
    if (what < 65) {
        mouseOver(results, {results.btnFinish, results.btnFinish, results.gScore, results.gTumSorular});
    } else if (what < 85) {
        typeKey();
    } else if (what < 97) {
        passTime(10 + pick(3000));
    } else {
        requestClose(results);
    }
}

// ---- the records ---------------------------------------------------------------

void RandomPlay::actOnRecords(frmRecords &records)
{
    const int what = pick(100);
    if (what < 55) {
        const records::RecordsScreenLayout &l = records.layout();
        mouseOver(records, {records.btnFinish, records.btnClear, records.btnClear, records.gFigures},
                  {{"plot", toRect(l.plot)}, {"questions", toRect(l.questions)}});
    } else if (what < 75) {
        typeKey();
    } else if (what < 82) {
        // Ctrl+R on the records themselves: they are open already.
        const QPointer<frmRecords> before = &records;
        pressKey(ctrlR);
        if (!before || m_settings.flow().recordsWindow() != before || !before->isVisible())
            m_broken = "Ctrl+R on the records did not leave them as they were";
    } else if (what < 85 && !m_held) {
        leaveAndReturn(records);
    } else if (what < 97) {
        passTime(10 + pick(3000));
    } else {
        requestClose(records);
    }
}

// ---- practice -------------------------------------------------------------------

void RandomPlay::actOnPractice(frmPractice &practice)
{
    const int what = pick(100);
    if (what < 50) {
        QList<QWidget *> targets{practice.btnStart, practice.btnFinish, practice.lstMistakes, practice.lstLadder};
        for (RecordsList *list : practice.choiceLists)
            targets << list << list;
        mouseOver(practice, targets);
    } else if (what < 85) {
        typeKey();
    } else if (what < 88) {
        // Ctrl+P on the practice window itself: it is open already.
        const QPointer<frmPractice> before = &practice;
        pressKey(ctrlP);
        if (before && before->isVisible() && m_settings.flow().practiceWindow() != before)
            m_broken = "Ctrl+P on the practice window opened another";
    } else if (what < 97) {
        passTime(10 + pick(3000));
    } else {
        requestClose(practice);
    }
}

void RandomPlay::actOnPracticeResults(frmPracticeResults &results)
{
    const int what = pick(100);
    if (what < 50) {
        mouseOver(results, {results.btnFinish, results.btnFinish, results.lstQuestions});
    } else if (what < 85) {
        typeKey();
    } else if (what < 97) {
        passTime(10 + pick(3000));
    } else {
        requestClose(results);
    }
}

// The settings window given the keyboard behind the stage, the results or
// the records (a window manager's Alt+Tab), then START by Enter or a click:
// the window in front comes back and stays the only one; no second stage.
void RandomPlay::startBehind(QWidget &front)
{
    const QPointer<QWidget> before = &front;
    const bool byEnter = pick(2) == 0;
    note(QString("settings window activated behind %1, START by %2")
             .arg(front.objectName(), byEnter ? "Enter" : "a click"));
    m_settings.activateWindow();
    QCoreApplication::processEvents();
    // The activation's events may have run what was queued before (a close
    // request's question, a window leaving): START only behind a window still
    // open, with no box waiting for an answer.
    if (!before || !before->isVisible() || QApplication::activeModalWidget()) {
        note("  the window in front left meanwhile: no START");
        return;
    }
    if (byEnter)
        QTest::keyClick(m_settings.btnStart, Qt::Key_Return);
    else
        QTest::mouseClick(m_settings.btnStart, Qt::LeftButton);
    // START behind a competition stage stores the screen's values again.
    if (auto *stage = qobject_cast<frmMentalMultiplication_Main *>(before.data());
        stage && !stage->session().practice())
        m_settingsBytes = settingsOnDisk();
    if (!before || !before->isVisible())
        m_broken = "START behind " + front.objectName() + " closed it";
    else if (m_settings.flow().openWindows() != QList<QWidget *>{before.data()})
        m_broken = "START behind " + front.objectName() + " opened another window beside it";
}

// FINISH and at once the RECORDS link, as a quick hand makes them: the
// records closing are never shown again; new ones open. (The click here lets
// the closed window go before the link's click; tst_frmrecords holds the two
// in one batch of input.)
void RandomPlay::leaveAndReturn(frmRecords &records)
{
    note("FINISH, and at once the RECORDS link");
    const QPointer<frmRecords> leaving = &records;
    QTest::mouseClick(records.btnFinish, Qt::LeftButton, {}, records.btnFinish->rect().center());
    if (leaving && !leaving->isHidden()) {
        m_broken = "FINISH did not close the records";
        return;
    }
    QTest::mouseClick(m_settings.lbRecords, Qt::LeftButton, {}, m_settings.lbRecords->rect().center());
    const frmRecords *now = m_settings.flow().recordsWindow();
    if (now && now == leaving)
        m_broken = "the records closing were shown again, to be destroyed";
    else if (!now || !now->isVisible())
        m_broken = "the records did not open again";
}

// ---- an open confirmation ---------------------------------------------------------

void RandomPlay::actOnBox(QMessageBox &box)
{
    const int what = pick(100);
    if (what < 12) {
        note("box: click Yes");
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    } else if (what < 24) {
        note("box: click No");
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    } else if (what < 70) {
        if (what < 60) {
            note("box: a second goes by");
            tickBox();
        } else {
            const long long ms = 10 + pick(990);
            note(QString("box: time +%1 ms").arg(ms));
            advance(ms);
        }
        // The records' question waits for the trainee, however long.
        if (box.text() == QLatin1String(frmRecords::clearQuestion) && !box.isVisible())
            m_broken = "the records' clear question answered itself";
    } else if (what < 90) {
        typeKey();
    } else if (frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow()) {
        // The box is modal: the window system keeps these from the stage.
        mouseOver(*stage, {stage->btnFinish, stage->btnBack, stage->gSoru, stage->gTumSorular});
    } else if (frmRecords *records = m_settings.flow().recordsWindow()) {
        // And from the records.
        mouseOver(*records, {records->btnFinish, records->btnClear, records->gFigures});
    }
}

// ---- keys -----------------------------------------------------------------------------

Key RandomPlay::randomKey()
{
    const int what = pick(100);
    if (what < 35) {
        const int d = pick(10);
        return {Qt::Key(Qt::Key_0 + d), {}, QString::number(d), "digit"};
    }
    if (what < 50) {
        static const Key keypad[]
            = {{Qt::Key_Plus, Qt::KeypadModifier, "+", "kp+"},        {Qt::Key_Minus, Qt::KeypadModifier, "-", "kp-"},
               {Qt::Key_Asterisk, Qt::KeypadModifier, "*", "kp*"},    {Qt::Key_Slash, Qt::KeypadModifier, "/", "kp/"},
               {Qt::Key_Enter, Qt::KeypadModifier, "\r", "kp enter"}, {Qt::Key_5, Qt::KeypadModifier, "5", "kp5"},
               {Qt::Key_0, Qt::KeypadModifier, "0", "kp0"},           {Qt::Key_Period, Qt::KeypadModifier, ".", "kp."}};
        return keypad[pick(int(std::size(keypad)))];
    }
    if (what < 62) {
        static const Key moves[]
            = {{Qt::Key_Left, {}, {}, "left"},    {Qt::Key_Right, {}, {}, "right"}, {Qt::Key_Up, {}, {}, "up"},
               {Qt::Key_Down, {}, {}, "down"},    {Qt::Key_Home, {}, {}, "home"},   {Qt::Key_End, {}, {}, "end"},
               {Qt::Key_Delete, {}, {}, "delete"}};
        return moves[pick(int(std::size(moves)))];
    }
    if (what < 72)
        return {Qt::Key_Backspace, {}, "\b", "backspace"};
    if (what < 80)
        return {Qt::Key_Return, {}, "\r", "enter"};
    if (what < 84)
        return pick(2) ? Key{Qt::Key_Tab, {}, "\t", "tab"} : Key{Qt::Key_Backtab, Qt::ShiftModifier, {}, "shift+tab"};
    if (what < 88)
        return {Qt::Key_Escape, {}, QString(QChar(27)), "escape"};
    if (what < 90)
        return {Qt::Key_Space, {}, " ", "space"};
    if (what < 96) {
        const int l = pick(26);
        return {Qt::Key(Qt::Key_A + l), {}, QString(QChar('a' + l)), "letter"};
    }
    if (what < 98) {
        static const Key others[] = {{Qt::Key_Period, {}, ".", "."},
                                     {Qt::Key_Plus, Qt::ShiftModifier, "+", "main +"},
                                     {Qt::Key_Minus, {}, "-", "main -"},
                                     {Qt::Key_3, Qt::ShiftModifier, "#", "#"},
                                     {Qt::Key_A, Qt::ControlModifier, QString(QChar(1)), "ctrl+a"}};
        return others[pick(int(std::size(others)))];
    }
    // The records' and practice's shortcuts, wherever the keyboard is: on a
    // stage, the results, the records, practice or a box they do nothing.
    return pick(2) ? ctrlR : ctrlP;
}

// Where the keyboard goes: the focus widget of the active window (the box's
// own while one is open).
QWidget *RandomPlay::keyTarget() const
{
    QWidget *target = QApplication::focusWidget();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && (!target || target->window() != modal))
        target = modal->focusWidget() ? modal->focusWidget() : modal;
    if (!target)
        target = QApplication::activeWindow();
    return target;
}

void RandomPlay::typeKey()
{
    pressKey(randomKey());
}

void RandomPlay::pressKey(const Key &k)
{
    QPointer<QWidget> target = keyTarget();
    if (!target) {
        note(QString("key %1 %2: nowhere to go").arg(k.name, k.text));
        return;
    }
    if (frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow(); stage && target == stage->gSoru)
        ++m_keysToGrid;
    // Now and then held down: repeated presses, then one release.
    const int repeats = chance(0.08) ? 2 + pick(7) : 0;
    note(QString("key %1 '%2' to %3%4")
             .arg(k.name, !k.text.isEmpty() && k.text.at(0).isPrint() ? k.text : QString(), target->objectName())
             .arg(repeats ? QString(" held, %1 repeats").arg(repeats) : QString()));
    QTest::simulateEvent(target, true, k.key, k.modifiers, k.text, false);
    for (int i = 0; i < repeats && target; ++i)
        QTest::simulateEvent(target, true, k.key, k.modifiers, k.text, true);
    if (target)
        QTest::simulateEvent(target, false, k.key, k.modifiers, k.text, false);
    // START holds the settings window's keyboard: Space, Return or Enter to
    // it presses it, and that press writes settings.xml as a click does.
    if (target == m_settings.btnStart && (k.key == Qt::Key_Space || k.key == Qt::Key_Return || k.key == Qt::Key_Enter))
        m_settingsBytes = settingsOnDisk();
}

// ---- the mouse ------------------------------------------------------------------------

void RandomPlay::mouseOver(QWidget &window, const QList<QWidget *> &targets, const QList<Area> &areas)
{
    // A point on one of the window's controls or drawn regions, or anywhere
    // over it.
    QPoint at;
    QString where;
    const int count = int(targets.size() + areas.size());
    if (count > 0 && chance(0.6)) {
        const int which = pick(count);
        const Area area = which < targets.size()
            ? Area{targets[which]->objectName(),
                   QRect(targets[which]->mapTo(&window, QPoint(0, 0)), targets[which]->size())}
            : areas[which - targets.size()];
        at = area.rect.topLeft() + QPoint(pick(std::max(1, area.rect.width())), pick(std::max(1, area.rect.height())));
        where = area.name;
    } else {
        at = QPoint(pick(window.width()), pick(window.height()));
        where = "window";
    }
    const Qt::MouseButton buttons[]
        = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::MouseButton button = buttons[pick(5)];
    QPointer<QWidget> w = &window;
    const int what = pick(100);
    const QString place = QString("%1 (%2, %3) of %4").arg(where).arg(at.x()).arg(at.y()).arg(window.objectName());
    const QString buttonName = button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
    if (what < 35) {
        note("move to " + place);
        QTest::mouseMove(w, at);
    } else if (what < 55) {
        note(buttonName + " press on " + place);
        m_held |= button;
        QTest::mousePress(w, button, {}, at);
    } else if (what < 70) {
        // Releases the button held, if any; else a stray release.
        const Qt::MouseButton held = m_held & Qt::LeftButton ? Qt::LeftButton
            : m_held & Qt::RightButton                       ? Qt::RightButton
            : m_held & Qt::MiddleButton                      ? Qt::MiddleButton
                                                             : button;
        note("release on " + place);
        m_held &= ~held;
        QTest::mouseRelease(w, held, {}, at);
    } else {
        note(buttonName + " click on " + place);
        QTest::mouseMove(w, at);
        if (w)
            QTest::mouseClick(w, button, {}, at);
    }
}

void RandomPlay::requestClose(QWidget &window)
{
    note("close request to " + window.objectName());
    // As the window manager asks it (Alt+F4): to the native window, which
    // hands the widget a close event from the window system.
    QCloseEvent event;
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

// ---- the invariants ---------------------------------------------------------------------

QString RandomPlay::check() const
{
    if (!m_broken.isEmpty())
        return m_broken;
    // settings.xml as the last competition START wrote it.
    if (settingsOnDisk() != m_settingsBytes)
        return "settings.xml changed but by START";
    // At most one stage or results window (a practice stage's or its results
    // too), the settings window's.
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((w->objectName().startsWith("frmMentalMultiplication_") || w->objectName() == "frmPracticeResults")
            && w->isVisible())
            shown << w;
    if (shown.size() > 1)
        return QString("%1 stage or results windows are shown").arg(shown.size());
    frmMentalMultiplication_Main *stage = m_settings.flow().stageWindow();
    frmMentalMultiplication_Fin *results = m_settings.flow().resultsWindow();
    frmPracticeResults *practiceResults = m_settings.flow().practiceResultsWindow();
    if (results && results != m_lastResults) {
        m_lastResults = results;
        ++m_resultsShown;
    }
    if (practiceResults && practiceResults != m_lastPracticeResults) {
        m_lastPracticeResults = practiceResults;
        ++m_practiceResultsShown;
    }
    if (stage && results && stage->isVisible() && results->isVisible())
        return "a stage window and a results window at once";
    if (!shown.isEmpty()) {
        if (shown.first()->parentWidget() != &m_settings)
            return shown.first()->objectName() + " does not belong to the settings window";
        if (shown.first() != stage && shown.first() != results && shown.first() != practiceResults)
            return shown.first()->objectName() + " is shown but is not the settings window's current one";
    }

    // stageOpen 1 exactly while a stage or its results are shown; the
    // settings window in the settings look with nothing over it, the
    // competition background behind a stage, its results or the records.
    const int open = shown.isEmpty() ? 0 : 1;
    if (m_settings.flow().stageOpen() != open)
        return QString("stageOpen is %1 with %2 stage or results window shown")
            .arg(m_settings.flow().stageOpen())
            .arg(shown.size());
    const frmRecords *records = m_settings.flow().recordsWindow();
    const frmPractice *practice = m_settings.flow().practiceWindow();
    const bool competition = open == 1 || (records && records->isVisible()) || (practice && practice->isVisible());
    if (!competition && !showsSettingsLook(m_settings))
        return "nothing over the settings window, but it is not in the settings look";
    if (competition && !showsCompetitionLook(m_settings))
        return "a stage, results, records or practice shown, but the settings window is not the competition "
               "background";
    // The ways to the records and to practice only on the settings screen.
    for (const QLabel *link : {m_settings.lbRecords, m_settings.lbPractice})
        if (link->isVisible() == competition)
            return QString("the %1 link is %2 with stageOpen %3")
                .arg(link->text(), link->isVisible() ? "shown" : "hidden")
                .arg(m_settings.flow().stageOpen());
    if (const QString records = checkRecords(shown); !records.isEmpty())
        return records;
    if (const QString practicing = checkPractice(shown); !practicing.isEmpty())
        return practicing;

    if (stage && stage->isVisible() && !stage->session().firstActivation())
        return checkStage(*stage);
    return {};
}

QString RandomPlay::checkRecords(const QList<QWidget *> &stageOrResults) const
{
    // At most one records window, the settings window's, and never over a
    // stage or its results; the settings screen (stageOpen 0) under it.
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmRecords" && w->isVisible())
            shown << w;
    if (shown.size() > 1)
        return QString("%1 records windows are shown").arg(shown.size());
    frmRecords *records = m_settings.flow().recordsWindow();
    if (records && records != m_lastRecords) {
        m_lastRecords = records;
        ++m_recordsOpened;
    }
    if (!shown.isEmpty()) {
        if (shown.first() != records || shown.first()->parentWidget() != &m_settings)
            return "a records window is shown that is not the settings window's";
        if (!stageOrResults.isEmpty())
            return "the records are shown together with " + stageOrResults.first()->objectName();
        if (m_settings.flow().stageOpen() != 0)
            return QString("the records are shown with stageOpen %1").arg(m_settings.flow().stageOpen());
    }

    // Once the event that asked the clear question is over: Yes has emptied
    // the history and the records show it so; No has kept what they showed.
    if (m_clearAnswer != 0 && !m_busy) {
        const int answer = std::exchange(m_clearAnswer, 0);
        if (!records || !records->isVisible())
            return "the records' clear question was answered, but the records are gone";
        const int expected = answer == modMsgBox::idYes ? 0 : m_shownBeforeClear;
        const QString figure = records->gFigures->text(records::FiguresTable::StagesPlayed, 1);
        if (records->summary().stagesPlayed != expected || figure != QString::number(expected))
            return QString("the records' clear answered %1: the records show %2 stages (\"%3\"), not %4")
                .arg(answer == modMsgBox::idYes ? "Yes" : "No")
                .arg(records->summary().stagesPlayed)
                .arg(figure)
                .arg(expected);
        if (answer == modMsgBox::idYes) {
            records::HistoryKeeper &history = m_settings.flow().history();
            for (int digitCount = 3; digitCount <= 10; ++digitCount)
                for (int format : {1, 2})
                    if (const int left = history.summary(digitCount, format).stagesPlayed; left != 0)
                        return QString("the records' clear answered Yes, but the history still holds %1 stages of "
                                       "N = %2, format %3")
                            .arg(left)
                            .arg(digitCount)
                            .arg(format);
        }
    }
    return {};
}

QString RandomPlay::checkPractice(const QList<QWidget *> &stageOrResults) const
{
    // At most one practice window, the settings window's, never with a
    // stage, results or the records, and stageOpen 0 under it.
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmPractice" && w->isVisible())
            shown << w;
    if (shown.size() > 1)
        return QString("%1 practice windows are shown").arg(shown.size());
    if (shown.isEmpty())
        return {};
    if (shown.first() != m_settings.flow().practiceWindow() || shown.first()->parentWidget() != &m_settings)
        return "a practice window is shown that is not the settings window's";
    if (!stageOrResults.isEmpty())
        return "practice is shown together with " + stageOrResults.first()->objectName();
    const frmRecords *records = m_settings.flow().recordsWindow();
    if (records && records->isVisible())
        return "practice is shown together with the records";
    if (m_settings.flow().stageOpen() != 0)
        return QString("practice is shown with stageOpen %1").arg(m_settings.flow().stageOpen());
    return {};
}

QString RandomPlay::checkStage(const frmMentalMultiplication_Main &stage) const
{
    const platform::GridControl &grid = *stage.gSoru;
    const stage::AnswerGridGeometry &a = stage.answerGeometry();
    const int q = stage.session().currentQuestion();
    if (q < 1 || q > stage.session().questionCount())
        return QString("currentQuestion is %1").arg(q);

    // The cursor on an answer cell.
    if (!a.isAnswerCell(grid.currentRow(), grid.currentCol()))
        return QString("the cursor is on (%1, %2), not an answer cell").arg(grid.currentRow()).arg(grid.currentCol());

    // Nothing but digits in the answer cells; read as storeAnswer reads
    // them: a digit, or a space for an empty cell.
    QString cells;
    for (int col = a.firstAnswerColumn(); col <= a.lastAnswerColumn(); ++col) {
        const QString t = grid.text(a.answerRow(), col);
        if (!(t.isEmpty() || (t.size() == 1 && isDigit(t.at(0)))))
            return QString("answer cell %1 holds \"%2\"").arg(col).arg(t);
        cells += t.isEmpty() ? QString(" ") : t;
    }
    auto cevap = [&stage](int question) {
        return QString::fromStdString(stage.session()
                                          .stageQuestionsElement()
                                          .selectChild(stage::questionElementName(question))
                                          .attribute("cevap"));
    };
    if (cevap(q) != cells.trimmed())
        return QString("question %1: cevap \"%2\", the answer cells read \"%3\"").arg(q).arg(cevap(q), cells);

    // The list shows each question's answer in its two answer cells: as the
    // cells read when it was stored (2N digits or spaces), or nothing before
    // the first keystroke; with the spaces at its ends removed it is cevap.
    // It shows ten questions at a time, the current one's among them.
    const platform::GridControl &list = *stage.gTumSorular;
    const int width = a.lastAnswerColumn() - a.firstAnswerColumn() + 1;
    if (!stage.blockOfQuestion(q))
        return QString("question %1 is current, but the list does not show it").arg(q);
    for (int block = 1; block <= stage.listGeometry().blocks(); ++block) {
        const int question = stage.questionInBlock(block);
        if (question == 0)
            continue;
        const platform::CellRange r = stage.listGeometry().answerCells(block);
        const QString shown = list.text(r.row1, r.col1);
        if (list.text(r.row2, r.col2) != shown)
            return QString("question %1: the list's two answer cells differ").arg(question);
        if (!shown.isEmpty() && shown.size() != width)
            return QString("question %1: the list shows \"%2\"").arg(question).arg(shown);
        if (shown.trimmed() != cevap(question))
            return QString("question %1: the list shows \"%2\", cevap is \"%3\"")
                .arg(question)
                .arg(shown, cevap(question));
        if (question == q && !shown.isEmpty() && shown.trimmed() != cells.trimmed())
            return QString("question %1: the list shows \"%2\", the cells read \"%3\"").arg(question).arg(shown, cells);
    }

    // Exactly one block in the current colours: the current question's. In
    // practice a question left with an answer shows its verdict instead.
    for (int block = 1; block <= stage.listGeometry().blocks(); ++block) {
        const int question = stage.questionInBlock(block);
        if (question == 0)
            continue;
        const platform::CellRange area = stage.listGeometry().blockArea(block);
        const platform::CellRange answer = stage.listGeometry().answerCells(block);
        const bool current = question == q;
        const QColor back = colour(current ? stage::colours::currentBlockBack : stage::colours::blockBack);
        using Verdict = stage::StageSession::Verdict;
        const Verdict verdict = current ? Verdict::None : stage.session().verdict(question);
        const QColor answerBack
            = colour(current                         ? stage::colours::currentListAnswerBack
                         : verdict == Verdict::Right ? frmMentalMultiplication_Main::rightVerdictBack
                         : verdict == Verdict::Wrong ? frmMentalMultiplication_Main::wrongVerdictBack
                                                     : stage::colours::listAnswerBack);
        if (list.cellBackground(area.row1, area.col1) != back || list.cellBackground(area.row2, area.col2) != back
            || list.cellBackground(answer.row1, answer.col1) != answerBack
            || list.cellBackground(answer.row2, answer.col2) != answerBack)
            return QString("block %1 is %2 in the current colours (current question %3)")
                .arg(question)
                .arg(current ? "not" : "")
                .arg(q);
    }
    return {};
}

// ---- the test -----------------------------------------------------------------------------

class TestRandomPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void randomPlay_data();
    void randomPlay();
};

void TestRandomPlay::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestRandomPlay::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestRandomPlay::randomPlay_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    const int events = qEnvironmentVariableIsSet("KALVORET_RANDOM_EVENTS")
        ? qEnvironmentVariableIntValue("KALVORET_RANDOM_EVENTS")
        : offscreen ? 1000
                    : 250;
    QList<quint32> seeds;
    if (qEnvironmentVariableIsSet("KALVORET_RANDOM_SEED"))
        seeds << quint32(qEnvironmentVariable("KALVORET_RANDOM_SEED").toULong());
    else if (offscreen)
        seeds << 1 << 2 << 3 << 4;
    else
        seeds << 1 << 2;
    for (quint32 seed : seeds)
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << events;
}

// Guards what must hold whatever the user does, in any order: the cursor on
// an answer cell, cevap and the list in step with the answer cells, digits
// only in them, one current block, one stage or results window at most and
// the settings window's, and the settings window's look following stageOpen;
// the records opening from the settings screen only, one at most, never with
// a stage or its results, showing an empty history once cleared, and every
// stage that reached its results since then stored once.
void TestRandomPlay::randomPlay()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    FakeMonotonicClock clock(10'000);
    auto settings = std::make_unique<frmMain>(path, QGuiApplication::primaryScreen());
    auto engine = std::make_shared<std::mt19937>(seed ^ 0x9E3779B9u);
    settings->flow().setStageSeams(clock,
                                   [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); });
    const std::filesystem::path historyPath = std::filesystem::path(dir.path().toStdString()) / "history.sqlite3";
    settings->flow().setHistoryPath(historyPath);
    QVERIFY(settings->load());
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings.get()));

    RandomPlay play(seed, events, *settings, clock, path);
    // Each event takes well under a second even under the sanitizers.
    defaultHandler = qInstallMessageHandler(quietPlatform);
    const bool done = play.run(60'000 + 100 * events);
    qInstallMessageHandler(defaultHandler);
    QVERIFY2(done, qPrintable(QString("seed %1: the play did not end").arg(seed)));
    qInfo("seed %u: %d events (%s), %d stages started, %d confirmations, %d keys to the answer grid, "
          "%d records opened, %d cleared, %d practice results",
          seed, play.eventsRun(), qPrintable(play.eventsByScreen()), play.stagesStarted(), play.boxesOpened(),
          play.keysToAnswerGrid(), play.recordsOpened(), play.clears(), play.practiceResultsShown());
    if (!play.failure().isEmpty())
        QFAIL(qPrintable(play.failure()));
    settings.reset();

    // Every stage that reached its results since the last clear is in the
    // history, once, and every practice stage that reached its results, as
    // practice.
    int stored = 0;
    int practiced = 0;
    records::HistoryDatabase history(historyPath);
    for (int digitCount = 3; digitCount <= 10; ++digitCount)
        for (int format : {1, 2})
            stored += history.summary(digitCount, format).stagesPlayed;
    for (const records::TypeRecord &type : history.typeRecords())
        if (type.practice)
            practiced += history.summary(type.type()).stagesPlayed;
    QCOMPARE(stored, play.resultsShown());
    QCOMPARE(practiced, play.practiceResultsShown());
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
