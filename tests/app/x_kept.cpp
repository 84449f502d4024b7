// Compares the first screen the program kept with what the X display shows:
// prints how many of its pixels differ from the screen's, the screen read
// with the kept screen's top left at X,Y. The file is read by its layout as
// written here, so a change of the layout fails too.
// Usage: x_kept FILE X,Y
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = file.readAll();
    // "KMMSCRN1", then the fingerprint's length, width, height, bytes per
    // line and pixel format; the fingerprint; the pixels at a multiple of 64.
    std::uint32_t header[6] = {};
    if (bytes.size() < 32 || !bytes.startsWith("KMMSCRN1"))
        return 2;
    std::memcpy(header, bytes.constData() + 8, sizeof header);
    const qsizetype offset = (32 + qsizetype(header[0]) + 63) / 64 * 64;
    if (bytes.size() != offset + qsizetype(header[3]) * header[2])
        return 2;
    const QImage kept(reinterpret_cast<const uchar *>(bytes.constData()) + offset, int(header[1]), int(header[2]),
                      int(header[3]), QImage::Format(header[4]));
    const QStringList xy = QString::fromLatin1(argv[2]).split(',');
    if (xy.size() != 2)
        return 2;
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, xy[0].toInt(), xy[1].toInt(), kept.width(), kept.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (screen.size() != kept.size())
        return 2;
    long differing = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differing += (kept.pixel(x, y) & 0xffffff) != (screen.pixel(x, y) & 0xffffff);
    std::printf("%ld\n", differing);
    return 0;
}
