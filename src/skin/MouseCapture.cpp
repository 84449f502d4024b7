#include "skin/MouseCapture.h"

#include <QEvent>
#include <QWidget>

namespace skin {

namespace {

// The control holding the capture; null when none does or it is gone.
QPointer<QWidget> &captureHolder()
{
    static QPointer<QWidget> holder;
    return holder;
}

}  // namespace

MouseCapture::MouseCapture(QWidget &control, std::function<void()> pointerLeft)
    : QObject(&control), m_control(control), m_pointerLeft(std::move(pointerLeft))
{
    control.installEventFilter(this);
}

void MouseCapture::take()
{
    captureHolder() = &m_control;
}

void MouseCapture::release()
{
    if (held())
        captureHolder() = nullptr;
}

bool MouseCapture::held() const
{
    return captureHolder() == &m_control;
}

bool MouseCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_control && event->type() == QEvent::Leave && held())
        m_pointerLeft();
    return QObject::eventFilter(watched, event);
}

}  // namespace skin
