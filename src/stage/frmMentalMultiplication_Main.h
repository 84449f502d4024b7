#pragma once

#include "platform/DrawnLabel.h"
#include "platform/MonotonicClock.h"
#include "platform/Surface.h"
#include "platform/XmlDocument.h"
#include "skin/DrawnButton.h"
#include "skin/modMsgBox.h"
#include "stage/AnswerEntry.h"
#include "stage/StageGrids.h"
#include "stage/StageRecord.h"
#include "stage/StageSession.h"

#include <QPixmap>
#include <QTimer>

#include <cstdint>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class GridControl;
class PictureBox;
}  // namespace platform

// The competition stage's window: the question list, the answer grid in its
// panel, the working aids, the concentration countdown and the stage clock.
// Made and loaded afresh at every START, over the settings window that owns
// it. The stage itself (current question, answers, clocks, how it ends) is
// its stage::StageSession: the window turns key, mouse and timer events into
// calls on the session and draws what the session says.
//
// Given a practice plan, the same window plays a practice stage: the list and
// the answer grid take the plan's operand sizes, each block of the list has a
// verdict row where a question left with a wrong answer shows its product,
// and a stage of more than ten questions shows them ten at a time, with a
// button for the other ten.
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
    // `plan`, when given, is the stage to play (a practice stage, with a
    // stage record of its questions); else the competition stage of `choices`.
    frmMentalMultiplication_Main(QWidget *owner, const stage::Choices &choices, platform::XmlDocument &stageRecord,
                                 platform::MonotonicClock &clock, stage::RandomDraws draws, int settingsInnerWidth,
                                 std::optional<stage::StagePlan> plan = std::nullopt);
    ~frmMentalMultiplication_Main() override;

    // The stage set-up: settings, digit count, limit, ten new questions,
    // mark and option boxes, both grids. Shows nothing and starts no clock.
    void load();

    // The stage being played; made by load().
    const stage::StageSession &session() const { return *m_session; }

    // Controls, by their names.
    platform::GridControl *gTumSorular = nullptr;
    platform::GridControl *gSoru = nullptr;
    platform::DrawnLabel *picTime = nullptr;
    platform::DrawnLabel *picConcentration = nullptr;
    platform::Surface *pSoruAlt = nullptr;
    // The drawn buttons, each with its hot flag (hot()).
    skin::DrawnButton *btnBack = nullptr;
    skin::DrawnButton *btnFinish = nullptr;
    skin::DrawnButton *btnCancel = nullptr;
    // A practice stage of more than ten questions: shows the other ten.
    skin::DrawnButton *btnPage = nullptr;
    std::vector<platform::PictureBox *> pIsaret;
    std::vector<platform::PictureBox *> pOpt;
    QTimer trmConcentration;
    QTimer trmSure;
    // The confirmation box, whose 1-second tick answers it by itself.
    modMsgBox::MessageBox msgBox;

    // The working aids as the boxes show them.
    const std::vector<bool> &guideMarks() const { return m_marks; }
    const std::vector<bool> &visibleCircles() const { return m_circlesVisible; }
    const std::vector<bool> &filledCircles() const { return m_circlesFilled; }
    const stage::AnswerGridGeometry &answerGeometry() const { return *m_answerGrid; }
    const stage::QuestionListGeometry &listGeometry() const { return *m_list; }
    // The question shown in block `block` (1..10) of the list, 0 for none:
    // the list shows ten questions at a time.
    int questionInBlock(int block) const;
    // The list's block of `question`, nullopt while its ten are not shown.
    std::optional<int> blockOfQuestion(int question) const;

    // A practice verdict's colours (0xRRGGBB): a right answer's cells, a
    // wrong one's, and the product shown under a wrong answer.
    static constexpr std::uint32_t rightVerdictBack = 0xC8F0C8;
    static constexpr std::uint32_t wrongVerdictBack = 0xF8D0D0;
    static constexpr std::uint32_t productText = 0x006000;

    // The two 10 ms ticks; each looks at the clock once.
    void concentrationTick();
    void stageClockTick();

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
    // Fills the list's blocks with the ten questions from `first`; `refresh`
    // shows their answers and verdicts too (an empty list has none).
    void showQuestionsFrom(int first, bool refresh);
    void showOtherTen();
    void showListAnswer(int question);
    void showVerdict(int question);
    void markListQuestion(int question, bool current);
    void loadQuestion(int question);
    // Through the list, which ends the answer grid's edit.
    void switchToQuestion(int question);
    // `question` becomes current when the session takes the switch: the list
    // marks it and the answer grid loads it.
    void showSwitchTo(int question);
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
    void toggleGuideMark(int index);
    void selectDigitPair(int index);
    void showGuideMarks();
    void showDigitCircles();

    // Leaving the stage.
    // The Yes/No question with this stage's request, when the session lets
    // a box open, and what its answer ends.
    void askToLeave(stage::StageSession::Leaving question);
    void confirmGoBack();
    void confirmFinish();
    // Finished or went back: the signal, then unload.
    void endStage(stage::StageSession::Outcome outcome);
    // Stops every timer, closes and destroys the window.
    void unload();

    // Clocks.
    void firstActivationRun();
    void startConcentration(const std::string &text);
    void initialClock();
    void handFocusToAnswerGrid();

    stage::Choices m_choices;
    std::optional<stage::StagePlan> m_plan;
    platform::XmlDocument &m_stageRecord;
    platform::MonotonicClock &m_clock;
    stage::RandomDraws m_draws;
    int m_settingsInnerWidth;
    int m_firstShown = 1;  // the question in the list's first block

    std::unique_ptr<stage::StageSession> m_session;
    std::unique_ptr<stage::QuestionListGeometry> m_list;
    std::unique_ptr<stage::AnswerGridGeometry> m_answerGrid;
    std::vector<bool> m_marks;
    std::vector<bool> m_circlesVisible;
    std::vector<bool> m_circlesFilled;
    QPixmap m_tick;
    QPixmap m_emptyCircle;
    QPixmap m_filledCircle;
    bool m_hiddenWithOwner = false;
    bool m_ownerClosing = false;  // the settings window is ending the program
};
