#pragma once

#include "platform/PixelRect.h"
#include "records/History.h"
#include "records/HistoryKeeper.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The records window's parts as texts and pixels: the figures, the score
// plot, where the wrong digits fall, the table of every type played, the
// list of stored stages and the review of the chosen stage. Widget-free: the
// window draws what these say.
namespace records {

// gFigures: one row per figure, captions in column 0, values in column 1.
struct FiguresTable
{
    static constexpr int rowCount = 10;
    static constexpr int colCount = 2;
    static constexpr int rowTwips = 270;  // 18 pixels
    static constexpr int colTwips[colCount] = {2700, 3300};  // 180 and 220 pixels
    static constexpr int width = 400;
    static constexpr int height = rowCount * rowTwips / 15;
    static constexpr double fontPoints = 8.25;
    // The rows, in the order shown; the last ten take three rows, four to a
    // row, newest first.
    enum Row {
        QuestionType,
        StagesPlayed,
        Best,
        LastTen,
        LastTenMore,
        LastTenRest,
        LastTenAverage,
        ShareRight,
        AverageTime,
        AverageThinking
    };
    static constexpr const char *captions[rowCount] = {
        "Question type : ",
        "Stages played : ",
        "Best score : ",
        "Last ten, newest first : ",
        "",
        "",
        "Average of the last ten : ",
        "Answers right, all stages : ",
        "Time per question, all stages : ",
        "Thinking time, all stages : ",
    };
};

// The value column's texts, one per row of FiguresTable, for the records of
// question type `digitCount` (N) in `questionFormat`. A figure that has
// nothing to be taken from (no stage played yet) shows "-"; the count "0".
std::vector<std::string> figureTexts(const RecordsSummary &summary, int digitCount, int questionFormat,
                                     std::string_view decimalSeparator);
// The same for any type of stage; a practice type's (which has no
// competition score) say its best and last ten as right answers of ten.
std::vector<std::string> figureTexts(const RecordsSummary &summary, const StageType &type,
                                     std::string_view decimalSeparator);
// The caption of row `row` for a type: a practice type's best is its
// right answers of ten.
const char *figureCaption(int row, const StageType &type);

// "7 x 7, stacked" or "7 x 7, on one line"; a practice type "8 x 4
// practice, stacked".
std::string questionTypeText(int digitCount, int questionFormat);
std::string questionTypeText(const StageType &type);

// The line the records window shows when no history is open: that it cannot
// be kept (or read now), why, and the file it looked for. Empty for None.
std::string historyNotice(HistoryProblem problem, const std::string &why, const std::filesystem::path &file);

// The same with what became of the stages the history has not taken yet:
// how many wait and why, and that the spare file beside the history keeps
// them meanwhile, or that they are in memory only (lost if the program ends
// before the history takes them), or cannot be kept at all. The records
// window and the results of a stage that waits show it.
std::string historyNotice(const HistoryStatus &status, const std::filesystem::path &file);

// The line saying how an export stands: how far it is while it runs (and
// that EXPORT again stops it), else whether the file was written, could not
// be or was stopped. Empty when none was asked for.
std::string exportNotice(const ExportStatus &exporting);

// The local calendar date of `playedAt` (seconds since 1970 UTC), YYYY-MM-DD.
std::string dateText(std::int64_t playedAt);
// The same with the local time of day, "YYYY-MM-DD HH:MM".
std::string dateTimeText(std::int64_t playedAt);

// ---- the score plot ----------------------------------------------------------

// One point of the plot, in the window's pixels.
struct PlotPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const PlotPoint &) const = default;
};

// The score plot inside its framed `frame`: the axes' area (score labels on
// its left under the score axis' title, dates and the time axis' title under
// it), the score at the top of the y axis and the scores of its five
// gridlines, bottom (0) to top. Scores are drawn `inset` pixels inside the
// area, so a run of equal scores never lies on its border.
struct PlotGeometry
{
    static constexpr int inset = 6;
    static constexpr int bestRing = 5;  // the radius of the ring around the best score
    static constexpr const char *scoreTitle = "Score";
    static constexpr const char *timeTitle = "Stages in the order played";
    // The line between count scores (fewer than ten right) and speed scores.
    static constexpr std::int64_t tenRight = 10000;
    platform::PixelRect frame;
    platform::PixelRect area;
    std::int64_t topThousandths = 1000;
    std::vector<std::int64_t> gridThousandths;
};

// The y axis reaches the smallest of 1, 2 and 5 times a power of ten that
// is at least the best of `scores` (at least 1).
PlotGeometry plotGeometry(const platform::PixelRect &frame, const std::vector<ScorePoint> &scores);

// The row of the plot that shows `scoreThousandths`: 0 `inset` pixels above
// the area's bottom row, topThousandths `inset` below its top row, rounded
// half up; scores outside that range on the nearer end.
int plotY(const PlotGeometry &plot, std::int64_t scoreThousandths);

// The column of stage `index` of `count`: stages evenly across in the order
// played, the first `inset` pixels in from the area's left edge and the last
// as far from its right (one alone in the middle).
int plotX(const PlotGeometry &plot, std::int64_t index, std::int64_t count);

// Where each stage's point goes: at plotX and at plotY of its score.
std::vector<PlotPoint> plotPoints(const PlotGeometry &plot, const std::vector<ScorePoint> &scores);

// After each stage, the average of it and the nine before it (of as many as
// there are before the tenth), rounded half up: the plot's second line.
std::vector<std::int64_t> lastTenAverages(const std::vector<ScorePoint> &scores);

// A series reduced to what a pixel column can show: for each column the
// stages drawn in it, their lowest and highest row and the row of the last
// of them. A series no wider than the area keeps a column per stage.
struct PlotColumn
{
    int x = 0;
    int top = 0;  // the highest score's row
    int bottom = 0;  // the lowest score's row
    int last = 0;  // the row of the last stage in the column
    bool operator==(const PlotColumn &) const = default;
};
std::vector<PlotColumn> plotColumns(const PlotGeometry &plot, const std::vector<std::int64_t> &thousandths);

// The scores of `scores`, in order.
std::vector<std::int64_t> scoreValues(const std::vector<ScorePoint> &scores);

// The dates along the time axis: one under the first stage, one under the
// last, and between them as many as fit `spacing` pixels apart, each under
// the stage at its column.
struct PlotDate
{
    int x = 0;
    std::string text;
    bool operator==(const PlotDate &) const = default;
};
std::vector<PlotDate> plotDates(const PlotGeometry &plot, const std::vector<ScorePoint> &scores, int spacing = 110);

// Which stage is marked best: the earliest of the highest scores; -1 for none.
std::int64_t bestIndex(const std::vector<ScorePoint> &scores);

// Where the label "best" (`width` x `height`) goes: centred over the ring
// around the best stage's point, 2 pixels above it, and across no further
// than the axes' area. No score is above the best, so neither line of the
// plot reaches there; at the top of the area the label stands in the margin
// above it.
platform::PixelRect bestLabel(const PlotGeometry &plot, const PlotPoint &best, int width, int height);

// ---- where the wrong digits fall -----------------------------------------------

// A bar per product position of the question type, the units on the right
// as in the product itself, each as high as its share of the highest count,
// with the split of the wrong answers in words under them.
struct MistakeChart
{
    static constexpr const char *title = "Wrong digits by position";
    static constexpr int titleHeight = 18;
    static constexpr int labelHeight = 14;
    static constexpr int splitHeight = 32;
    platform::PixelRect frame;
    platform::PixelRect bars;  // the bars' area
    struct Bar
    {
        int position = 1;  // 1 = units
        std::int64_t count = 0;
        platform::PixelRect column;  // the bar's whole column
        platform::PixelRect bar;  // the bar, from the column's bottom up
        bool operator==(const Bar &) const = default;
    };
    std::vector<Bar> barList;  // highest position first, units last
    std::int64_t highest = 0;
    platform::PixelRect split;  // the two lines under the labels
    std::vector<std::string> splitLines;

    // The time by product position drawn over the bars: a point at each
    // position's column whose answers spent any time there (highest
    // position first), the slowest position's time a label's height under
    // the top of the bars' area, where the scales' words stand.
    static constexpr const char *timeTitle = "and the time by position (blue)";
    struct TimePoint
    {
        int position = 1;
        std::int64_t averageMs = 0;
        int x = 0;
        int y = 0;
        bool operator==(const TimePoint &) const = default;
    };
    std::vector<TimePoint> timeLine;
    std::int64_t slowestMs = 0;
};
// The chart for a type whose products have up to `productDigits` digits (2N
// for "N x N"; any further position an answer of the wrong length made
// wrong is shown too).
MistakeChart mistakeChart(const platform::PixelRect &frame, const MistakeFigures &figures, int productDigits,
                          const PositionTimes &times = {});

// ---- the table of every type and the list of stages ------------------------

// A list drawn row by row under a caption row (its captions in the bold
// face, its rows in the plain one): the column widths and captions, and which
// rows show when it is scrolled to `first`. The first column takes what the
// others leave (its width here is 0), less the scroll bar while one shows.
// Each text stands listCellPadding pixels clear of its cell's sides.
struct ListColumns
{
    std::vector<int> widths;
    std::vector<std::string> captions;
    std::vector<bool> rightAligned;
};
inline constexpr int listRowHeight = 18;
inline constexpr double listFontPoints = 8.25;
inline constexpr int listCellPadding = 3;

// The largest figures the lists' columns are sized for: counts of up to
// seven digits (ten million stages of a type: nineteen years of one a
// minute) and scores of up to four whole digits (a speed score of 10,000
// would take a 3 x 3 stage done in 0.12 seconds).
inline constexpr std::int64_t widestCount = 9'999'999;
inline constexpr std::int64_t widestScoreThousandths = 9'999'999;

// The table of every question type and format played.
ListColumns typeColumns();
std::vector<std::string> typeRowTexts(const TypeRecord &type, std::string_view decimalSeparator);

// The list of the stored stages of the shown type.
ListColumns stageColumns();
std::vector<std::string> stageRowTexts(const StageListEntry &stage, std::string_view decimalSeparator);

// Which row a list of `rowCount` rows, `visibleRows` of them visible from
// `first`, shows first once `current` must be visible: unchanged when it is,
// else scrolled just enough.
int firstRowShowing(int first, int current, int visibleRows, int rowCount);

// Where a key takes the current row (-1 for none) of a list of `rowCount`
// rows with `visibleRows` visible: Up, Down, Page Up, Page Down, Home, End.
// From no row, Down or Up takes the first.
enum class ListKey { Up, Down, PageUp, PageDown, Home, End };
int rowAfterKey(ListKey key, int current, int visibleRows, int rowCount);

// ---- the review of a stage -----------------------------------------------------

// The chosen stage's questions, one row each below a caption row: the
// number, the question, the product, the answer, when its first digit was
// typed (stage time), the thinking time and the time it was current. The
// product and answer columns are drawn a digit to a cell, right-aligned, so
// a wrong digit can be marked in its own cell, and are as wide as the
// stage's digits need: the columns together stand centred in the table's
// place, which is as wide as a stage of twenty-digit products needs.
class QuestionsTable
{
public:
    static constexpr int captionHeight = 22;  // the line naming the stage
    static constexpr int rowHeight = 20;
    static constexpr int digitWidth = 7;
    static constexpr int maxDigits = maxPositions;
    static constexpr double fontPoints = 8.25;
    enum Column { Number, Question, Product, Answer, FirstDigit, Thinking, Time, columnCount };
    static constexpr const char *captions[columnCount]
        = {"#", "Question", "Product", "Answer", "1st digit", "Thinking", "Time"};
    // A column of `digits` digit cells, 3 pixels clear of either side.
    static constexpr int digitsWidth(int digits) { return digits * digitWidth + 6; }
    // The other columns' widths (those of the product and the answer are
    // left 0 here).
    static constexpr int fixedWidths[columnCount] = {24, 176, 0, 0, 52, 52, 46};
    static constexpr int width = 24 + 176 + 2 * (maxDigits * digitWidth + 6) + 52 + 52 + 46;
    static constexpr int height = captionHeight + 11 * rowHeight;
    // What the answer cell says of an answer with no digit left, in the
    // plain face, 4 pixels clear of the cell's right side; the answer column
    // is never narrower than these words need.
    static constexpr const char *unanswered = "not answered";
    static constexpr const char *emptied = "typed, nothing kept";
    static constexpr int wordsWidth = 100;

    // The table placed at `table` for numbers of up to `digits` digits.
    QuestionsTable(const platform::PixelRect &table, int digits);

    int digits() const { return m_digits; }
    int columnWidth(Column column) const { return m_widths[column]; }
    // The cell of `column` on row `row` (0 the captions, 1..10 the
    // questions).
    platform::PixelRect cell(int row, Column column) const;
    // Where a number's digit cells stand in `column`, right-aligned: the
    // cell less 3 pixels on either side and 2 above and below.
    platform::PixelRect digitArea(int row, Column column) const;
    // The cell of character `index` of a `length`-character number
    // right-aligned in the digit area of `column`.
    platform::PixelRect digitCell(int row, Column column, int index, int length) const;

private:
    platform::PixelRect m_table;
    int m_digits = maxDigits;
    int m_left = 0;  // the first column's left side
    int m_widths[columnCount] = {};
};

// The digits a stage's review columns are sized for: as many as its products
// can have (its answer grid's cells, 2N for "N x N"), or as its longest
// product or answer has; from 1 to QuestionsTable::maxDigits.
int reviewDigits(const StageHistory &stage);

// The line naming the reviewed stage: when it was played, its score (with
// the answers right, unless the score is their count), the time used of the
// limit and the entry direction.
std::string reviewCaption(const StageHistory &stage, std::string_view decimalSeparator);

// The question of the review's row `row` (1..10) when it shows the ten
// questions among which `chosen` is (1-based); 0 past the stage's last.
int reviewQuestion(int row, int chosen, int questionCount);

// The keystrokes of a question of a stage typed in `entryDirection` into
// `answerCells` cells, in time order: "12.3 >" as it became current, "13.4
// 5p1" for a 5 typed at product position 1 (the units), "14.9 xp2" for a
// digit erased at position 2, stage times in seconds with one decimal; a
// cell outside the product has its cell's number, "c3". Says so when the
// question kept none.
std::string keystrokeText(const QuestionHistory &question, int entryDirection, int answerCells,
                          std::string_view decimalSeparator);

// A question's texts in the review, column by column (the product and the
// answer as they are drawn digit by digit; the answer's words when it has no
// digit).
std::vector<std::string> reviewRowTexts(const QuestionHistory &question, int number, std::string_view decimalSeparator);

// ---- the window --------------------------------------------------------------

struct RecordsScreenLayout
{
    // Each part's title drawn above it.
    static constexpr int titleHeight = 16;
    static constexpr const char *plotTitle = "Scores (blue), average of the last ten (orange)";
    static constexpr const char *typesTitle = "Every type played (Enter or a click shows it)";
    static constexpr const char *stagesTitle = "Stages of this type, newest first";
    static constexpr const char *questionsTitle = "The chosen stage, question by question (times in seconds)";
    static constexpr const char *keystrokesTitle
        = "Keystrokes of the chosen question (Left, Right or a click chooses it): stage time, digit, position";
    // The history's notice (skin::drawNoticeLine), drawn only when there is one.
    platform::PixelRect notice;
    platform::PixelRect gFigures;
    platform::PixelRect plot;
    platform::PixelRect mistakes;
    platform::PixelRect types;
    platform::PixelRect stages;
    platform::PixelRect questions;
    platform::PixelRect btnClear;
    platform::PixelRect btnExport;
    platform::PixelRect btnFinish;
    platform::PixelRect keystrokes;  // under the buttons, as wide as the review
};

// layoutRecordsScreen for a window of `width` x `height` pixels (1024 x 743
// at the least: a 1024 x 768 screen under the settings window's top strip):
//   the notice's line at the top, 24 pixels in from either side;
//   under it a band 180 pixels high: the figures on the left, the chart of
//   wrong digits (240 wide) on the right, the plot between them taking what
//   is left;
//   under that, on the left (320 wide), the table of every type (six rows)
//   and the list of stages down to 24 pixels from the bottom; on the right
//   the review of the chosen stage, and under it CLEAR, EXPORT and FINISH
//   (130 x 40, 24 apart) centred under the review.
// Every part but the figures has its title in the 16 pixels above it.
RecordsScreenLayout layoutRecordsScreen(int width, int height);

}  // namespace records
