#include "platform/Surface.h"

#include "platform/PointFont.h"
#include "platform/ProcessMemory.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>

namespace platform {

namespace {

// Plain copy, with `painter`, of `sourceRect` (in the source's logical
// pixels) of `source` to `target`.
void copyImageRect(QPainter &painter, const QImage &source, const QRect &sourceRect, const QPoint &target)
{
    const qreal ratio = source.devicePixelRatio();
    const QRectF from(sourceRect.x() * ratio, sourceRect.y() * ratio, sourceRect.width() * ratio,
                      sourceRect.height() * ratio);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(target, sourceRect.size()), source, from);
}

// Where one line of text `advance` pixels wide starts when aligned in `rect`.
int textLineLeft(const QRect &rect, int advance, Surface::TextAlign align)
{
    if (align == Surface::TextAlign::Centre)
        return rect.left() + (rect.width() - advance) / 2;
    if (align == Surface::TextAlign::Right)
        return rect.left() + rect.width() - advance;
    return rect.left();
}

// One line of `text` with `painter` in `font` and `colour`, its left end on
// its baseline at `start`, clipped to `clip`.
void drawTextLine(QPainter &painter, const QFont &font, const QColor &colour, const QRect &clip, const QPoint &start,
                  const QString &text)
{
    painter.setClipRect(clip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(start, text);
}

}  // namespace

Surface::Surface(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // The surface paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::prepareFirstPaint()
{
    if (!isWindow() || testAttribute(Qt::WA_WState_Created))
        return;
    // Platforms whose buffer is made by the resize and kept until painted
    // into; Wayland's, for one, has none outside a paint.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen"))
        return;
    // What show() would make first. (winId() would make it too, but would
    // also give every control of the window's owner a native window.)
    create();
    QBackingStore *store = backingStore();
    if (!store)
        return;
    store->resize(size());
    QPaintDevice *device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return;
    const auto *buffer = static_cast<const QImage *>(device);
    const uchar *data = buffer->constBits();
    const auto bytes = std::size_t(buffer->sizeInBytes());
    m_firstPaintPages = std::async(std::launch::async, [data, bytes] {
        // Never at the cost of the window being shown, nor of the display
        // server showing it.
        runOnlyInSpareTime();
        takePages(data, bytes);
    });
}

void Surface::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
}

QSize Surface::pixelSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

QImage Surface::backgroundImage() const
{
    QImage image(pixelSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(m_background);
    return image;
}

void Surface::fitImages()
{
    // A hidden window gets its resize event only when shown: the layer
    // follows the size the surface has at each drawing and paint.
    if (size() != m_fittedSize) {
        // What a smaller surface cut off stays cut off when it grows again,
        // and the new part shows the background.
        const QRect inside = rect();
        for (Drawn &drawn : m_drawn)
            drawn.bounds &= inside;
        std::erase_if(m_drawn, [](const Drawn &drawn) { return drawn.bounds.isEmpty(); });
        if (m_drawn.empty())
            m_drawnTexts.clear();
        m_fittedSize = size();
        m_drawnImage = QImage();
    }
    // The ratio asks the screen the surface is on, which a window not yet
    // shown looks up by its place: only when there is an image to fit.
    if (m_transient.isNull() && m_image.isNull())
        return;
    const QSize pixels = pixelSize();
    const qreal ratio = devicePixelRatioF();
    if (!m_transient.isNull() && (m_transient.size() != pixels || m_transient.devicePixelRatio() != ratio))
        m_transient = QImage();
    if (m_image.isNull() || (m_image.size() == pixels && m_image.devicePixelRatio() == ratio))
        return;
    // Growing keeps what was drawn, so a window enlarged before its next
    // composition still shows its old one; the new part shows the background.
    QImage image = backgroundImage();
    {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = image;
    m_transient = QImage();
}

QImage &Surface::target()
{
    fitImages();
    if (m_persistent) {
        if (m_image.isNull()) {
            // Drawing that is not kept as a list: the list drawn into an
            // image, which holds the layer from now on.
            QImage image = backgroundImage();
            {
                QPainter painter(&image);
                drawRecorded(painter, rect());
            }
            m_image = image;
            m_drawn.clear();
            m_drawnTexts.clear();
            m_drawnImage = QImage();
        }
        return m_image;
    }
    // Screen drawing gets its image when there is some: most surfaces never
    // draw on the screen, and a window-sized image is 4 MB.
    if (m_transient.isNull()) {
        m_transient = QImage(pixelSize(), QImage::Format_ARGB32_Premultiplied);
        m_transient.setDevicePixelRatio(devicePixelRatioF());
        m_transient.fill(Qt::transparent);
    }
    return m_transient;
}

QPainter *Surface::batchPainter()
{
    if (!m_batch)
        return nullptr;
    if (!m_batch->m_painter)
        m_batch->m_painter.emplace(&target());
    return &*m_batch->m_painter;
}

void Surface::afterDrawing()
{
    // Persistent drawing shows at the refresh; screen drawing at once.
    if (m_persistent)
        m_drawnImage = QImage();
    else
        update();
}

bool Surface::record(Drawn drawn, std::optional<DrawnText> text)
{
    // A layer drawn over and over without being cleared would grow without
    // end: past this many items it is kept as an image instead, which the
    // caller then draws into.
    constexpr std::size_t mostDrawn = 4096;
    fitImages();
    drawn.bounds &= rect();
    if (drawn.bounds.isEmpty())
        return true;
    if (m_drawn.size() >= mostDrawn) {
        target();
        return false;
    }
    if (text) {
        drawn.text = m_drawnTexts.size();
        m_drawnTexts.push_back(std::move(*text));
    }
    m_drawn.push_back(std::move(drawn));
    return true;
}

void Surface::drawRecorded(QPainter &painter, const QRect &area)
{
    // `area` is the clip: a copy cut by the surface's edge, or a line of text
    // (clipped to its rectangle), narrows it while it is drawn. Setting a
    // clip costs more than most copies, so a whole copy does without.
    painter.setClipRect(area);
    for (const Drawn &drawn : m_drawn) {
        if (!drawn.bounds.intersects(area))
            continue;
        if (!drawn.source.isNull()) {
            const bool whole = drawn.bounds.size() == drawn.sourceRect.size();
            if (!whole)
                painter.setClipRect(drawn.bounds & area);
            copyImageRect(painter, drawn.source, drawn.sourceRect, drawn.target);
            if (!whole)
                painter.setClipRect(area);
            continue;
        }
        const DrawnText &text = m_drawnTexts[drawn.text];
        drawTextLine(painter, text.font, text.colour, drawn.bounds & area, text.start, text.text);
        m_fontInUse = painter.font();
        painter.setClipRect(area);
    }
}

void Surface::clear()
{
    fitImages();
    if (m_persistent) {
        m_drawn.clear();
        m_drawnTexts.clear();
        if (!m_image.isNull())
            m_image.fill(m_background);
    } else if (!m_transient.isNull()) {
        m_transient.fill(Qt::transparent);
    }
    afterDrawing();
}

void Surface::copyRect(const QImage &source, const QRect &sourceRect, const QPoint &target)
{
    if (recording() && record(Drawn{QRect(target, sourceRect.size()), source, sourceRect, target})) {
        afterDrawing();
        return;
    }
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
    if (!m_measured || m_measured->first != text)
        m_measured.emplace(text, m_textMetrics.horizontalAdvance(text));
    return m_measured->second;
}

void Surface::setTextFont(const QFont &font)
{
    m_font = font;
    m_textMetrics = QFontMetrics(font);
    m_lineMetrics.reset();
    m_measured.reset();
}

void Surface::drawText(const QRect &rect, const QString &text, TextAlign align)
{
    // The line's top at the rectangle's top, its baseline one ascent below.
    if (!m_lineMetrics)
        m_lineMetrics = lineMetrics(m_font);
    const QPoint start(textLineLeft(rect, textWidth(text), align), rect.top() + m_lineMetrics->ascent);
    if (recording() && record(Drawn{rect, {}, {}, {}}, DrawnText{m_font, m_textColour, start, text})) {
        afterDrawing();
        return;
    }
    paintWith([&](QPainter &painter) {
        drawTextLine(painter, m_font, m_textColour, rect, start, text);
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
    if (!m_image.isNull())
        return m_image;
    const_cast<Surface *>(this)->fitImages();
    if (m_drawn.empty())
        return backgroundImage();
    if (m_drawnImage.isNull()) {
        QImage image = backgroundImage();
        {
            QPainter painter(&image);
            const_cast<Surface *>(this)->drawRecorded(painter, rect());
        }
        m_drawnImage = image;
    }
    return m_drawnImage;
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
    fitImages();
    QPainter painter(this);
    // Rectangle by rectangle: with one rectangle as the clip the painter
    // copies the image's rows straight, where a region with holes for the
    // children would have it blend span by span on helper threads.
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        if (m_image.isNull()) {
            painter.fillRect(rect, m_background);
            // It leaves `rect` as the clip.
            drawRecorded(painter, rect);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            drawPart(painter, m_image, rect);
        }
        if (!m_transient.isNull())
            drawPart(painter, m_transient, rect);
    }
}

void Surface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImages();
    emit resized();
}

}  // namespace platform
