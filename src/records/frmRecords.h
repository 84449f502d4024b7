#pragma once

#include "platform/Surface.h"
#include "records/HistoryKeeper.h"
#include "records/RecordsScreen.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace platform {
class GridControl;
class ReadingArea;
}  // namespace platform
namespace skin {
class DrawnButton;
}
class RecordsList;

// The trainee's records, in the stage look and where the results window
// stands: the figures of one question type and format (gFigures), a plot of
// every stage's score with the average of the last ten, where in the
// products the wrong digits fall, the table of every type played, the list
// of the type's stages, the review of the chosen stage question by question,
// CLEAR (the whole history, after a Yes/No question), EXPORT (the whole
// history as CSV, to a file the trainee names) and FINISH back to the
// settings screen. Made by the flow while no stage is open, and destroyed
// when it is left.
//
// Choosing a row of the type table shows that type; choosing a stage in the
// list shows it in the review; the newest stage is chosen when a type is
// shown. Everything is read from the history when it is shown and composed
// into the persistent layer; the lists draw themselves. The keyboard reaches
// everything: Tab goes from the stage list to the type table and the
// buttons, the arrows move in the lists, Enter chooses or presses, and
// Escape or a close request from the desktop leaves as FINISH does.
class frmRecords : public platform::Surface
{
    Q_OBJECT

public:
    // `owner` is the settings window; `history` the history shown, which
    // outlives the window.
    frmRecords(QWidget *owner, records::HistoryKeeper &history);
    ~frmRecords() override;

    // Reads the records of question type `digitCount` (N) in
    // `questionFormat` and every type played, and chooses the type's newest
    // stage. Shows nothing.
    void load(int digitCount, int questionFormat);

    // Shows another type in the window, its newest stage chosen.
    void showType(int digitCount, int questionFormat);
    void showType(const records::StageType &type);
    // Shows row `row` of the stage list (0 the newest) in the review.
    void showStage(int row);
    // Chooses question `question` (1-based) of the reviewed stage: its
    // keystrokes show under the review, which shows the ten it is among.
    void chooseQuestion(int question);

    // Leaves the records: left(), then this window closed and destroyed.
    void returnToSettings();

    // CLEAR: asks whether to clear the whole history; Yes clears it (on the
    // history's own thread) and shows the records empty at once; should the
    // history not be cleared, the records are read again and the notice line
    // says so.
    void askToClear();

    // The history's status changed (stages stored or waiting, an export's
    // progress, a clear done): the notice line says it anew, and the
    // records are read again when stages that waited were stored or a clear
    // failed.
    void historyChanged();

    // EXPORT: asks for a file through the desktop's save dialog and writes
    // the whole history there as CSV, on the history's own threads; the
    // notice line says how far it is, then what became of it. EXPORT while
    // it runs, or leaving the records, stops it (no file is left then).
    void exportHistory();
    // Where the export is written, asked of the trainee; empty when they
    // cancel. By default the desktop's save dialog, starting at `suggested`.
    using ExportFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    void setExportFileChooser(ExportFileChooser chooser) { m_chooseExportFile = std::move(chooser); }

    int digitCount() const { return m_type.digitCount; }
    int questionFormat() const { return m_type.questionFormat; }
    const records::StageType &type() const { return m_type; }
    // The reviewed stage's chosen question, 1-based.
    int chosenQuestion() const { return m_question; }
    const records::RecordsSummary &summary() const { return *m_summary; }
    const std::vector<records::TypeRecord> &types() const { return m_types; }
    // The stage shown in the review; nullopt when the type has none.
    const std::optional<records::StageHistory> &reviewed() const { return m_reviewed; }
    // The line saying why no history can be shown or stages wait, or how
    // the export stands; empty while there is nothing to say.
    const std::string &notice() const { return m_notice; }
    // Where the parts went at the last composition, and the plot's axes.
    const records::RecordsScreenLayout &layout() const { return m_layout; }
    const records::PlotGeometry &plot() const { return m_plot; }

    // Controls, by their names.
    platform::GridControl *gFigures = nullptr;
    RecordsList *lstTypes = nullptr;
    RecordsList *lstStages = nullptr;
    skin::DrawnButton *btnClear = nullptr;
    skin::DrawnButton *btnExport = nullptr;
    skin::DrawnButton *btnFinish = nullptr;

    static constexpr const char *clearQuestion = "Do you want to clear the whole history?";
    // The label over the best score's ring in the plot.
    static constexpr const char *bestText = "best";
    // The plot's, the chart's and the review's colours (0xRRGGBB).
    static constexpr std::uint32_t plotBack = 0xFFFFFF;
    static constexpr std::uint32_t plotPoint = 0xFF0000;
    static constexpr std::uint32_t plotLine = 0x000080;
    static constexpr std::uint32_t averageLine = 0xE07000;
    static constexpr std::uint32_t tenRightLine = 0x008000;
    static constexpr std::uint32_t bestMark = 0x008000;
    static constexpr std::uint32_t mistakeBar = 0xC03030;
    static constexpr std::uint32_t rightAnswer = 0x008000;
    static constexpr std::uint32_t noteColour = 0x000080;
    static constexpr std::uint32_t chosenQuestionBack = 0xE5F980;
    static constexpr std::uint32_t timeLine = 0x0050C0;

signals:
    // FINISH, or a close request from the desktop: the records are left.
    void left();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void readType();
    void readTypes();
    void fillFigures();
    void fillLists();
    const records::StageListEntry *listEntry(int row);
    void composeRecordsScreen();
    void composeType();
    void drawTitles();
    void drawPlot();
    // The chart of wrong digits of the type shown, as drawn.
    records::MistakeChart mistakeChart() const;
    void drawMistakes();
    void drawQuestions();
    void drawKeystrokes();
    void drawNotice();
    // The notice line's words: the export asked here while it runs and
    // until another type is shown, a clear that failed, else what the
    // history says.
    void noticeFromHistory();
    // Draws one part (drawQuestions, drawNotice) again and shows it, once the
    // window is composed and shown; before then it is drawn with the rest.
    void redrawPart(void (frmRecords::*draw)(), const QRect &part = {});
    void redrawNotice();
    void leaveRecords();

    records::HistoryKeeper &m_history;
    records::StageType m_type;
    int m_question = 1;
    bool m_loaded = false;
    bool m_left = false;
    // Every type's records read while the window is open: going back to a
    // type shown before reads nothing again. The shown type's are one of
    // them.
    std::map<records::StageType, records::RecordsSummary> m_summaries;
    const records::RecordsSummary *m_summary;
    std::vector<records::TypeRecord> m_types;
    std::optional<records::StageHistory> m_reviewed;
    // The stage list's rows around the last one drawn, read a page at a time.
    std::vector<records::StageListEntry> m_page;
    int m_pageFirst = 0;
    std::string m_notice;
    bool m_noticeIsTrouble = true;
    bool m_exportAsked = false;
    bool m_clearAsked = false;
    // The stages waiting when the records were last read.
    std::size_t m_waitingRead = 0;
    ExportFileChooser m_chooseExportFile;
    records::RecordsScreenLayout m_layout;
    records::PlotGeometry m_plot;
    // The drawn parts as a reader reads them: the plot, the chart of wrong
    // digits and the review.
    platform::ReadingArea *m_plotReading = nullptr;
    platform::ReadingArea *m_mistakesReading = nullptr;
    platform::ReadingArea *m_reviewReading = nullptr;
    platform::ReadingArea *m_keystrokesReading = nullptr;
};
