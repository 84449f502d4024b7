#pragma once

#include "platform/Surface.h"
#include "records/HistoryKeeper.h"
#include "records/RecordsScreen.h"

namespace platform {
class GridControl;
}
namespace skin {
class DrawnButton;
}

// The trainee's records for one question type and format, in the stage look
// and where the results window stands: the figures table gFigures, a plot of
// every stage's score, the questions of the last stage with their times and
// their wrong digits marked, CLEAR (the whole history, after a Yes/No
// question) and FINISH back to the settings screen. Made by the settings
// window while no stage is open, and destroyed when it is left.
//
// Everything is read from the history once by load() (and again after a
// clear) and composed into the persistent image; the figures grid is display
// only. A close request from the desktop and Escape leave as FINISH does.
class frmRecords : public platform::Surface
{
    Q_OBJECT

public:
    // `owner` is the settings window; `history` the history shown, which
    // outlives the window.
    frmRecords(QWidget *owner, records::HistoryKeeper &history);
    ~frmRecords() override;

    // Reads the records of question type `digitCount` (N) in
    // `questionFormat` from the history and fills the figures. Shows nothing.
    void load(int digitCount, int questionFormat);

    // Leaves the records: left(), then this window closed and destroyed.
    void returnToSettings();

    // CLEAR: asks whether to clear the whole history; Yes clears it and shows
    // the records again, now empty.
    void askToClear();

    const records::RecordsSummary &summary() const { return m_summary; }
    // The line saying why no history can be shown; empty while one can.
    const std::string &notice() const { return m_notice; }
    // Where the parts went at the last composition, and the plot's axes.
    const records::RecordsScreenLayout &layout() const { return m_layout; }
    const records::PlotGeometry &plot() const { return m_plot; }

    // Controls, by their names.
    platform::GridControl *gFigures = nullptr;
    skin::DrawnButton *btnClear = nullptr;
    skin::DrawnButton *btnFinish = nullptr;

    static constexpr const char *clearQuestion = "Do you want to clear the whole history?";
    // The plot's and the questions table's colours (0xRRGGBB).
    static constexpr std::uint32_t plotBack = 0xFFFFFF;
    static constexpr std::uint32_t plotPoint = 0xFF0000;
    static constexpr std::uint32_t plotLine = 0x000080;
    static constexpr std::uint32_t rightAnswer = 0x008000;
    static constexpr std::uint32_t wrongDigitBack = 0xFFC0C0;

signals:
    // FINISH, or a close request from the desktop: the records are left.
    void left();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void readSummary();
    void fillFigures();
    void composeRecordsScreen();
    void drawPlot();
    void drawQuestions();
    void drawNotice();
    void leaveRecords();

    records::HistoryKeeper &m_history;
    int m_digitCount = 3;
    int m_questionFormat = 1;
    bool m_loaded = false;
    bool m_left = false;
    records::RecordsSummary m_summary;
    std::string m_notice;
    records::RecordsScreenLayout m_layout;
    records::PlotGeometry m_plot;
};
