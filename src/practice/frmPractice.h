#pragma once

#include "platform/Surface.h"
#include "practice/PracticeChoices.h"
#include "practice/PracticeScreen.h"
#include "records/HistoryKeeper.h"

#include <array>
#include <string>
#include <vector>

class RecordsList;
namespace skin {
class DrawnButton;
}

// The practice window, in the stage look and where the records window
// stands: six lists to choose the multiplicand's and the multiplier's
// digits, how many questions, the time limit, the entry direction and where
// the questions come from; the mistakes waiting by size; the ladder with the
// trainee's step; a line saying what START plays; START and FINISH. Made by
// the flow while no stage is open, and destroyed when it is left.
//
// The keyboard reaches everything: Tab goes through the lists and the
// buttons, the arrows choose in a list at once, Enter starts (in the
// mistakes list it practises that size; on FINISH it leaves), Escape or a
// close request from the desktop leaves as FINISH does.
class frmPractice : public platform::Surface
{
    Q_OBJECT

public:
    // `owner` is the settings window; `history` gives the mistakes and the
    // ladder, and outlives the window.
    frmPractice(QWidget *owner, records::HistoryKeeper &history);
    ~frmPractice() override;

    // Shows `choices` and reads the mistakes waiting and the ladder's step.
    // Shows nothing.
    void load(const practice::PracticeChoices &choices);

    const practice::PracticeChoices &choices() const { return m_choices; }
    int ladderStep() const { return m_ladderStep; }
    // What START plays now, and whether it is offered.
    const practice::StartLine &startLine() const { return m_startLine; }
    const practice::PracticeScreenLayout &layout() const { return m_layout; }

    // START: started() with the choices, when a stage is offered.
    void start();
    // FINISH: left(), then this window closed and destroyed.
    void returnToSettings();

    // Controls, by their names.
    std::array<RecordsList *, practice::choiceListCount> choiceLists{};
    RecordsList *lstMistakes = nullptr;
    RecordsList *lstLadder = nullptr;
    skin::DrawnButton *btnStart = nullptr;
    skin::DrawnButton *btnFinish = nullptr;

signals:
    // START with these choices; the flow closes the window and plays them.
    void started(const practice::PracticeChoices &choices);
    // FINISH, or a close request from the desktop: the practice is left.
    void left();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void choose(practice::ChoiceList list, int row);
    void practiseMistakesOfRow(int row);
    // The lists' current rows, the line of what START plays and START shown
    // or not, after the choices changed.
    void showChoices();
    void composePracticeScreen();
    void drawTitles();
    void drawStartLine();
    void leavePractice();

    records::HistoryKeeper &m_history;
    practice::PracticeChoices m_choices;
    std::vector<records::MistakeCount> m_mistakes;
    int m_ladderStep = 1;
    practice::StartLine m_startLine;
    std::string m_notice;
    bool m_loaded = false;
    bool m_left = false;
    practice::PracticeScreenLayout m_layout;
};
