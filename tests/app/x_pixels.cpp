// Prints the colour of screen pixels on the X display, one "#rrggbb" a line.
// Usage: x_pixels X,Y [X,Y ...]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (int i = 1; i < argc; ++i) {
        const QStringList xy = QString::fromLatin1(argv[i]).split(',');
        if (xy.size() != 2)
            return 2;
        std::printf("%s\n", qPrintable(screen.pixelColor(xy[0].toInt(), xy[1].toInt()).name()));
    }
    return 0;
}
