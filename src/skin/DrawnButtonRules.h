#pragma once

#include "skin/AtlasRegions.h"

#include <functional>
#include <string_view>
#include <vector>

// What a drawn push button does, without the widget: where its pieces go,
// how its caption is fitted, and how it answers a mouse move. The widget
// (skin/DrawnButton.h) only carries these out.
namespace skin::button {

// The look of a state text: "N" normal, "H" hover, "P" pressed; nullptr for
// any other text, which draws nothing.
const atlas::ButtonLook *lookOf(std::string_view state);

// The pointer at (x, y) pixels from the button's top left is over it when
// 0 < x <= width and 0 < y <= height: the leftmost column and the top row
// count as outside, x = width and y = height as inside.
bool pointerInside(double x, double y, int width, int height);

// Where the 10-pixel middle slices go: x = 0, 10, 20, ... for as long as
// width / 10 (not rounded) is greater than the slice's index, so a width
// that is not a multiple of 10 gets one more slice, clipped at the edge.
std::vector<int> middleSliceXs(int width);
// The right end's x: width - 20.
int rightEndX(int width);

// Captions are never drawn smaller than this: a button too narrow for its
// caption at this size shows it clipped instead of unreadable.
inline constexpr double smallestCaptionPoints = 6.0;

// The caption's size on a button `width` pixels wide, starting from
// `points`: one point smaller at a time while width - 20 is less than the
// caption's width at that size (`captionWidth(points)` in pixels), but never
// below smallestCaptionPoints.
double fittedCaptionPoints(double points, int width, const std::function<int(double points)> &captionWidth);

// A mouse move over the button: what it draws and how its hot flag and the
// mouse capture change.
struct Move
{
    char draw = 0;  // the look drawn on the screen ('N', 'H', 'P'), or 0 for none
    bool takeCapture = false;
    bool releaseCapture = false;
    int hot = 0;  // the hot flag afterwards
    bool handPointer = false;  // the hand pointer (if the button has one), else the arrow
};
// `hot` the hot flag, `holdsCapture` whether the button holds the capture,
// `inside` from pointerInside, `onlyLeftButton` whether the buttons held are
// exactly the left one. Entering draws the pressed look with only the left
// button held, else the hover look, and takes the capture; leaving under
// capture draws the normal look and releases it; moves inside a hot button
// draw nothing.
Move mouseMove(int hot, bool holdsCapture, bool inside, bool onlyLeftButton);

}  // namespace skin::button
