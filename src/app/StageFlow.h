#pragma once

#include "app/SettingsFile.h"
#include "platform/MonotonicClock.h"
#include "platform/XmlDocument.h"
#include "practice/PracticeStage.h"
#include "records/HistoryKeeper.h"
#include "stage/QuestionTimes.h"
#include "stage/StageChoices.h"
#include "stage/StageRecord.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>

#include <filesystem>
#include <memory>
#include <optional>

class QWidget;
class frmMentalMultiplication_Main;
class frmMentalMultiplication_Fin;
class frmPractice;
class frmPracticeResults;
class frmRecords;

// The way from the settings screen through a stage to its results, to the
// records, and through practice: owns the stage, results, records, practice
// and practice results windows while they are open, the training history,
// and stageOpen. The settings window asks for START, the records and the
// practice, and redraws itself when lookChanged() says so; the other windows
// only tell that they were left. At most one of them stands over the
// settings window at a time.
//
// Practice goes from the practice window through a practice stage (the
// stage window with a practice plan) and its results back to the practice
// window; leaving that returns to the settings screen. Its choices are kept
// in practice.xml, never in settings.xml.
class StageFlow : public QObject
{
    Q_OBJECT

public:
    // `settingsWindow` owns the windows opened here (they stand over it, 25
    // pixels below its top); `settings` and `stageRecord` live as long as it.
    StageFlow(QWidget &settingsWindow, settings::SettingsFile &settings, platform::XmlDocument &stageRecord);
    ~StageFlow() override;

    // START with the screen's values. Behind open results or records, those
    // come back to the front and nothing starts. Else stageOpen 1, the values
    // stored and saved, and the stage window, made and loaded unless one is
    // open (an open stage keeps its questions), put in place and shown.
    void start(const stage::Choices &screen);

    // The records of question type `digitCount` in `questionFormat`, while no
    // stage and no results are open; the open records come to the front.
    void openRecords(int digitCount, int questionFormat);

    // The practice window, while no stage and no results are open (another
    // window open over the settings window comes to the front instead).
    // `screen` gives the settings screen's question format, clock and
    // concentration time for its stages.
    void openPractice(const stage::Choices &screen);
    // Where the practice choices are kept; beside settings.xml unless set.
    void setPracticeFile(std::filesystem::path file) { m_practiceFile = std::move(file); }

    // A stage ended with its time used written in the stage record: it is
    // scored once, its results shown in its place, and it goes into the
    // history as the results judged it once they are painted.
    void showResults(const stage::Choices &played, const stage::QuestionTimes &times);

    // 1 from START until the stage or its results are left, else 0.
    int stageOpen() const { return m_stageOpen; }
    // For tests that open a window as if a stage were running.
    void setStageOpen(int open);
    // The settings window shows the competition background behind a stage,
    // its results and the records, else the settings screen.
    bool competitionLook() const;
    // The part of the settings window seen now: all of it, or only its header
    // while a stage window put over it at START has not painted yet (the
    // rest of the settings window is repainted once it has).
    QRegion settingsShown() const;

    // The windows open over the settings window, back to front (the records,
    // or the stage or results window), not those already left.
    QList<QWidget *> openWindows() const;
    // Closes every open window without asking: the program is ending. The
    // stages still waiting are stored now, or kept in the spare file.
    void closeAll();

    frmMentalMultiplication_Main *stageWindow() const;
    frmMentalMultiplication_Fin *resultsWindow() const;
    frmRecords *recordsWindow() const;
    frmPractice *practiceWindow() const;
    frmPracticeResults *practiceResultsWindow() const;

    // The time reading and the random draws every stage of this run gets.
    void setStageSeams(platform::MonotonicClock &clock, stage::RandomDraws draws);
    // The training history, opened at its first use (never at start-up,
    // which must not wait for it).
    records::HistoryKeeper &history();
    // Where the history is kept; records::historyFilePath() unless set
    // before the first use.
    void setHistoryPath(std::filesystem::path file);
    // The desktop session is ending: the stages waiting are stored, or kept
    // in the spare file, now.
    void secureHistory();

signals:
    // The settings window's look (competitionLook) may have changed.
    void lookChanged();

private:
    // A new stage window, loaded: the competition stage of `choices`, or the stage `plan`
    // gives (a practice stage), its questions in `record`.
    void makeStageWindow(const stage::Choices &choices, platform::XmlDocument &record,
                         std::optional<stage::StagePlan> plan);
    // The stage window ended its stage (finished or by the limit), or dropped it
    // (BACK or CANCEL confirmed).
    void stageEnded();
    void stageDropped();
    void resultsLeft();
    void recordsLeft();
    // Practice: START in the practice window, the practice stage ended, its
    // results left, the practice window left.
    void startPractice(const practice::PracticeChoices &choices);
    void practiceEnded();
    void practiceResultsLeft();
    void practiceLeft();
    // The window open over the settings window that is not a stage; null
    // when none is.
    QWidget *openOverSettings() const;
    // The history's status changed (on its own thread; this runs on ours):
    // the open results and records say so.
    void historyChanged();
    // Puts `window` over the settings window and gives it the keyboard.
    void bringToFront(QWidget *window);
    void settingsToFront();
    bool resultsOpen() const;
    bool recordsOpen() const;
    bool practiceOpen() const;

    QWidget &m_settingsWindow;
    settings::SettingsFile &m_settings;
    platform::XmlDocument &m_stageRecord;
    int m_stageOpen = 0;
    platform::SteadyClock m_steadyClock;
    platform::MonotonicClock *m_stageClock = &m_steadyClock;
    stage::RandomDraws m_stageDraws = stage::newStageDraws();
    QPointer<frmMentalMultiplication_Main> m_stageWindow;
    QPointer<QWidget> m_stageUnpainted;  // the stage window START showed, until it has painted
    QPointer<frmMentalMultiplication_Fin> m_resultsWindow;
    QPointer<frmRecords> m_recordsWindow;
    QPointer<frmPractice> m_practiceWindow;
    QPointer<frmPracticeResults> m_practiceResultsWindow;
    // The practice stage being played (its plan and how it was chosen) and
    // its own stage record; the settings screen's values practice plays with.
    std::optional<practice::PracticeStart> m_practiceStart;
    platform::XmlDocument m_practiceRecord;
    stage::Choices m_practiceScreen;
    std::optional<std::filesystem::path> m_practiceFile;
    std::optional<std::filesystem::path> m_historyPath;
    std::unique_ptr<records::HistoryKeeper> m_history;
};
