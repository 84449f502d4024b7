#pragma once

#include "platform/Surface.h"
#include "practice/PracticeStage.h"
#include "records/History.h"

#include <QRect>

class RecordsList;
namespace platform {
class ReadingArea;
}
namespace skin {
class DrawnButton;
}

// A practice stage's results, in the stage look where the stage stood: the
// right answers, the time used, on the ladder the step before and after,
// and every question with its product, the answer, whether it was right and
// how long it was the current question. There is no competition score.
// Enter, Escape, FINISH or a close request from the desktop leaves.
class frmPracticeResults : public platform::Surface
{
    Q_OBJECT

public:
    // `stage` is the stage as the history keeps it.
    frmPracticeResults(QWidget *owner, const records::StageHistory &stage);
    ~frmPracticeResults() override;

    const practice::PracticeResultTexts &texts() const { return m_texts; }

    // Leaves: left(), then this window closed and destroyed.
    void leaveResults();

    RecordsList *lstQuestions = nullptr;
    skin::DrawnButton *btnFinish = nullptr;

signals:
    void left();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void composeResultsScreen();

    practice::PracticeResultTexts m_texts;
    bool m_left = false;
    // Where the figures are drawn, and what reads them to a reader.
    QRect m_figures;
    platform::ReadingArea *m_figuresReading = nullptr;
};
