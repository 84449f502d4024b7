#include "skin/ScreenComposition.h"

#include "platform/PointFont.h"
#include "skin/Pictures.h"

#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QtEndian>

#include <future>
#include <mutex>

namespace skin {

namespace {

struct TopPieces
{
    atlas::Rect tile;
    atlas::Rect left;
    atlas::Rect right;
};

TopPieces topPieces(Look look)
{
    switch (look) {
    case Look::Settings:
        return {atlas::settingsTopTile, atlas::settingsTopLeftCorner, atlas::settingsTopRightCorner};
    case Look::CompetitionBackground:
        return {atlas::headerTopTile, atlas::headerLeftPieceBackground, atlas::headerRightPieceBackground};
    case Look::Stage:
        break;
    }
    return {atlas::stageTopTile, atlas::headerLeftPieceStage, atlas::headerRightPieceStage};
}

// Stored pixels (32-bit little-endian words of `format`) as an image: read in
// place when they are stored uncompressed (and we share their byte order and
// they are word-aligned, as an image's rows must be), else unpacked into an
// image that owns them; a null image if the resource is missing or of the
// wrong size.
QImage storedPixels(const char *resourcePath, int width, int height, QImage::Format format, qreal ratio)
{
    const QResource resource(QString::fromLatin1(resourcePath));
    const qsizetype count = qsizetype(width) * height;
    if (resource.compressionAlgorithm() == QResource::NoCompression && resource.size() == count * 4
        && QSysInfo::ByteOrder == QSysInfo::LittleEndian
        && reinterpret_cast<quintptr>(resource.data()) % alignof(quint32) == 0) {
        QImage image(resource.data(), width, height, width * 4, format);
        image.setDevicePixelRatio(ratio);
        return image;
    }
    auto *pixels = new QByteArray(resource.uncompressedData());
    if (pixels->size() != count * 4) {
        delete pixels;
        return QImage();
    }
    char *bytes = pixels->data();
    qFromLittleEndian<quint32>(bytes, count, bytes);
    QImage image(
        reinterpret_cast<uchar *>(bytes), width, height, width * 4, format,
        [](void *bytes) { delete static_cast<QByteArray *>(bytes); }, pixels);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage loadAtlas(const pictures::Picture &stored, qreal ratio)
{
    return storedPixels(stored.resourcePath, stored.width, stored.height, QImage::Format_RGB32, ratio);
}

// One atlas size, unpacked once: in the background from preloadTemplateAtlas,
// or on first use.
class AtlasSlot
{
public:
    AtlasSlot(const pictures::Picture &stored, qreal ratio) : m_stored(stored), m_ratio(ratio) {}
    void start()
    {
        std::call_once(m_started, [this] {
            m_image = std::async(std::launch::async, [this] { return loadAtlas(m_stored, m_ratio); }).share();
        });
    }
    const QImage &image()
    {
        start();
        return m_image.get();
    }

private:
    const pictures::Picture &m_stored;
    qreal m_ratio;
    std::once_flag m_started;
    std::shared_future<QImage> m_image;
};

AtlasSlot &atlasSlot(qreal devicePixelRatio)
{
    static AtlasSlot single(pictures::templateAtlasPixels, 1.0);
    static AtlasSlot twice(pictures::templateAtlasPixels2x, 2.0);
    return devicePixelRatio > 1.0 ? twice : single;
}

// The frame's tiles and pieces for a window of `size`, each passed to `copy`
// with its place in the order drawWindowFrame gives.
template<typename Copy>
void paintFrame(QSize size, Look look, Copy copy)
{
    const int W = size.width();
    const int H = size.height();
    const TopPieces top = topPieces(look);
    // ceil(W / 10) tiles: the last one is clipped at the window's edge.
    for (int i = 0; i * 10 < W; ++i)
        copy(top.tile, 10 * i, 0);
    for (int i = 0; i * 10 < W; ++i)
        copy(atlas::bottomTile, 10 * i, H - 20);
    for (int i = 0; i * 10 < H; ++i)
        copy(atlas::leftTile, 0, 10 * i);
    for (int i = 0; i * 10 < H; ++i)
        copy(atlas::rightTile, W - 20, 10 * i);
    copy(top.left, 0, 0);
    copy(top.right, W - 30, 0);
    copy(atlas::bottomLeftCorner, 0, H - 40);
    copy(atlas::bottomRightCorner, W - 40, H - 40);
}

}  // namespace

void preloadTemplateAtlas(qreal devicePixelRatio)
{
    atlasSlot(devicePixelRatio).start();
}

const QImage &pSablon(qreal devicePixelRatio)
{
    const QImage &image = atlasSlot(devicePixelRatio).image();
    return image.isNull() && devicePixelRatio > 1.0 ? atlasSlot(1.0).image() : image;
}

namespace {

// copyFromAtlas for many pieces into `window`, the atlas looked up once: its
// ratio asks the window's screen, which a window not yet shown finds by its
// place each time.
auto atlasCopier(platform::Surface &window)
{
    return [&window, &atlasImage = pSablon(window.devicePixelRatioF())](const atlas::Rect &piece, int x, int y) {
        window.copyRect(atlasImage, QRect(piece.x, piece.y, piece.w, piece.h), QPoint(x, y));
    };
}

}  // namespace

void copyFromAtlas(platform::Surface &surface, const atlas::Rect &region, int x, int y)
{
    atlasCopier(surface)(region, x, y);
}

QPixmap loadPicture(const pictures::Picture &picture)
{
    if (picture.pixelsPath)
        return QPixmap::fromImage(
            storedPixels(picture.pixelsPath, picture.width, picture.height, QImage::Format_ARGB32_Premultiplied, 1.0));
    QImageReader reader(QString::fromLatin1(picture.resourcePath), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void drawWindowFrame(platform::Surface &window, Look look)
{
    platform::Surface::PersistentDrawing persistent(window);
    window.clear();
    platform::Surface::Batch batch(window);
    paintFrame(window.size(), look, atlasCopier(window));
}

void drawTitle(platform::Surface &window, const QString &text, const QRect &highlight, const QRect &rect,
               const QColor &colour, platform::Surface::TextAlign align)
{
    window.setTextColour(Qt::white);
    window.drawText(highlight, text, align);
    window.setTextColour(colour);
    window.drawText(rect, text, align);
}

void drawStageLook(platform::Surface &window, const QString &title)
{
    using Align = platform::Surface::TextAlign;
    const int W = window.width();
    const int H = window.height();
    platform::Surface::PersistentDrawing persistent(window);
    drawWindowFrame(window, Look::Stage);
    window.setTextFont(platform::pointFont("Arial", 15, true));
    drawTitle(window, "MENTAL MULTIPLICATIONS", QRect(211, 3, W - 211, H - 3), QRect(210, 2, W - 210, H - 2),
              QColor(0x00, 0x00, 0x80), Align::Left);
    window.setTextFont(platform::pointFont("Arial", 12, true));
    drawTitle(window, title, QRect(0, 6, W - 69, H - 6), QRect(0, 5, W - 70, H - 5), QColor(0xFF, 0x00, 0x00),
              Align::Right);
}

void drawControlFrame(platform::Surface &window, const QRect &control)
{
    const int L = control.left();
    const int T = control.top();
    const int w = control.width();
    const int h = control.height();
    {
        platform::Surface::PersistentDrawing persistent(window);
        platform::Surface::Batch batch(window);
        const auto copyFromAtlas = atlasCopier(window);
        for (int i = 0; 4 * i < w; ++i) {
            copyFromAtlas(atlas::frameTopEdgeCell, L - 4 + 4 * i, T - 4);
            copyFromAtlas(atlas::frameBottomEdgeCell, L - 4 + 4 * i, T + h);
        }
        for (int i = 0; 4 * i < h; ++i) {
            copyFromAtlas(atlas::frameLeftEdgeCell, L - 4, T - 4 + 4 * i);
            copyFromAtlas(atlas::frameRightEdgeCell, L + w, T - 4 + 4 * i);
        }
        copyFromAtlas(atlas::frameTopLeftCorner, L - 4, T - 4);
        copyFromAtlas(atlas::frameTopRightCorner, L + w - 6, T - 4);
        copyFromAtlas(atlas::frameBottomLeftCorner, L - 4, T + h - 6);
        copyFromAtlas(atlas::frameBottomRightCorner, L + w - 6, T + h - 6);
    }
    window.refresh();
}

}  // namespace skin
