#include "skin/WindowControlStrip.h"

#include "skin/AtlasRegions.h"
#include "skin/ScreenComposition.h"

#include <QMouseEvent>

namespace {

// Glyph column of items 1 to 4.
constexpr int glyphColumns[]
    = {atlas::glyphUpDown, atlas::glyphMinimise, atlas::glyphGreyedMaximise, atlas::glyphClose};

}  // namespace

WindowControlStrip::WindowControlStrip(QWidget *parent)
    : platform::Surface(parent),
      // Leaving the strip, below the items as much as beside them: see the
      // class comment.
      m_capture(*new skin::MouseCapture(*this, [this] { stripMouseMove(Qt::NoButton, -1.0); }))
{
    setObjectName("PFormKontrol");
    setBackgroundColour(Qt::white);
    setMouseTracking(true);
    resize(stripWidth, stripHeight);
}

void WindowControlStrip::drawIdleLook()
{
    {
        PersistentDrawing persistent(*this);
        for (int item = 1; item <= 4; ++item)
            drawItem(item, ItemLook::Normal);
    }
    refresh();
}

int WindowControlStrip::hitTest(double x)
{
    int item = 0;
    if (x > 0 && x <= 17)
        item = 1;
    else if (x > 17 && x <= 34)
        item = 2;
    else if (x > 34 && x <= 51)
        item = 3;
    else if (x > 51 && x <= 68)
        item = 4;
    return item == 3 ? 0 : item;
}

void WindowControlStrip::drawItem(int item, ItemLook look)
{
    if (item < 1 || item > 4)
        return;
    const int row = look == ItemLook::Normal ? atlas::glyphNormal
        : look == ItemLook::Hover            ? atlas::glyphHover
                                             : atlas::glyphPressed;
    skin::copyFromAtlas(*this, atlas::glyphCell(glyphColumns[item - 1], row), itemWidth * (item - 1), 0);
}

void WindowControlStrip::stripMouseMove(Qt::MouseButtons buttons, double x)
{
    const int e = hitTest(x);
    if ((e != 0 && e != m_hotStripItem) || (e == 0 && m_capture.held()))
        drawItem(m_hotStripItem, ItemLook::Normal);
    if (e == 0) {
        if (m_capture.held()) {
            m_capture.release();
            m_hotStripItem = 0;
        }
        return;
    }
    if (e != m_hotStripItem) {
        drawItem(e, buttons == Qt::LeftButton ? ItemLook::Pressed : ItemLook::Hover);
        m_capture.take();
    }
    m_hotStripItem = e;
}

void WindowControlStrip::stripMouseDown()
{
    drawItem(m_hotStripItem, ItemLook::Pressed);
}

void WindowControlStrip::stripClick()
{
    m_capture.release();
    const int item = m_hotStripItem;
    pressItem(item);
    if (item != 1 && item != 2)
        return;
    // Back to the normal look, for good: into the persistent layer.
    {
        PersistentDrawing persistent(*this);
        drawItem(item, ItemLook::Normal);
    }
    refresh();
    m_hotStripItem = 0;
}

void WindowControlStrip::pressItem(int item)
{
    if (item == 1)
        emit toggleBackdropClicked();
    else if (item == 2)
        emit minimiseClicked();
    else if (item == 4)
        emit closeClicked();
}

QAccessibleInterface *WindowControlStrip::makeAccessible()
{
    return platform::makeRowsAccessible(*this, *this);
}

QString WindowControlStrip::text(int row, int) const
{
    static const char *const names[] = {"Show or hide the backdrop", "Minimise", "Maximise", "Close"};
    return row >= 0 && row < 4 ? QString::fromLatin1(names[row]) : QString();
}

void WindowControlStrip::mouseMoveEvent(QMouseEvent *event)
{
    stripMouseMove(event->buttons(), event->position().x());
}

void WindowControlStrip::mousePressEvent(QMouseEvent *event)
{
    // The click of item 1 or 2 has ended the hover; no move need come before
    // the next press at the same spot.
    stripMouseMove(event->buttons(), event->position().x());
    stripMouseDown();
}

void WindowControlStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release on the strip.
    if (rect().contains(event->position().toPoint()))
        stripClick();
}
