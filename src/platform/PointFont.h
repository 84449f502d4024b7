#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Fonts as the program's screens are laid out: 96 pixels to the inch and
// line metrics taken from the font's OS/2 table (usWinAscent and
// usWinDescent), the line every caption and title is placed by. Qt would take
// the typographic ascent of some faces instead (Tahoma's line is then 16
// pixels at 12 pt rather than 19) and move every caption and title.

// A font of `points` points, its pixel height rounded to a whole pixel
// (8.25 pt is 11 px, 12 pt is 16 px, 28 pt is 37 px). Sizes are fixed in
// pixels so text never depends on the screen's own DPI setting.
QFont pointFont(const QString &face, double points, bool bold = false, bool underline = false);

// The same font at another size, face and styles kept.
QFont withPoints(QFont font, double points);

struct LineMetrics
{
    int ascent = 0;  // top of the line to the baseline
    int descent = 0;  // baseline to the bottom of the line
    int height() const { return ascent + descent; }
};

LineMetrics lineMetrics(const QFont &font);

}  // namespace platform
