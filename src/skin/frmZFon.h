#pragma once

#include "platform/Surface.h"

#include <QRgb>

#include <functional>

class QScreen;

// The backdrop: a borderless window over the whole screen, behind the
// program's windows, filled once with a dark four-corner gradient so that the
// desktop around a 1280 x 800 program is hidden. It never keeps the focus:
// whenever it is activated it hands the focus to the program's front window.
class frmZFon : public platform::Surface
{
    Q_OBJECT

public:
    // `frontWindow` picks the window to hand the focus to (the stage or
    // results window when one is open, else the settings window); it returns
    // nullptr while the settings window is minimised.
    frmZFon(QScreen *screen, std::function<QWidget *()> frontWindow);

    // Colours as 0xRRGGBB (top left, top right, bottom right, bottom left).
    // Two triangles, (0, 1, 2) and (0, 2, 3), meeting on the diagonal from
    // the top-left corner.
    void fillFourCornerGradient(QRgb topLeft, QRgb topRight, QRgb bottomRight, QRgb bottomLeft);

    // Activates the front window, when there is one.
    void handFocusOn();

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    std::function<QWidget *()> m_frontWindow;
};
