#pragma once

#include "platform/CellRange.h"
#include "records/History.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// What a screen reader reads of the records window beyond what it shows as
// text: the figures as labels, the drawn plot and chart as tables, and where
// a wrong answer of the review is wrong, in words.
namespace records {

// gFigures read as labels, each figure with its value; the last ten's three
// rows are one label.
inline constexpr std::array<platform::CellRange, 8> figureLabels{
    {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 5, 1}, {6, 0, 6, 1}, {7, 0, 7, 1}, {8, 0, 8, 1}, {9, 0, 9, 1}}};

// The plot read as a table, one row per stage in the order played.
inline constexpr std::array<const char *, 4> plotCaptions{"Stage", "Date", "Score", "Average of the last ten"};
// Stage `index` (0 the first played) with the average the plot draws after it
// (lastTenAverages).
std::vector<std::string> plotRowTexts(const std::vector<ScorePoint> &scores, std::size_t index,
                                      std::int64_t lastTenAverage, std::string_view decimalSeparator);

// The chart of wrong digits read as a table, one row per bar as drawn.
inline constexpr std::array<const char *, 2> mistakeCaptions{"Position from the units", "Wrong answers"};

// Where a wrong answer of the review is wrong, as the review marks it:
// "Wrong digits at positions 1 and 3 from the units" (a digit where the
// product has none among them), and for a too-short answer the places it
// leaves empty, "No digits at positions 5 and 6". Empty for a right answer
// and for one with no digit (its words say it).
std::string wrongDigitsText(const std::string &product, const std::string &answer);

}  // namespace records
