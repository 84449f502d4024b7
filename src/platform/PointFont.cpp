#include "platform/PointFont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>

#include <cmath>
#include <unordered_map>
#include <utility>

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

namespace {

LineMetrics measureLine(const QFont &font)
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

}  // namespace

LineMetrics lineMetrics(const QFont &font)
{
    // Reading the face's tables sets up a font engine of its own each time,
    // and windows measure the same few fonts over and over: each font's
    // measures are kept, by the font asked for and the face it resolves to
    // (which a substitution made later can change).
    thread_local std::unordered_map<QString, LineMetrics> measured;
    QString key = font.key() + QLatin1Char('|') + QFontInfo(font).family();
    if (const auto known = measured.find(key); known != measured.end())
        return known->second;
    const LineMetrics line = measureLine(font);
    measured.emplace(std::move(key), line);
    return line;
}

}  // namespace platform
