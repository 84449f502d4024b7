#pragma once

#include <QColor>
#include <QCursor>
#include <QString>

#include <string>
#include <string_view>

class QWidget;

// What the program's windows share: their background colour, the hand over
// what can be clicked, the user's decimal separator, text between the core's
// std::string and Qt, and the place of a window opened over the settings
// window.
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
// window's header stays in sight, and as much less high.
void placeUnderHeader(QWidget &window, const QRect &settings);

}  // namespace skin
