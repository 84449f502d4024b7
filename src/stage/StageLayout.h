#pragma once

#include "platform/PixelRect.h"

#include <array>
#include <functional>
#include <vector>

// Where the stage window's parts go, as pure functions of the sizes they are
// laid out in: the answer panel's grid, guide marks and digit circles, and
// the whole stage screen. The window moves its widgets to these places.
//
// Positions that come out as half a pixel (an odd width to centre in) are
// rounded to the nearest pixel, halves to the even neighbour, like every
// other placed position in the program. For the clock box this puts it
// exactly over the clock plate's middle columns whatever the window width.
namespace stage {

using platform::PixelRect;

struct AnswerPanelLayout
{
    PixelRect grid;
    std::vector<PixelRect> marks;  // max(A, B) guide marks, mark 0 over the units digit
    std::vector<PixelRect> circles;  // format 2: A + B digit circles under the operands; format 1: none
};

// The answer panel pSoruAlt of inner size panelWidth x panelHeight.
// `columnLeft(c)` is the left edge of the answer grid's column c in pixels
// from the left of its column 0 (fractional when given as twips / 15); the
// window passes its grid's real edges. Marks stand one per 34 pixels from the
// units digit leftwards; circle k sits centred under its digit's column, with
// d, the gap left of it, taken from that column's width (7 in a 34-pixel
// column, 1 in a 22-pixel one).
// Operands of A (multiplicand) and B (multiplier) digits; N and N when one
// digit count is given.
AnswerPanelLayout layoutAnswerPanel(int panelWidth, int panelHeight, int questionFormat, int multiplicandDigits,
                                    int multiplierDigits, const std::function<double(int column)> &columnLeft);
AnswerPanelLayout layoutAnswerPanel(int panelWidth, int panelHeight, int questionFormat, int digitCount,
                                    const std::function<double(int column)> &columnLeft);

struct StageScreenLayout
{
    // The clock plate copied from the atlas at this row: a left cap, 81
    // middle columns 2 pixels apart and a right cap, 300 pixels in all,
    // centred 140 pixels right of the window's centre.
    static constexpr int clockPlateTop = 26;
    static constexpr int clockPlateMiddleColumns = 81;
    // The list's top is never above this: the clock box (81 high) and the
    // list's frame ring above it.
    static constexpr int highestListTop = 85;
    int clockPlateLeftCap = 0;
    std::array<int, clockPlateMiddleColumns> clockPlateMiddle{};
    int clockPlateRightCap = 0;

    PixelRect picTime;  // the clock box over the plate's middle
    PixelRect gTumSorular;  // the question list
    PixelRect pSoruAlt;  // the answer panel
    PixelRect btnBack, btnFinish;
    PixelRect picConcentration;  // the countdown panel over the stage area
};

// The widest answer grid (answerGridWidth) beside which format 1 finds room
// for BACK and FINISH inside the outline of a window `windowWidth` pixels
// wide, each at least 7 pixels clear of the answer panel's control frame.
int widestAnswerGridBesideButtons(int windowWidth);

// layoutStageScreen for a window of width x height pixels, a question list of
// questionListWidth x questionListHeight (191 pixels high for two bands, 291
// for three) and an answer grid of answerGridWidth x answerGridHeight. The
// list and the
// answer panel stand one above the other, centred across; in format 1 the
// list, a 100-pixel gap and the panel are centred down the window with BACK
// and FINISH beside the panel's bottom; in format 2 the panel is 70 pixels
// below the list, the group 15 pixels above the centre, and the buttons under
// the panel, flush with its sides. A button that would reach the window's
// outline moves in just enough to stand inside it.
StageScreenLayout layoutStageScreen(int width, int height, int questionFormat, int questionListWidth,
                                    int questionListHeight, int answerGridWidth, int answerGridHeight);

}  // namespace stage
