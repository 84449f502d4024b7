#include "skin/DrawnButtonRules.h"

namespace skin::button {

const atlas::ButtonLook *lookOf(std::string_view state)
{
    return state.size() == 1 ? atlas::buttonLook(state[0]) : nullptr;
}

bool pointerInside(double x, double y, int width, int height)
{
    return x > 0 && x <= width && y > 0 && y <= height;
}

std::vector<int> middleSliceXs(int width)
{
    std::vector<int> xs;
    for (int i = 0; width / double(atlas::buttonSliceWidth) > i; ++i)
        xs.push_back(atlas::buttonSliceWidth * i);
    return xs;
}

int rightEndX(int width)
{
    return width - atlas::buttonEndWidth;
}

double fittedCaptionPoints(double points, int width, const std::function<int(double points)> &captionWidth)
{
    while (width - atlas::buttonEndWidth < captionWidth(points) && points - 1.0 >= smallestCaptionPoints)
        points -= 1.0;
    return points;
}

Move mouseMove(int hot, bool holdsCapture, bool inside, bool onlyLeftButton)
{
    Move move;
    move.hot = hot;
    if (!inside && holdsCapture && hot != 0)
        move.draw = 'N';
    if (inside) {
        if (hot == 0) {
            move.draw = onlyLeftButton ? 'P' : 'H';
            move.takeCapture = true;
        }
        move.hot = 1;
    }
    if (!inside && holdsCapture) {
        move.releaseCapture = true;
        move.hot = 0;
    }
    move.handPointer = move.hot == 1;
    return move;
}

}  // namespace skin::button
