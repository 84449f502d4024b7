#include "skin/WindowKit.h"

#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QStaticText>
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
    return QCursor(loadPicture(pictures::handCursor), pictures::handCursorHotX, pictures::handCursorHotY);
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

void placeUnderHeader(QWidget &window, const QRect &settings)
{
    window.setGeometry(settings.x(), settings.y() + headerHeight, settings.width(), settings.height() - headerHeight);
}

void afterNextPaint(QWidget &window, QObject &context, std::function<void()> then)
{
    new NextPaint(window, context, std::move(then));
}

QPixmap markedCharacters(const QString &text, const std::vector<bool> &marked, const QFont &font,
                         const QColor &background, double pixelRatio)
{
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    const QSize size = laidOut.size().toSize();
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < text.size() && std::size_t(i) < marked.size(); ++i) {
        if (!marked[std::size_t(i)])
            continue;
        const double left = metrics.horizontalAdvance(text.left(i));
        const double right = metrics.horizontalAdvance(text.left(i + 1));
        painter.fillRect(QRectF(left, 0, right - left, size.height()), background);
    }
    return picture;
}

}  // namespace skin
