// Counts the dark pixels (ink of a digit) in rectangles of the X screen, one
// count a line. Usage: x_ink X,Y,W,H [X,Y,W,H ...]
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
        const QStringList r = QString::fromLatin1(argv[i]).split(',');
        if (r.size() != 4)
            return 2;
        const QRect area(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(screen.pixel(x, y)) < 0x50;
        std::printf("%d\n", dark);
    }
    return 0;
}
