#pragma once

#include "skin/AtlasRegions.h"
#include "skin/ScreenComposition.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

// Pixel checks for the window tests, computed from the numbers the windows
// draw with.

// A colour written as 0xRRGGBB, as the program writes them.
inline QColor rgbColour(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// A pixel of `image`, opaque.
inline QRgb opaquePixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The first and last column holding a pixel of `colour` in rows top to
// bottom - 1: where a title of that colour begins and ends. (width, -1) when
// there is none.
inline std::pair<int, int> columnsWith(const QImage &image, QRgb colour, int top, int bottom)
{
    int first = image.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (opaquePixel(image, x, y) == colour) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Whether the window's outline (on either side its two columns from
// atlas::sideMargin in) shows at each row of `rows` of `image`, a grab of the
// whole window with its controls, as it does at row `plainRow`, where nothing
// stands over it: no part of the window lies over its outline there.
inline bool outlineShows(const QImage &image, std::pair<int, int> rows, int plainRow)
{
    const int w = image.width();
    for (int y = rows.first; y <= rows.second; ++y)
        for (int x : {atlas::sideMargin, atlas::sideMargin + 1, w - 2 - atlas::sideMargin, w - 1 - atlas::sideMargin})
            if (opaquePixel(image, x, y) != opaquePixel(image, x, plainRow))
                return false;
    return true;
}

// Whether a settings window `width` pixels wide shows the settings screen's
// top in `image` (its persistent image): beside the right corner the settings
// top tile shows its interior from row 25 on, where the competition
// background shows its header bar.
inline bool settingsTopDrawn(const QImage &image, int width)
{
    const int x = width - 45;
    for (int y = 25; y < 97; ++y)
        if (opaquePixel(image, x, y) != opaquePixel(skin::pSablon(1.0), atlas::settingsTopTile.x + x % 10, y))
            return false;
    return true;
}

// The control frame's 4-pixel ring around `control` in `image`, darkest
// outside at the top and left, checked across the middle of each side and 20
// pixels in from each end of the top and bottom. Empty when it is all there,
// else the first pixel that differs.
inline QString controlFrameMismatch(const QImage &image, const QRect &control)
{
    const QRect &g = control;
    const int midY = g.top() + g.height() / 2;
    auto check = [&](int x, int y, std::uint32_t expected) {
        return opaquePixel(image, x, y) == rgbColour(expected).rgb() ? QString()
                                                                     : QString("(%1, %2) is %3, not #%4")
                                                                           .arg(x)
                                                                           .arg(y)
                                                                           .arg(QColor(image.pixel(x, y)).name())
                                                                           .arg(expected, 6, 16, QChar('0'));
    };
    for (int i = 0; i < 4; ++i) {
        for (int x : {g.left() + 20, g.left() + g.width() / 2, g.right() - 20}) {
            for (const QString &m : {check(x, g.top() - 4 + i, atlas::frameTopRowColours[std::size_t(i)]),
                                     check(x, g.bottom() + 1 + i, atlas::frameBottomRowColours[std::size_t(i)])})
                if (!m.isEmpty())
                    return m;
        }
        for (const QString &m : {check(g.left() - 4 + i, midY, atlas::frameLeftColumnColours[std::size_t(i)]),
                                 check(g.right() + 1 + i, midY, atlas::frameRightColumnColours[std::size_t(i)])})
            if (!m.isEmpty())
                return m;
    }
    return {};
}
