#include "app/StageFlow.h"

#include "platform/Surface.h"
#include "practice/frmPractice.h"
#include "practice/frmPracticeResults.h"
#include "records/RecordsScreen.h"
#include "records/StoredStage.h"
#include "records/frmRecords.h"
#include "results/Scoring.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/WindowKit.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QGuiApplication>
#include <QWidget>

#include <ctime>

StageFlow::StageFlow(QWidget &settingsWindow, settings::SettingsFile &settings, platform::XmlDocument &stageRecord)
    : m_settingsWindow(settingsWindow), m_settings(settings), m_stageRecord(stageRecord)
{
    // The session manager asks every program to save before the session
    // ends; the X server may go right after, ending the program at once.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &StageFlow::secureHistory);
}

StageFlow::~StageFlow()
{
    // Ended while this is still whole: its threads tell of changes until
    // they are gone.
    m_history.reset();
}

void StageFlow::start(const stage::Choices &screen)
{
    // The settings window can take the keyboard back while results, records
    // or practice stand over it (a window manager's Alt+Tab, a click on its
    // top strip): START there must not open a second window beside them.
    if (QWidget *open = openOverSettings()) {
        bringToFront(open);
        return;
    }
    // A practice stage is not the competition's: START only brings it back,
    // and settings.xml stays as practice found it.
    if (m_practiceStart && m_stageWindow) {
        bringToFront(m_stageWindow);
        return;
    }
    const bool competitionBefore = competitionLook();
    m_stageOpen = 1;
    m_settings.storeSettings(screen, m_stageOpen);
    // A stage already open keeps its questions: it is only put back in place.
    if (!m_stageWindow)
        makeStageWindow(m_settings.choices(), m_stageRecord, std::nullopt);
    // START again while the stage is open (the settings window given the
    // keyboard again) finds the look as it is.
    if (!competitionBefore) {
        // Only the settings window's header is seen above the stage window:
        // the competition background is put on the screen there first, and
        // in the rest of the window once the stage window has painted, so the
        // stage's first frame does not wait behind a whole window's repaint.
        m_stageUnpainted = m_stageWindow.data();
        skin::afterNextPaint(*m_stageWindow, *this, [this] {
            m_stageUnpainted = nullptr;
            m_settingsWindow.update();
        });
        emit lookChanged();
    }
    bringToFront(m_stageWindow);
}

void StageFlow::makeStageWindow(const stage::Choices &choices, platform::XmlDocument &record,
                                std::optional<stage::StagePlan> plan)
{
    m_stageWindow = new frmMentalMultiplication_Main(&m_settingsWindow, choices, record, *m_stageClock, m_stageDraws,
                                                     m_settingsWindow.width(), std::move(plan));
    m_stageWindow->load();
    connect(m_stageWindow, &frmMentalMultiplication_Main::stageFinished, this, &StageFlow::stageEnded);
    connect(m_stageWindow, &frmMentalMultiplication_Main::wentBack, this, &StageFlow::stageDropped);
}

void StageFlow::stageEnded()
{
    if (m_practiceStart) {
        practiceEnded();
        return;
    }
    const stage::StageSession &session = m_stageWindow->session();
    const stage::Choices played = session.choices();
    const stage::QuestionTimes times = session.questionTimes();
    // The stage window unloads itself; the next START makes a new one.
    m_stageWindow = nullptr;
    showResults(played, times);
}

void StageFlow::showResults(const stage::Choices &played, const stage::QuestionTimes &times)
{
    platform::XmlElement stageElement = m_stageRecord.selectChild("Kalvoret").selectChild("MentalMultiplication");
    const results::StageScore score = results::computeScore(stageElement);
    m_resultsWindow
        = new frmMentalMultiplication_Fin(&m_settingsWindow, m_stageRecord, score, m_settingsWindow.width());
    m_resultsWindow->load();
    connect(m_resultsWindow, &frmMentalMultiplication_Fin::left, this, &StageFlow::resultsLeft);
    bringToFront(m_resultsWindow);
    // Stored only once the results are painted, so neither the first use's
    // opening of the file nor another program holding it holds them back. A
    // stage the file cannot take waits in the keeper, never lost.
    history().hold(records::storedStage(stageElement, played, score, times, std::int64_t(std::time(nullptr))));
    historyChanged();
    skin::afterNextPaint(*m_resultsWindow, *this, [this] {
        history().storeWaiting();
        history().checkWholeOnce();
    });
}

void StageFlow::stageDropped()
{
    m_stageWindow = nullptr;
    m_stageOpen = 0;
    // A practice stage left goes back to the practice window.
    if (m_practiceStart) {
        m_practiceStart.reset();
        openPractice(m_practiceScreen);
        return;
    }
    emit lookChanged();
    settingsToFront();
}

void StageFlow::resultsLeft()
{
    // The window closes itself once it has told us.
    m_resultsWindow = nullptr;
    m_stageOpen = 0;
    emit lookChanged();
    m_settingsWindow.activateWindow();
}

void StageFlow::openRecords(int digitCount, int questionFormat)
{
    if (m_stageOpen != 0 || m_stageWindow || resultsOpen())
        return;
    if (practiceOpen()) {
        bringToFront(m_practiceWindow);
        return;
    }
    // Records already closed wait for their destruction (WA_DeleteOnClose)
    // when the way in comes in the same batch of input as their FINISH: new
    // ones open, rather than those shown again and destroyed under the user.
    if (!recordsOpen()) {
        m_recordsWindow = new frmRecords(&m_settingsWindow, history());
        m_recordsWindow->load(digitCount, questionFormat);
        connect(m_recordsWindow, &frmRecords::left, this, &StageFlow::recordsLeft);
    }
    bringToFront(m_recordsWindow);
    emit lookChanged();
}

void StageFlow::recordsLeft()
{
    m_recordsWindow = nullptr;
    emit lookChanged();
    m_settingsWindow.activateWindow();
}

// ---- practice ----------------------------------------------------------------

void StageFlow::openPractice(const stage::Choices &screen)
{
    if (m_stageOpen != 0 || m_stageWindow || resultsOpen())
        return;
    if (recordsOpen()) {
        bringToFront(m_recordsWindow);
        return;
    }
    // A practice window already closed waits for its destruction, as the
    // records do: a new one opens.
    if (!practiceOpen()) {
        m_practiceScreen = screen;
        if (!m_practiceFile)
            m_practiceFile = practice::practiceFilePath(m_settings.filePath());
        m_practiceWindow = new frmPractice(&m_settingsWindow, history());
        m_practiceWindow->load(practice::loadPracticeChoices(*m_practiceFile));
        connect(m_practiceWindow, &frmPractice::started, this, &StageFlow::startPractice);
        connect(m_practiceWindow, &frmPractice::left, this, &StageFlow::practiceLeft);
    }
    bringToFront(m_practiceWindow);
    emit lookChanged();
}

void StageFlow::startPractice(const practice::PracticeChoices &choices)
{
    practice::savePracticeChoices(*m_practiceFile, choices);
    const int step = practice::onTheLadder(history().ladderStep().value_or(practice::firstLadderStep));
    const practice::LadderStep sizes = practice::practiceSizes(choices, step);
    const std::vector<records::Mistake> mistakes = choices.source == practice::Source::Mistakes
        ? history().mistakes(sizes.multiplicandDigits, sizes.multiplierDigits, choices.questionCount)
        : std::vector<records::Mistake>{};
    // The practice window goes: the stage stands where it stood.
    if (m_practiceWindow) {
        m_practiceWindow->close();
        m_practiceWindow = nullptr;
    }
    m_practiceStart = practice::practiceStart(choices, m_practiceScreen, mistakes, step);
    if (!m_practiceStart) {
        openPractice(m_practiceScreen);
        return;
    }
    m_stageOpen = 1;
    stage::buildStageRecordTemplate(m_practiceRecord, m_practiceStart->plan.questionCount);
    makeStageWindow(m_practiceStart->played, m_practiceRecord, m_practiceStart->plan);
    bringToFront(m_stageWindow);
    emit lookChanged();
}

void StageFlow::practiceEnded()
{
    const stage::QuestionTimes times = m_stageWindow->session().questionTimes();
    // The stage window unloads itself.
    m_stageWindow = nullptr;
    const platform::XmlElement stageElement
        = m_practiceRecord.selectChild("Kalvoret").selectChild("MentalMultiplication");
    const records::StageHistory played
        = practice::endedPracticeStage(stageElement, *m_practiceStart, times, std::int64_t(std::time(nullptr)));
    m_practiceStart.reset();
    m_practiceResultsWindow = new frmPracticeResults(&m_settingsWindow, played);
    connect(m_practiceResultsWindow, &frmPracticeResults::left, this, &StageFlow::practiceResultsLeft);
    bringToFront(m_practiceResultsWindow);
    // Stored once the results are painted, as a competition stage is.
    history().hold(played);
    skin::afterNextPaint(*m_practiceResultsWindow, *this, [this] {
        history().storeWaiting();
        history().checkWholeOnce();
    });
}

void StageFlow::practiceResultsLeft()
{
    m_practiceResultsWindow = nullptr;
    m_stageOpen = 0;
    openPractice(m_practiceScreen);
}

void StageFlow::practiceLeft()
{
    m_practiceWindow = nullptr;
    emit lookChanged();
    m_settingsWindow.activateWindow();
}

void StageFlow::setStageOpen(int open)
{
    m_stageOpen = open;
    emit lookChanged();
}

QRegion StageFlow::settingsShown() const
{
    const QRegion all = m_settingsWindow.rect();
    if (!m_stageUnpainted)
        return all;
    const QRect settings = m_settingsWindow.geometry();
    return all - skin::underHeader(settings).translated(-settings.topLeft());
}

bool StageFlow::competitionLook() const
{
    return m_stageOpen != 0 || recordsOpen() || practiceOpen();
}

// Results and records that were left are forgotten at once (resultsLeft,
// recordsLeft); one closed without being left (the program's own close())
// still waits for its destruction (WA_DeleteOnClose) until the event that
// closed it is done: hidden, it no longer counts.
bool StageFlow::resultsOpen() const
{
    return m_resultsWindow && !m_resultsWindow->isHidden();
}

bool StageFlow::recordsOpen() const
{
    return m_recordsWindow && !m_recordsWindow->isHidden();
}

bool StageFlow::practiceOpen() const
{
    return m_practiceWindow && !m_practiceWindow->isHidden();
}

QWidget *StageFlow::openOverSettings() const
{
    if (resultsOpen())
        return m_resultsWindow;
    if (recordsOpen())
        return m_recordsWindow;
    if (practiceOpen())
        return m_practiceWindow;
    if (m_practiceResultsWindow && !m_practiceResultsWindow->isHidden())
        return m_practiceResultsWindow;
    return nullptr;
}

QList<QWidget *> StageFlow::openWindows() const
{
    QList<QWidget *> windows;
    if (recordsOpen())
        windows << m_recordsWindow;
    if (practiceOpen())
        windows << m_practiceWindow;
    if (m_stageWindow)
        windows << m_stageWindow;
    if (resultsOpen())
        windows << m_resultsWindow;
    if (m_practiceResultsWindow && !m_practiceResultsWindow->isHidden())
        windows << m_practiceResultsWindow;
    return windows;
}

void StageFlow::closeAll()
{
    for (QWidget *window :
         QList<QWidget *>{m_recordsWindow, m_practiceWindow, m_stageWindow, m_resultsWindow, m_practiceResultsWindow}) {
        if (window)
            window->close();
    }
    if (m_history)
        m_history->finish();
}

frmMentalMultiplication_Main *StageFlow::stageWindow() const
{
    return m_stageWindow;
}

frmMentalMultiplication_Fin *StageFlow::resultsWindow() const
{
    return m_resultsWindow;
}

frmRecords *StageFlow::recordsWindow() const
{
    return m_recordsWindow;
}

frmPractice *StageFlow::practiceWindow() const
{
    return m_practiceWindow;
}

frmPracticeResults *StageFlow::practiceResultsWindow() const
{
    return m_practiceResultsWindow;
}

void StageFlow::bringToFront(QWidget *window)
{
    skin::placeUnderHeader(*window, m_settingsWindow.geometry());
    if (auto *surface = qobject_cast<platform::Surface *>(window))
        surface->prepareFirstPaint();
    window->show();
    window->raise();
    window->activateWindow();
}

void StageFlow::settingsToFront()
{
    m_settingsWindow.raise();
    m_settingsWindow.activateWindow();
}

void StageFlow::setStageSeams(platform::MonotonicClock &clock, stage::RandomDraws draws)
{
    m_stageClock = &clock;
    m_stageDraws = std::move(draws);
}

records::HistoryKeeper &StageFlow::history()
{
    if (!m_history) {
        if (!m_historyPath)
            m_historyPath = records::historyFilePath();
        m_history = std::make_unique<records::HistoryKeeper>(*m_historyPath);
        m_history->setOnChange(
            [this] { QMetaObject::invokeMethod(this, &StageFlow::historyChanged, Qt::QueuedConnection); });
    }
    return *m_history;
}

void StageFlow::setHistoryPath(std::filesystem::path file)
{
    m_history.reset();
    m_historyPath = std::move(file);
}

void StageFlow::secureHistory()
{
    if (m_history)
        m_history->secure();
}

void StageFlow::historyChanged()
{
    if (!m_history)
        return;
    if (resultsOpen())
        m_resultsWindow->setHistoryNotice(
            skin::text(records::historyNotice(m_history->status(), m_history->filePath())));
    if (recordsOpen())
        m_recordsWindow->historyChanged();
}
