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
class frmMain;

// The results of a stage: the score table gScore, the review grid
// gTumSorular with every question, its product and the typed answer (a green
// tick when right), and FINISH back to the settings screen. Made when a stage
// ends by finishing or by the time limit, over the settings window that owns
// it, and destroyed with everything it owns when it is left.
//
// Everything is filled in once by load(); the grids are display only (they
// take no focus and never mark a cell). A close request from the desktop
// (Alt+F4 through a window manager) leaves the results as FINISH does.
class frmMentalMultiplication_Fin : public platform::Surface
{
    Q_OBJECT

public:
    // `settingsWindow` owns the window; its inner width picks the wide or
    // narrow review grid. `stageRecord` is the stage just played, with its
    // used_time written.
    frmMentalMultiplication_Fin(frmMain &settingsWindow, platform::XmlDocument &stageRecord);
    ~frmMentalMultiplication_Fin() override;

    // Scores the stage (every cevap becomes its cleaned answer) and fills
    // both grids. Shows nothing.
    void load();

    // Leaves the results: stageOpen 0, the settings look redrawn, the focus
    // to the settings window, and this window closed and destroyed.
    void returnToSettings();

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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void fillScoreTable();
    void fillReviewGrid();
    void layoutResultsScreen();
    void leaveResults();

    frmMain &m_settingsWindow;
    platform::XmlDocument &m_stageRecord;
    results::StageScore m_score;
    std::unique_ptr<results::ReviewGridGeometry> m_grid;
    bool m_left = false;
};
