#include "platform/Surface.h"

#include "platform/PointFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

Surface::Surface(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // The surface paints every pixel itself. Its images are made at the
    // first drawing or showing, at the size it has then.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
}

void Surface::fitImages()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (m_image.size() == pixels && m_image.devicePixelRatio() == ratio)
        return;
    // Growing keeps what was drawn, so a window enlarged before its next
    // composition still shows its old one; the new part shows the background.
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background);
    if (!m_image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = image;
    m_transient = QImage();
}

QImage &Surface::target()
{
    // A hidden window gets its resize event only when shown; its images
    // follow its size from the first drawing on.
    fitImages();
    if (m_persistent)
        return m_image;
    // Screen drawing gets its image when there is some: most surfaces never
    // draw on the screen, and a window-sized image is 4 MB.
    if (m_transient.isNull()) {
        m_transient = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
        m_transient.setDevicePixelRatio(m_image.devicePixelRatio());
        m_transient.fill(Qt::transparent);
    }
    return m_transient;
}

void Surface::afterDrawing()
{
    // Persistent drawing shows at the refresh; screen drawing at once.
    if (!m_persistent)
        update();
}

void Surface::clear()
{
    fitImages();
    if (m_persistent)
        m_image.fill(m_background);
    else if (!m_transient.isNull())
        m_transient.fill(Qt::transparent);
    afterDrawing();
}

void Surface::copyRect(const QImage &source, const QRect &sourceRect, const QPoint &target)
{
    const qreal ratio = source.devicePixelRatio();
    const QRectF from(sourceRect.x() * ratio, sourceRect.y() * ratio, sourceRect.width() * ratio,
                      sourceRect.height() * ratio);
    paintWith([&](QPainter &painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(target, sourceRect.size()), source, from);
    });
}

int Surface::textHeight() const
{
    return lineMetrics(m_font).height();
}

int Surface::textWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

void Surface::drawText(const QRect &rect, const QString &text, TextAlign align)
{
    const int advance = textWidth(text);
    int x = rect.left();
    if (align == TextAlign::Centre)
        x = rect.left() + (rect.width() - advance) / 2;
    else if (align == TextAlign::Right)
        x = rect.left() + rect.width() - advance;
    // The line's top at the rectangle's top, its baseline one ascent below.
    const int baseline = rect.top() + lineMetrics(m_font).ascent;
    paintWith([&](QPainter &painter) {
        painter.setClipRect(rect);
        painter.setFont(m_font);
        painter.setPen(m_textColour);
        painter.drawText(QPoint(x, baseline), text);
    });
}

void Surface::refresh()
{
    Q_ASSERT(!m_batch);
    m_transient = QImage();
    update();
}

QImage Surface::screenImage() const
{
    QImage shown = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!m_transient.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(QPointF(0, 0), m_transient);
    }
    return shown;
}

void Surface::paintEvent(QPaintEvent *event)
{
    fitImages();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, QRectF(QPointF(event->rect().topLeft()) * m_image.devicePixelRatio(),
                                                     QSizeF(event->rect().size()) * m_image.devicePixelRatio()));
    if (!m_transient.isNull()) {
        painter.drawImage(event->rect(), m_transient,
                          QRectF(QPointF(event->rect().topLeft()) * m_transient.devicePixelRatio(),
                                 QSizeF(event->rect().size()) * m_transient.devicePixelRatio()));
    }
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImages();
    emit resized();
}
