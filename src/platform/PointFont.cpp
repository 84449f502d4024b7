#include "platform/PointFont.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace platform {

namespace {

int pixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

}  // namespace

QFont pointFont(const QString &face, double points, bool bold, bool underline)
{
    QFont font(face);
    font.setPixelSize(pixels(points));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont withPoints(QFont font, double points)
{
    font.setPixelSize(pixels(points));
    return font;
}

LineMetrics lineMetrics(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    // usWinAscent and usWinDescent are the unsigned 16-bit words at byte 74 and 76.
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const auto *data = reinterpret_cast<const uchar *>(os2.constData());
        const double scale = raw.pixelSize() / raw.unitsPerEm();
        return {static_cast<int>(std::lround(qFromBigEndian<quint16>(data + 74) * scale)),
                static_cast<int>(std::lround(qFromBigEndian<quint16>(data + 76) * scale))};
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.descent()};
}

}  // namespace platform
