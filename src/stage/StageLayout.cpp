#include "stage/StageLayout.h"

#include "platform/Numbers.h"
#include "skin/AtlasRegions.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

int roundPixel(double value)
{
    return int(platform::numbers::roundHalfEven(value));
}

constexpr int markSize = 32;
constexpr int markStep = 34;
constexpr int circleSize = 20;
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 50;
constexpr int panelBeyondGrid = 8;  // the answer panel is as much wider than its grid

}  // namespace

int widestAnswerGridBesideButtons(int windowWidth)
{
    constexpr int clear = 7;
    return windowWidth - 2 * (atlas::windowInteriorInset + buttonWidth + clear + atlas::frameRingWidth)
        - panelBeyondGrid;
}

AnswerPanelLayout layoutAnswerPanel(int panelWidth, int panelHeight, int questionFormat, int digitCount,
                                    const std::function<double(int column)> &columnLeft)
{
    return layoutAnswerPanel(panelWidth, panelHeight, questionFormat, digitCount, digitCount, columnLeft);
}

AnswerPanelLayout layoutAnswerPanel(int panelWidth, int panelHeight, int questionFormat, int multiplicandDigits,
                                    int multiplierDigits, const std::function<double(int column)> &columnLeft)
{
    const int a = multiplicandDigits;
    const int b = multiplierDigits;
    const auto columnWidth = [&](int c) { return columnLeft(c + 1) - columnLeft(c); };
    AnswerPanelLayout layout;
    const bool inLine = questionFormat == 2;
    layout.grid = {4, 50, panelWidth - 8, panelHeight - (inLine ? 89 : 54)};
    const PixelRect &grid = layout.grid;

    const int markTop = grid.top - 40;
    // Over operand 2's units digit on one line, the answer's last cell stacked.
    int markLeft = inLine ? roundPixel(grid.left + columnLeft(a + b + 1) + 1) : grid.left + grid.width - 8 - markSize;
    for (int i = 0; i < std::max(a, b); ++i, markLeft -= markStep)
        layout.marks.push_back({markLeft, markTop, markSize, markSize});

    if (inLine) {
        // Each circle centred under its own digit's column, whatever its
        // width: in a narrow window some digit columns are 22 pixels, not 34.
        for (int i = 0; i < a + b; ++i) {
            const int column = i < a ? i + 1 : i + 2;  // operand 2's digits lie past the "x" column
            const double d = platform::numbers::roundHalfEven((columnWidth(column) - circleSize) / 2.0);
            const int left = roundPixel(grid.left + columnLeft(column) + d);
            layout.circles.push_back({left, panelHeight - 8 - circleSize, circleSize, circleSize});
        }
    }
    return layout;
}

StageScreenLayout layoutStageScreen(int width, int height, int questionFormat, int questionListWidth,
                                    int questionListHeight, int answerGridWidth, int answerGridHeight)
{
    const int W = width;
    const int H = height;
    StageScreenLayout layout;

    const double plateLeft = (W - 300) / 2.0 + 140;
    layout.clockPlateLeftCap = roundPixel(plateLeft);
    for (int k = 0; k < StageScreenLayout::clockPlateMiddleColumns; ++k)
        layout.clockPlateMiddle[std::size_t(k)] = roundPixel(plateLeft + 69 + 2 * k);
    layout.clockPlateRightCap = roundPixel(plateLeft + 69 + 162);
    layout.picTime = {roundPixel((W - 162) / 2.0 + 140), 0, 162, 81};

    const bool inLine = questionFormat == 2;
    const int listHeight = questionListHeight;
    const int panelExtra = inLine ? 89 : 54;  // the panel's height beyond the grid
    // Centred, but never up under the clock box: the highest list a stage
    // has (three bands, or a practice list's three bands with their verdict
    // rows) starts where the clock box's bottom leaves room for its frame.
    const int listTop = std::max(roundPixel((H - (listHeight + answerGridHeight + 100 + panelExtra)) / 2.0),
                                 StageScreenLayout::highestListTop);
    layout.gTumSorular = {roundPixel((W - questionListWidth) / 2.0), listTop, questionListWidth, listHeight};

    const int panelWidth = answerGridWidth + panelBeyondGrid;
    const int panelTop = listTop + listHeight + (inLine ? 70 : 100);
    const PixelRect panel{roundPixel((W - panelWidth) / 2.0), panelTop, panelWidth, answerGridHeight + panelExtra};
    layout.pSoruAlt = panel;

    if (inLine) {
        const int buttonTop = panel.top + panel.height + 30;
        layout.btnBack = {panel.left, buttonTop, buttonWidth, buttonHeight};
        layout.btnFinish = {panel.left + panel.width - buttonWidth, buttonTop, buttonWidth, buttonHeight};
    } else {
        const int buttonTop = panel.top + panel.height - buttonHeight;
        layout.btnBack = {panel.left - buttonWidth - 30, buttonTop, buttonWidth, buttonHeight};
        layout.btnFinish = {panel.left + panel.width + 30, buttonTop, buttonWidth, buttonHeight};
        // Beside the widest panels in a 1024-pixel window (N = 9 and 10)
        // there is no room for 30 pixels and a button inside the outline:
        // they move in just enough to stand inside it, still 7 pixels clear
        // of the panel's frame (the answer grid narrows for that,
        // widestAnswerGridBesideButtons).
        const int inset = atlas::windowInteriorInset;
        for (PixelRect *button : {&layout.btnBack, &layout.btnFinish})
            button->left = std::clamp(button->left, inset, W - inset - buttonWidth);
    }

    const int countdownWidth = W - 40;
    const int countdownHeight = H - 120;
    layout.picConcentration = {roundPixel((W - countdownWidth) / 2.0), roundPixel((H - countdownHeight) / 2.0) + 30,
                               countdownWidth, countdownHeight};
    return layout;
}

}  // namespace stage
