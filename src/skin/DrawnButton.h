#pragma once

#include "platform/Readable.h"
#include "platform/Surface.h"

#include <QCursor>
#include <QString>

#include <optional>

namespace skin {

class MouseCapture;

// A push button drawn from the template atlas (the rules are in
// skin/DrawnButtonRules.h): white, borderless, Tahoma 12.75 pt bold, in one
// of three looks, "N" normal, "H" hover and "P" pressed. Its persistent
// image always holds the normal look; hover and pressed are drawn on the
// screen and vanish at the next refresh.
//
// The button is hot (hot() == 1) while the pointer is over it and it holds
// the mouse capture (skin/MouseCapture.h, the one the window control strip
// uses too). A click counts only while it is hot: a press dragged out of the
// button and released outside does nothing. clicked() comes after the
// button has gone back to its normal look and idle state.
//
// It never takes the keyboard focus (the window's focus stays where it is)
// unless made reachable by the keyboard: then Tab stops on it, a dotted ring
// shows it has the focus, and Space or Enter clicks it.
//
// A reader reads a push button named by its caption, focused while it has the
// focus, whose Press action clicks it.
class DrawnButton : public platform::Surface, public platform::Readable
{
    Q_OBJECT

public:
    // `handPointer` the pointer shown while hot; without one the arrow stays.
    DrawnButton(const QString &caption, std::optional<QCursor> handPointer, QWidget *parent);

    QString caption() const { return m_caption; }
    // A new caption, drawn at once.
    void setCaption(const QString &caption);

    // Paints the whole button in the look `state` ("N", "H" or "P"; any other
    // text paints nothing) with `caption` over it, wherever the button draws
    // now: its persistent layer inside a PersistentDrawing, else the screen.
    // A caption too wide for the button shrinks the button's font for good.
    void drawButton(const QString &state, const QString &caption);

    // The caption's size in points: 12.75 until a caption had to shrink.
    double captionPoints() const { return m_captionPoints; }

    int hot() const { return m_hot; }
    bool holdsCapture() const;

    // The button's handlers, public so a test can drive them step by step:
    // a move to (x, y) pixels with `buttons` held, a press of any mouse
    // button, and a click (press and release of the left button on it).
    void buttonMouseMove(Qt::MouseButtons buttons, double x, double y);
    void buttonMouseDown();
    void buttonClick();

    // Lets Tab stop on the button and Space or Enter click it.
    void makeKeyboardReachable();

    // A click from the keyboard or a reader: clicked(), the look unchanged.
    void press();

    QAccessibleInterface *makeAccessible() override;

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The normal look into the persistent layer, shown at once.
    void drawNormalImage();

    QString m_caption;
    std::optional<QCursor> m_handPointer;
    MouseCapture &m_capture;
    int m_hot = 0;
    double m_captionPoints = 12.75;
};

}  // namespace skin
