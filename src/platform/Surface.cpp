#include "platform/Surface.h"

#include "platform/PointFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

namespace platform {

Surface::Surface(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // The surface paints every pixel itself. Its images are made when
    // something is drawn into them, at the size it has then.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
}

QImage Surface::backgroundImage() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background);
    return image;
}

void Surface::fitImages(bool makeImage)
{
    // Until something is drawn into it, the persistent image would be all
    // background: it is not made (a panel that only shows its colour never
    // needs one).
    if (m_image.isNull() && !makeImage)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (m_image.size() == pixels && m_image.devicePixelRatio() == ratio)
        return;
    // Growing keeps what was drawn, so a window enlarged before its next
    // composition still shows its old one; the new part shows the background.
    QImage image = backgroundImage();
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
    fitImages(true);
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
    fitImages(false);
    if (m_persistent && !m_image.isNull())
        m_image.fill(m_background);
    else if (!m_transient.isNull())
        m_transient.fill(Qt::transparent);
    afterDrawing();
}

void Surface::setPersistentImage(QImage image)
{
    Q_ASSERT(m_persistent && !m_batch);
    Q_ASSERT(image.size() == (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1)));
    Q_ASSERT(image.devicePixelRatio() == devicePixelRatioF());
    m_image = std::move(image);
    afterDrawing();
}

void copyImageRect(QPainter &painter, const QImage &source, const QRect &sourceRect, const QPoint &target)
{
    const qreal ratio = source.devicePixelRatio();
    const QRectF from(sourceRect.x() * ratio, sourceRect.y() * ratio, sourceRect.width() * ratio,
                      sourceRect.height() * ratio);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(target, sourceRect.size()), source, from);
}

void Surface::copyRect(const QImage &source, const QRect &sourceRect, const QPoint &target)
{
    paintWith([&](QPainter &painter) { copyImageRect(painter, source, sourceRect, target); });
}

int Surface::textHeight() const
{
    if (!m_lineMetrics)
        m_lineMetrics = lineMetrics(m_font);
    return m_lineMetrics->height();
}

int Surface::textWidth(const QString &text) const
{
    return m_textMetrics.horizontalAdvance(text);
}

void Surface::setTextFont(const QFont &font)
{
    m_font = font;
    m_textMetrics = QFontMetrics(font);
    m_lineMetrics.reset();
}

int textLineLeft(const QRect &rect, int advance, Surface::TextAlign align)
{
    if (align == Surface::TextAlign::Centre)
        return rect.left() + (rect.width() - advance) / 2;
    if (align == Surface::TextAlign::Right)
        return rect.left() + rect.width() - advance;
    return rect.left();
}

void drawTextLine(QPainter &painter, const QFont &font, const QColor &colour, const QRect &rect, int left, int ascent,
                  const QString &text)
{
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(left, rect.top() + ascent), text);
}

void Surface::drawText(const QRect &rect, const QString &text, TextAlign align)
{
    const int left = textLineLeft(rect, textWidth(text), align);
    // The line's top at the rectangle's top, its baseline one ascent below.
    if (!m_lineMetrics)
        m_lineMetrics = lineMetrics(m_font);
    paintWith([&](QPainter &painter) {
        drawTextLine(painter, m_font, m_textColour, rect, left, m_lineMetrics->ascent, text);
        m_fontInUse = painter.font();
    });
}

void Surface::refresh()
{
    refresh(rect());
}

void Surface::refresh(const QRegion &part)
{
    Q_ASSERT(!m_batch);
    m_transient = QImage();
    update(part);
}

QImage Surface::persistentImage() const
{
    return m_image.isNull() ? backgroundImage() : m_image;
}

QImage Surface::screenImage() const
{
    QImage shown = persistentImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!m_transient.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(QPointF(0, 0), m_transient);
    }
    return shown;
}

namespace {

// `rect` of `image` (in logical pixels) onto the same place.
void drawPart(QPainter &painter, const QImage &image, const QRect &rect)
{
    const qreal ratio = image.devicePixelRatio();
    painter.drawImage(rect, image, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

}  // namespace

void Surface::paintEvent(QPaintEvent *event)
{
    fitImages(false);
    QPainter painter(this);
    // Rectangle by rectangle: with one rectangle as the clip the painter
    // copies the image's rows straight, where a region with holes for the
    // children would have it blend span by span on helper threads.
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        if (m_image.isNull())
            painter.fillRect(rect, m_background);
        else
            drawPart(painter, m_image, rect);
        if (!m_transient.isNull())
            drawPart(painter, m_transient, rect);
    }
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImages(false);
    emit resized();
}

}  // namespace platform
