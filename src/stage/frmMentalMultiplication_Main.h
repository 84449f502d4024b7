#pragma once

#include "platform/MonotonicClock.h"
#include "platform/Surface.h"
#include "platform/XmlDocument.h"
#include "skin/DrawnButton.h"
#include "stage/AnswerEntry.h"
#include "stage/QuestionTimes.h"
#include "stage/StageChoices.h"
#include "stage/StageClocks.h"
#include "stage/StageGrids.h"
#include "stage/StageRecord.h"

#include <QColor>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class GridControl;
class PictureBox;
}  // namespace platform

// The competition stage: the question list, the answer grid in its panel,
// the working aids, the concentration countdown and the stage clock. Made
// and loaded afresh at every START, over the settings window that owns it.
//
// Every key of the stage goes to the answer grid: it is the only child that
// takes the focus, and the window hands the focus to it whenever it becomes
// active.
//
// Leaving the stage: FINISH (or Enter with every question answered) and
// BACK or CANCEL ask a Yes/No question (modMsgBox) that answers No by itself
// after 5 seconds, or after the whole seconds left when fewer are left. The
// clocks go on behind the box. Finishing, or the time limit, writes the time
// used into the stage record, raises stageFinished() and unloads the
// window; going back raises wentBack() and unloads it. Unloading destroys
// the window (deleteLater) with everything it owns. A close request from the
// desktop asks the BACK question.
class frmMentalMultiplication_Main : public platform::Surface
{
    Q_OBJECT

public:
    // `owner` is the settings window (the stage stays above it); `choices`
    // the settings just stored; `settingsInnerWidth` the settings window's
    // width, which decides the narrow answer grid of format 2.
    frmMentalMultiplication_Main(QWidget *owner, const stage::Choices &choices, platform::XmlDocument &stageRecord,
                                 platform::MonotonicClock &clock, stage::RandomDraws draws, int settingsInnerWidth);
    ~frmMentalMultiplication_Main() override;

    // The stage set-up: settings, digit count, limit, ten new questions,
    // mark and option boxes, both grids. Shows nothing and starts no clock.
    void load();

    // The choices the stage is played with.
    const stage::Choices &choices() const { return m_choices; }

    // Set-up values, by their names.
    bool firstActivation = true;
    bool rightToLeftEntry = true;
    int questionTypeIndex = 0;
    int questionFormat = 1;
    bool timerEnabled = true;
    int concentrationSeconds = 0;
    int digitCount = 0;
    int questionsPerBand = 0;
    int stageTimeLimit = 0;
    bool showRemainingTime() const { return m_clocks && m_clocks->showRemainingTime(); }
    platform::XmlElement stageQuestionsElement;
    QColor blockBackColour;
    QColor currentBlockBackColour;
    int questionListWidth = 0;
    int answerGridWidth = 0;
    int answerGridHeight = 0;
    int currentQuestion = 0;

    // Controls, by their names.
    platform::GridControl *gTumSorular = nullptr;
    platform::GridControl *gSoru = nullptr;
    platform::Surface *picTime = nullptr;
    platform::Surface *picConcentration = nullptr;
    platform::Surface *pSoruAlt = nullptr;
    // The drawn buttons, each with its hot flag (hot()).
    skin::DrawnButton *btnBack = nullptr;
    skin::DrawnButton *btnFinish = nullptr;
    skin::DrawnButton *btnCancel = nullptr;
    std::vector<platform::PictureBox *> pIsaret;
    std::vector<platform::PictureBox *> pOpt;
    QTimer trmConcentration;
    QTimer trmSure;
    // The confirmation's tick while a box is open (armed by modMsgBox).
    QTimer *trmMsgBox = nullptr;

    // The working aids as the boxes show them.
    const std::vector<bool> &guideMarks() const { return m_marks; }
    const std::vector<bool> &visibleCircles() const { return m_circlesVisible; }
    const std::vector<bool> &filledCircles() const { return m_circlesFilled; }
    const stage::StageClocks &clocks() const { return *m_clocks; }
    // How long each question took, read from the stage clock's own readings.
    const stage::QuestionTimes &questionTimes() const { return *m_times; }
    const stage::AnswerGridGeometry &answerGeometry() const { return *m_answerGrid; }
    const stage::QuestionListGeometry &listGeometry() const { return *m_list; }

    // The two 10 ms ticks; each looks at the clock once.
    void concentrationTick();
    void stageClockTick();
    // The confirmation's 1-second tick: the automatic answer.
    void trmMsgBoxTick();

signals:
    // The stage is over (FINISH or Enter confirmed, or the time limit):
    // used_time is in the stage record; the window unloads itself next.
    void stageFinished();
    // BACK or CANCEL confirmed: the stage is dropped; the window unloads
    // itself next.
    void wentBack();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void buildQuestionList();
    void buildAnswerGrid(int settingsInnerWidth);

    void layoutStageScreen();
    void layoutAnswerPanel();

    // Question navigator.
    void markListQuestion(bool leaving);
    void loadQuestion();
    void switchToQuestion(int question);
    // The list's cell under the pointer; nullopt off its cells.
    std::optional<stage::CellAddress> listCellUnderPointer() const;
    void listMousePressed();
    void listMouseMoved();

    // Answer entry.
    void beforeEditorOpen(int row, int col, bool &cancel);
    void beforeCursorMove(int newRow, int newCol, bool &cancel);
    void cursorMoved(int newCol);
    void characterTyped(int col, int &code);
    void keyPressed(int col, int keyCode);
    void storeAnswer();
    bool allQuestionsAnswered() const;
    void toggleGuideMark(int index);
    void selectDigitPair(int index);
    void showGuideMarks();
    void showDigitCircles();

    // Leaving the stage.
    // The Yes/No question with this stage's request; 6 for Yes.
    int askToLeave(const char *question);
    void confirmGoBack();
    void confirmFinish();
    void finishStage();
    // Stops every timer, closes and destroys the window.
    void unload();

    // Clocks.
    void firstActivationRun();
    void startConcentration();
    void initialClock();
    void handFocusToAnswerGrid();

    stage::Choices m_choices;
    platform::XmlDocument &m_stageRecord;
    platform::MonotonicClock &m_clock;
    stage::RandomDraws m_draws;
    int m_settingsInnerWidth;

    std::unique_ptr<stage::QuestionListGeometry> m_list;
    std::unique_ptr<stage::AnswerGridGeometry> m_answerGrid;
    std::unique_ptr<stage::StageClocks> m_clocks;
    std::unique_ptr<stage::QuestionTimes> m_times;
    std::vector<bool> m_marks;
    std::vector<bool> m_circlesVisible;
    std::vector<bool> m_circlesFilled;
    QPixmap m_tick;
    QPixmap m_emptyCircle;
    QPixmap m_filledCircle;
    bool m_hiddenWithOwner = false;
    bool m_unloading = false;  // the stage is over: nothing more may end it
    bool m_asking = false;  // a confirmation box is open
    bool m_ownerClosing = false;  // the settings window is ending the program
};
