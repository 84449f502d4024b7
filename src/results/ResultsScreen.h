#pragma once

#include "platform/GridCodes.h"
#include "platform/PixelRect.h"

#include <cstdint>
#include <string>
#include <string_view>

// The results window's score table gScore, the texts it shows, and where the
// window's parts go. Widget-free: the window applies these.
namespace results {

// gScore: 2 rows of 70 pixels, columns of 280, 300 and 120 pixels, 700 x 140
// in all. Column 0 holds "SCORE" and the score, column 1 the captions, column
// 2 the times.
struct ScoreTable
{
    static constexpr int rowCount = 2;
    static constexpr int colCount = 3;
    static constexpr int rowTwips = 1050;
    static constexpr int colTwips[colCount] = {4200, 4500, 1800};
    static constexpr int colAlignments[colCount]
        = {platform::GridAlign::Centre, platform::GridAlign::RightCentre, platform::GridAlign::LeftCentre};
    static constexpr int width = 700;
    static constexpr int height = 140;
    static constexpr double fontPoints = 15.75;
    static constexpr double captionPoints = 30;  // "SCORE"
    static constexpr double scorePoints = 36;
    static constexpr std::uint32_t scoreColour = 0xFF0000;  // column 0
    static constexpr const char *scoreCaption = "SCORE";
    static constexpr const char *maxTimeCaption = "Maximum Time (sec.) : ";
    static constexpr const char *usedTimeCaption = "Used Time (sec.) : ";
};

// The score from its exact thousandths, a plain decimal number without
// trailing zeros: 9000 gives "9", 12565 "12.565", 12500 "12.5". The decimal
// separator is the caller's (the user's locale's).
std::string scoreText(std::int64_t scoreThousandths, std::string_view decimalSeparator);

// `seconds` rounded half-even to two places and shown with at least one
// integer digit, always two decimals and no grouping: 120 gives "120.00",
// 95.5 "95.50", 0.5 "0.50".
std::string timeText(double seconds, std::string_view decimalSeparator);

struct ResultsScreenLayout
{
    // The history's notice, drawn only when there is one.
    platform::PixelRect notice;
    platform::PixelRect gScore;
    platform::PixelRect gTumSorular;
    platform::PixelRect btnFinish;
};

// layoutResultsScreen for a window `width` pixels wide: the score table
// 90 pixels from the top, the review grid 80 pixels below it and FINISH
// (150 x 50) 50 pixels below that, each centred across (a half pixel rounded
// to the even neighbour). Nothing is centred down the window. The review
// grid comes here already narrow enough for it and its control frame to fit
// inside the window's outline (ReviewGridGeometry); a wider one would reach
// over it on both sides. The history's notice line is 16 pixels high, 34
// from the top and 24 in from either side, where the records window has its
// own.
ResultsScreenLayout layoutResultsScreen(int width, int questionGridWidth, int questionGridHeight);

}  // namespace results
