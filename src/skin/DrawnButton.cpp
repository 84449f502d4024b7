#include "skin/DrawnButton.h"

#include "platform/PointFont.h"
#include "skin/DrawnButtonRules.h"
#include "skin/MouseCapture.h"
#include "skin/ScreenComposition.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace skin {

namespace {

class DrawnButtonAccessible : public platform::PressableAccessible
{
public:
    explicit DrawnButtonAccessible(DrawnButton &button)
        : PressableAccessible(button, QAccessible::Button, [&button] { button.press(); })
    {}

    DrawnButton &button() const { return *static_cast<DrawnButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button().accessibleName().isEmpty())
            return button().caption();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

DrawnButton::DrawnButton(const QString &caption, std::optional<QCursor> handPointer, QWidget *parent)
    : platform::Surface(parent), m_caption(caption), m_handPointer(std::move(handPointer)),
      // Leaving the button while it holds the capture is a move outside.
      m_capture(*new MouseCapture(*this, [this] { buttonMouseMove(Qt::NoButton, -1.0, -1.0); }))
{
    setBackgroundColour(Qt::white);
    setTextFont(platform::pointFont("Tahoma", m_captionPoints, true));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

bool DrawnButton::holdsCapture() const
{
    return m_capture.held();
}

void DrawnButton::drawButton(const QString &state, const QString &caption)
{
    const atlas::ButtonLook *look = button::lookOf(state.toStdString());
    if (!look)
        return;
    const int W = width();
    const int H = height();
    {
        Batch batch(*this);
        for (int x : button::middleSliceXs(W))
            copyFromAtlas(*this, look->middleSlice, x, 0);
        copyFromAtlas(*this, look->leftEnd, 0, 0);
        copyFromAtlas(*this, look->rightEnd, button::rightEndX(W), 0);
    }
    const QFont font = textFont();
    const double points = button::fittedCaptionPoints(m_captionPoints, W, [&](double p) {
        return QFontMetrics(platform::withPoints(font, p)).horizontalAdvance(caption);
    });
    if (points != m_captionPoints) {
        m_captionPoints = points;
        setTextFont(platform::withPoints(font, points));
    }
    setTextColour(QColor::fromRgb(QRgb(0xFF000000u | look->captionColour)));
    // One line centred both ways in (0, 0, W, H).
    const int lineHeight = textHeight();
    drawText(QRect(0, (H - lineHeight) / 2, W, lineHeight), caption, TextAlign::Centre);
}

void DrawnButton::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    drawNormalImage();
}

void DrawnButton::drawNormalImage()
{
    {
        PersistentDrawing persistent(*this);
        clear();
        drawButton("N", m_caption);
    }
    refresh();
}

void DrawnButton::buttonMouseMove(Qt::MouseButtons buttons, double x, double y)
{
    const button::Move move = button::mouseMove(m_hot, m_capture.held(), button::pointerInside(x, y, width(), height()),
                                                buttons == Qt::LeftButton);
    if (move.draw)
        drawButton(QString(QChar(move.draw)), m_caption);
    if (move.takeCapture)
        m_capture.take();
    if (move.releaseCapture)
        m_capture.release();
    m_hot = move.hot;
    if (move.handPointer && m_handPointer)
        setCursor(*m_handPointer);
    else
        setCursor(Qt::ArrowCursor);
}

void DrawnButton::buttonMouseDown()
{
    if (m_hot == 1)
        drawButton("P", m_caption);
}

void DrawnButton::buttonClick()
{
    if (m_hot == 0)
        return;
    m_capture.release();
    drawNormalImage();
    m_hot = 0;
    emit clicked();
}

void DrawnButton::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    drawNormalImage();
}

void DrawnButton::mouseMoveEvent(QMouseEvent *event)
{
    buttonMouseMove(event->buttons(), event->position().x(), event->position().y());
}

void DrawnButton::mousePressEvent(QMouseEvent *event)
{
    // Qt's press comes with no move before it when the pointer has not moved
    // since the last click; the move makes the button hot again.
    buttonMouseMove(event->buttons(), event->position().x(), event->position().y());
    buttonMouseDown();
}

void DrawnButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click: the left button pressed and released on the button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        buttonClick();
}

void DrawnButton::makeKeyboardReachable()
{
    setFocusPolicy(Qt::TabFocus);
}

void DrawnButton::press()
{
    emit clicked();
}

QAccessibleInterface *DrawnButton::makeAccessible()
{
    return new DrawnButtonAccessible(*this);
}

void DrawnButton::paintEvent(QPaintEvent *event)
{
    platform::Surface::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(8, 6, -9, -7));
}

void DrawnButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (focusPolicy() != Qt::NoFocus && !event->isAutoRepeat()
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        press();
        return;
    }
    platform::Surface::keyPressEvent(event);
}

void DrawnButton::focusInEvent(QFocusEvent *event)
{
    platform::Surface::focusInEvent(event);
    update();
}

void DrawnButton::focusOutEvent(QFocusEvent *event)
{
    platform::Surface::focusOutEvent(event);
    update();
}

}  // namespace skin
