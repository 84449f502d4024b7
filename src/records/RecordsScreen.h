#pragma once

#include "platform/PixelRect.h"
#include "records/History.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The records window's figures, its score plot and its list of the last
// stage's questions: the texts shown and where every part goes. Widget-free:
// the window applies these.
namespace records {

// gFigures: one row per figure, captions in column 0, values in column 1.
struct FiguresTable
{
    static constexpr int rowCount = 8;
    static constexpr int colCount = 2;
    static constexpr int rowTwips = 390;  // 26 pixels
    static constexpr int colTwips[colCount] = {3900, 4800};  // 260 and 320 pixels
    static constexpr int width = 580;
    static constexpr int height = rowCount * rowTwips / 15;
    static constexpr double fontPoints = 11.25;
    // The rows, in the order shown; the last ten take two rows of five.
    enum Row { QuestionType, StagesPlayed, Best, LastTen, LastTenMore, LastTenAverage, ShareRight, AverageTime };
    static constexpr const char *captions[rowCount] = {
        "Question type : ",
        "Stages played : ",
        "Best score : ",
        "Last ten scores : ",
        "",
        "Average of the last ten : ",
        "Answers right : ",
        "Average time per question : ",
    };
};

// The value column's texts, one per row of FiguresTable, for the records of
// question type `digitCount` (N) in `questionFormat`. A figure that has
// nothing to be taken from (no stage played yet) shows "-"; the count "0".
std::vector<std::string> figureTexts(const RecordsSummary &summary, int digitCount, int questionFormat,
                                     std::string_view decimalSeparator);

// Which digits of `answer` differ from `product`, the two aligned on their
// last digit: one flag per character of `answer` (true where the product has
// another digit at that place, or none). The records mark these in red.
std::vector<bool> differingDigits(const std::string &product, const std::string &answer);

// The line the records window shows when no history is open: that it cannot
// be kept (or read now), why, and the file it looked for. Empty for None.
std::string historyNotice(HistoryProblem problem, const std::string &why, const std::filesystem::path &file);

// The local calendar date of `playedAt` (seconds since 1970 UTC), YYYY-MM-DD.
std::string dateText(std::int64_t playedAt);

// One point of the plot, in the window's pixels.
struct PlotPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const PlotPoint &) const = default;
};

// The score plot inside its framed `frame`: the axes' area (y labels on its
// left, the first and last date under it), the score at the top of the y
// axis and the scores of its five gridlines, bottom (0) to top.
struct PlotGeometry
{
    platform::PixelRect frame;
    platform::PixelRect area;
    std::int64_t topThousandths = 1000;
    std::vector<std::int64_t> gridThousandths;
};

// The y axis reaches the smallest of 1, 2 and 5 times a power of ten that
// is at least the best of `scores` (at least 1).
PlotGeometry plotGeometry(const platform::PixelRect &frame, const std::vector<ScorePoint> &scores);

// The row of the plot's area that shows `scoreThousandths`: 0 on the bottom
// row, topThousandths on the top row, rounded half up; scores outside that
// range on the nearer edge.
int plotY(const PlotGeometry &plot, std::int64_t scoreThousandths);

// Where each stage's point goes: stages evenly across in the order played,
// the first on the area's left edge and the last on its right (one alone in
// the middle); each at plotY of its score.
std::vector<PlotPoint> plotPoints(const PlotGeometry &plot, const std::vector<ScorePoint> &scores);

// The last stage's questions, one row each below a caption row: the number,
// both operands, the product, the answer and the time it was current. The
// product and answer columns are drawn a digit to a cell, right-aligned, so
// a wrong digit can be marked in its own cell.
struct QuestionsTable
{
    static constexpr int rowHeight = 22;
    static constexpr int digitWidth = 11;
    static constexpr int maxDigits = 21;  // a product of two 10-digit numbers and one more
    static constexpr double fontPoints = 9.75;
    enum Column { Number, Multiplicand, Multiplier, Product, Answer, Time, columnCount };
    static constexpr int columnWidths[columnCount]
        = {40, 130, 130, maxDigits *digitWidth + 10, maxDigits *digitWidth + 10, 90};
    static constexpr const char *captions[columnCount] = {"#", "Number 1", "Number 2", "Product", "Answer", "Time"};
    static constexpr int width = 40 + 130 + 130 + 2 * (maxDigits * digitWidth + 10) + 90;
    static constexpr int height = 11 * rowHeight;

    // The cell of `column` on row `row` (0 the captions, 1..10 the
    // questions) of the table placed at `table`.
    static platform::PixelRect cell(const platform::PixelRect &table, int row, Column column);
    // The cell of character `index` of a `length`-character number
    // right-aligned in `column` (5 pixels in from the cell's right edge).
    static platform::PixelRect digitCell(const platform::PixelRect &table, int row, Column column, int index,
                                         int length);
};

struct RecordsScreenLayout
{
    // The history notice's line, drawn only when there is one.
    static constexpr double noticeFontPoints = 9.75;
    platform::PixelRect notice;
    platform::PixelRect gFigures;
    platform::PixelRect plot;
    platform::PixelRect questions;
    platform::PixelRect btnClear;
    platform::PixelRect btnFinish;
};

// layoutRecordsScreen for a window `width` pixels wide: the history notice's
// line 40 pixels in from either side above the figures, the figures 40
// pixels from the left and 90 from the top, the plot beside them to 40
// pixels from the right edge and as high, the questions table 40 pixels
// below them centred across, and CLEAR and FINISH (150 x 50 each, 40 apart)
// 40 pixels below that, centred across as a pair.
RecordsScreenLayout layoutRecordsScreen(int width);

}  // namespace records
