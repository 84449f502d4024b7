#include "skin/WindowKit.h"

#include "platform/PointFont.h"
#include "platform/Surface.h"
#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"

#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <utility>

namespace skin {

namespace {

constexpr int headerHeight = 25;

// Watches its window (its parent) for the next paint, then queues `then` on
// the context, when that is still there, and goes.
class NextPaint : public QObject
{
public:
    NextPaint(QWidget &window, QObject &context, std::function<void()> then)
        : QObject(&window), m_context(&context), m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (m_context)
                QMetaObject::invokeMethod(m_context, std::move(m_then), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
};

}  // namespace

QCursor handCursor()
{
    // One cursor for all: each new one is a picture unpacked and a cursor
    // made on the display again, and a window sets it on a dozen controls.
    static const QCursor *const hand
        = new QCursor(loadPicture(pictures::handCursor), pictures::handCursorHotX, pictures::handCursorHotY);
    return *hand;
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

void placeUnderHeader(QWidget &window, const QRect &settings)
{
    window.setGeometry(underHeader(settings));
}

QRect underHeader(const QRect &settings)
{
    return {settings.x(), settings.y() + headerHeight, settings.width(), settings.height() - headerHeight};
}

void afterNextPaint(QWidget &window, QObject &context, std::function<void()> then)
{
    new NextPaint(window, context, std::move(then));
}

void drawNoticeLine(platform::Surface &window, const QRect &line, const QString &words, const QColor &ink)
{
    // The plain face: the bold one leaves a gap after each "/" of a path.
    const QFont font = platform::pointFont("Tahoma", 8.25);
    window.paintWith([&](QPainter &p) {
        // The whole line each time: an older notice must not show through a
        // newer one.
        p.fillRect(line, windowColour);
        if (words.isEmpty())
            return;
        p.setFont(font);
        p.setPen(ink);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, words);
    });
}

}  // namespace skin
