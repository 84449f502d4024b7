#pragma once

#include "platform/Surface.h"
#include "platform/XmlDocument.h"
#include "results/ReviewGrid.h"
#include "results/Scoring.h"

#include <QPixmap>

#include <memory>

namespace platform {
class GridControl;
}
namespace skin {
class DrawnButton;
}

// The results of a stage: the score table gScore, the review grid
// gTumSorular with every question, its product and the typed answer (a green
// tick when right), and FINISH back to the settings screen. Made when a stage
// ends by finishing or by the time limit, over the settings window that owns
// it, and destroyed with everything it owns when it is left; left() tells
// whoever opened it.
//
// Everything is filled in once by load(); the grids are display only (they
// take no focus and never mark a cell). A close request from the desktop
// (Alt+F4 through a window manager), Enter and Escape leave the results as
// FINISH does.
class frmMentalMultiplication_Fin : public platform::Surface
{
    Q_OBJECT

public:
    // `owner` is the settings window, whose inner width `settingsInnerWidth`
    // picks the wide or narrow review grid. `stageRecord` is the stage just
    // played, with its used_time written and already scored as `score` (every
    // cevap its cleaned answer).
    frmMentalMultiplication_Fin(QWidget *owner, platform::XmlDocument &stageRecord, const results::StageScore &score,
                                int settingsInnerWidth);
    ~frmMentalMultiplication_Fin() override;

    // Fills both grids. Shows nothing.
    void load();

    // Leaves the results: left(), then this window closed and destroyed.
    void returnToSettings();

    // What became of this stage in the history when it is not simply stored
    // (it waits, or cannot be kept), on a line above the score table; empty
    // for nothing, which leaves the window as it is without the line.
    void setHistoryNotice(const QString &notice);
    const QString &historyNotice() const { return m_historyNotice; }

    // Values, by their names.
    platform::XmlElement stageElement;
    int maxTime = 0;
    double usedTime = 0.0;
    double score = 0.0;
    const results::StageScore &stageScore() const { return m_score; }
    int questionGridWidth = 0;
    int questionGridHeight = 0;

    // Controls, by their names.
    platform::GridControl *gScore = nullptr;
    platform::GridControl *gTumSorular = nullptr;
    skin::DrawnButton *btnFinish = nullptr;  // its hot flag is btnFinish->hot()
    QPixmap imgOK;

signals:
    // FINISH, or a close request from the desktop: the results are left.
    void left();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void fillScoreTable();
    void fillReviewGrid();
    void layoutResultsScreen();
    void drawHistoryNotice();
    void leaveResults();

    platform::XmlDocument &m_stageRecord;
    int m_settingsInnerWidth;
    results::StageScore m_score;
    std::unique_ptr<results::ReviewGridGeometry> m_grid;
    QString m_historyNotice;
    bool m_left = false;
};
