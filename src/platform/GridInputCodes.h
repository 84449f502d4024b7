#pragma once

#include "platform/GridCodes.h"

#include <QString>
#include <QtCore/qnamespace.h>

namespace platform {

// The tables that turn Qt's keys, modifiers and mouse buttons into the
// numbers the grid's events carry (platform/GridCodes.h). Nothing here
// touches a widget.

// The key code of a Qt key; the keypad modifier selects the keypad's codes.
int gridKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

int gridShiftState(Qt::KeyboardModifiers modifiers);
int gridButtons(Qt::MouseButtons buttons);

// The character a key press gives the editor: Backspace, Return, Enter and
// Escape their control characters, any other key the first character of its
// text when printable, else None (Tab and Delete give none, they are keys
// the editor handles itself or leaves alone).
int gridCharacterCode(int qtKey, const QString &text);

}  // namespace platform
