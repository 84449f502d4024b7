#pragma once

#include <Qt>

class QWidget;

namespace platform {

// The window flags of a backdrop: a borderless window kept out of the
// taskbar. On X11 it is a plain window, not a tool window: a tool window
// without an owner is transient for the whole program, and window managers
// keep such a window above every other window of the program, the settings
// window included.
Qt::WindowFlags bottomWindowFlags();

// Marks `window` (made with bottomWindowFlags(), not shown yet) as the
// desktop's background on X11, so that window managers keep it below every
// other window and out of the taskbar. Does nothing on other platforms.
void markAsBottomWindow(QWidget &window);

}  // namespace platform
