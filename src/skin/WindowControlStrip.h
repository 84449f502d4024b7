#pragma once

#include "platform/ReadableRows.h"
#include "platform/Surface.h"
#include "skin/MouseCapture.h"

// PFormKontrol: the settings window's caption buttons, four 17 x 15 items
// drawn from the template atlas at x = 0, 17, 34 and 51:
//   1 shows or hides the backdrop, 2 minimises, 3 is greyed and inert,
//   4 closes the program.
// The persistent layer holds the normal looks; hover and pressed looks are
// screen drawing and vanish at the next refresh.
//
// The strip holds the mouse capture (skin::MouseCapture, shared with the
// drawn buttons) from the moment the pointer comes onto an item until it
// leaves the items: while it does, leaving the strip counts as a move onto
// no item.
//
// Deliberately, the strip takes no mouse grab of its own: leaving it in any
// direction ends the hover, downwards as much as sideways, although the hit
// test looks at x alone. The header below the close item is not the close
// item, and a press there must never close the program.
//
// A press acts on the item under the pointer whether or not a move came
// first: a second click at the same spot (after item 1 or 2 has gone back
// to idle) works like the first.
//
// A reader reads a tool bar of four push buttons named for what they do, the
// greyed one disabled; each one's Press action is its click.
class WindowControlStrip : public platform::Surface, public platform::Readable, public platform::ReadableRows
{
    Q_OBJECT

public:
    static constexpr int itemWidth = 17;
    static constexpr int stripWidth = 68;
    static constexpr int stripHeight = 15;

    explicit WindowControlStrip(QWidget *parent = nullptr);

    // The four items in their normal look, into the persistent layer.
    void drawIdleLook();

    // Item under x (pixels from the strip's left; y does not matter): 1 for
    // 0 < x <= 17, 2 for 17 < x <= 34, 4 for 51 < x <= 68, else 0; the
    // greyed item 3 counts as 0.
    static int hitTest(double x);

    // The strip's handlers, public so a test can drive them move by move.
    void stripMouseMove(Qt::MouseButtons buttons, double x);
    void stripMouseDown();
    void stripClick();

    int hotStripItem() const { return m_hotStripItem; }
    bool holdsCapture() const { return m_capture.held(); }

    // What item 1, 2 or 4 does, without the mouse: a reader's Press.
    void pressItem(int item);

    // The items as a reader reads them.
    QAccessibleInterface *makeAccessible() override;
    Shape shape() const override { return Shape::Buttons; }
    int rowCount() const override { return 4; }
    QString text(int row, int column) const override;
    bool enabled(int row) const override { return row != 2; }
    bool choosable(int row) const override { return row != 2; }
    void choose(int row) override { pressItem(row + 1); }
    QRect cellRect(int row, int) const override { return QRect(itemWidth * row, 0, itemWidth, stripHeight); }

signals:
    void toggleBackdropClicked();
    void minimiseClicked();
    void closeClicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class ItemLook { Normal, Hover, Pressed };
    void drawItem(int item, ItemLook look);

    int m_hotStripItem = 0;
    skin::MouseCapture &m_capture;
};
