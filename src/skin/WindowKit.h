#pragma once

#include <QColor>
#include <QCursor>
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QObject;
class QRect;
class QWidget;
namespace platform {
class Surface;
}

// What the program's windows share: their background colour, the hand over
// what can be clicked, the user's decimal separator, text between the core's
// std::string and Qt, the place of a window opened over the settings
// window, and work put off until a window has painted.
namespace skin {

// The windows' panel blue, behind everything they draw.
inline const QColor windowColour(0xC5, 0xD6, 0xED);
// The settings window's caption red.
inline const QColor captionColour(0xC0, 0x00, 0x00);

// The hand cursor (pictures::handCursor) with its hot spot on the fingertip.
QCursor handCursor();

// The user's own decimal separator, for the numbers the windows show.
std::string decimalSeparator();

// The core's UTF-8 text as Qt's.
inline QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Puts `window` over `settings`, 25 pixels below its top so the settings
// window's header stays in sight, and as much less high: at underHeader().
void placeUnderHeader(QWidget &window, const QRect &settings);
QRect underHeader(const QRect &settings);

// Calls `then` once `window` has painted next, queued after that paint and
// whatever else it brings; never once `context` is gone. The watch goes with
// the window when it goes unpainted.
void afterNextPaint(QWidget &window, QObject &context, std::function<void()> then);

// The line where the records and the results say what became of the
// history: `words` in 8.25-point Tahoma, `ink` coloured, left-aligned in
// `line`, drawn with the window's current drawing mode (persistent or not)
// over the window's colour; empty words leave the line as the window is
// without it.
void drawNoticeLine(platform::Surface &window, const QRect &line, const QString &words, const QColor &ink);

}  // namespace skin
