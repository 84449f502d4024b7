#pragma once

#include "platform/Surface.h"

#include <QRgb>

#include <QList>

#include <functional>

class QScreen;

// The backdrop: a borderless window over the whole screen, behind the
// program's windows, filled once with a dark four-corner gradient so that the
// desktop around a 1280 x 800 program is hidden. It never keeps the focus and
// never stands over the program: whenever it is activated it raises the
// program's windows over itself, in their order, and hands the focus to the
// front one.
class frmZFon : public platform::Surface
{
    Q_OBJECT

public:
    // `programWindows` gives the program's windows back to front (the
    // settings window, then any window open over it); none while the
    // settings window is minimised.
    frmZFon(QScreen *screen, std::function<QList<QWidget *>()> programWindows);

    // Colours as 0xRRGGBB (top left, top right, bottom right, bottom left).
    // Two triangles, (0, 1, 2) and (0, 2, 3), meeting on the diagonal from
    // the top-left corner.
    void fillFourCornerGradient(QRgb topLeft, QRgb topRight, QRgb bottomRight, QRgb bottomLeft);

    // Raises the program's windows in their order and activates the front
    // one, when there are any.
    void handFocusOn();

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    std::function<QList<QWidget *>()> m_programWindows;
};
