#include "app/StageFlow.h"

#include "records/StoredStage.h"
#include "records/frmRecords.h"
#include "results/Scoring.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/WindowKit.h"
#include "stage/frmMentalMultiplication_Main.h"

#include <QWidget>

#include <ctime>

StageFlow::StageFlow(QWidget &settingsWindow, settings::SettingsFile &settings, platform::XmlDocument &stageRecord)
    : m_settingsWindow(settingsWindow), m_settings(settings), m_stageRecord(stageRecord)
{}

StageFlow::~StageFlow() = default;

void StageFlow::start(const stage::Choices &screen)
{
    // The settings window can take the keyboard back while results or records
    // stand over it (a window manager's Alt+Tab, a click on its top strip):
    // START there must not open a second window beside them.
    if (resultsOpen()) {
        bringToFront(m_resultsWindow);
        return;
    }
    if (recordsOpen()) {
        bringToFront(m_recordsWindow);
        return;
    }
    m_stageOpen = 1;
    m_settings.storeSettings(screen, m_stageOpen);
    // A stage already open keeps its questions: it is only put back in place.
    if (!m_stageWindow) {
        m_stageWindow = new frmMentalMultiplication_Main(&m_settingsWindow, m_settings.choices(), m_stageRecord,
                                                         *m_stageClock, m_stageDraws, m_settingsWindow.width());
        m_stageWindow->load();
        connect(m_stageWindow, &frmMentalMultiplication_Main::stageFinished, this, &StageFlow::stageEnded);
        connect(m_stageWindow, &frmMentalMultiplication_Main::wentBack, this, &StageFlow::stageDropped);
    }
    bringToFront(m_stageWindow);
    emit lookChanged();
}

void StageFlow::stageEnded()
{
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
    skin::afterNextPaint(*m_resultsWindow, *this, [this] {
        history().storeWaiting();
        history().checkWholeOnce();
    });
}

void StageFlow::stageDropped()
{
    m_stageWindow = nullptr;
    m_stageOpen = 0;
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

void StageFlow::setStageOpen(int open)
{
    m_stageOpen = open;
    emit lookChanged();
}

bool StageFlow::competitionLook() const
{
    return m_stageOpen != 0 || recordsOpen();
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

QList<QWidget *> StageFlow::openWindows() const
{
    QList<QWidget *> windows;
    if (recordsOpen())
        windows << m_recordsWindow;
    if (m_stageWindow)
        windows << m_stageWindow;
    if (resultsOpen())
        windows << m_resultsWindow;
    return windows;
}

void StageFlow::closeAll()
{
    for (QWidget *window : QList<QWidget *>{m_recordsWindow, m_stageWindow, m_resultsWindow}) {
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

void StageFlow::bringToFront(QWidget *window)
{
    skin::placeUnderHeader(*window, m_settingsWindow.geometry());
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
    }
    return *m_history;
}

void StageFlow::setHistoryPath(std::filesystem::path file)
{
    m_history.reset();
    m_historyPath = std::move(file);
}
