#include "skin/frmZFon.h"

#include "platform/BottomWindow.h"
#include "platform/GradientFill.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// A corner colour's 8-bit channels as the 16-bit values of a vertex.
platform::GradientVertex vertex(int x, int y, QRgb colour)
{
    return {x,
            y,
            static_cast<std::uint16_t>(qRed(colour) * 256),
            static_cast<std::uint16_t>(qGreen(colour) * 256),
            static_cast<std::uint16_t>(qBlue(colour) * 256),
            0};
}

}  // namespace

frmZFon::frmZFon(QScreen *screen, std::function<QList<QWidget *>()> programWindows)
    : platform::Surface(nullptr, platform::bottomWindowFlags()), m_programWindows(std::move(programWindows))
{
    setObjectName("frmZFon");
    setWindowTitle("Fon");
    platform::markAsBottomWindow(*this);
    setBackgroundColour(QColor(0xE0, 0xE0, 0xE0));
    // Load: the whole screen, drawn once; hiding and showing keeps the picture.
    setGeometry(screen->geometry());
    {
        PersistentDrawing persistent(*this);
        fillFourCornerGradient(0x500000, 0x005000, 0x000050, 0x282800);
    }
    refresh();
}

void frmZFon::fillFourCornerGradient(QRgb topLeft, QRgb topRight, QRgb bottomRight, QRgb bottomLeft)
{
    const int W = static_cast<int>(std::nearbyint(width()));
    const int H = static_cast<int>(std::nearbyint(height()));
    const qreal ratio = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(W * ratio));
    const int h = static_cast<int>(std::lround(H * ratio));
    const std::vector<platform::GradientVertex> vertices{vertex(0, 0, topLeft), vertex(w, 0, topRight),
                                                         vertex(w, h, bottomRight), vertex(0, h, bottomLeft)};
    paintWith([&](QPainter &painter) {
        QImage filled(w, h, QImage::Format_RGB32);
        filled.fill(backgroundColour());
        platform::gradientFill(filled, vertices, {{0, 1, 2}, {0, 2, 3}});
        filled.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), filled);
    });
}

void frmZFon::handFocusOn()
{
    // Every one of them, not only the front one: a window manager raising the
    // backdrop over the settings window would otherwise leave it hidden
    // behind, with its header and control strip, once the front one closes.
    const QList<QWidget *> windows = m_programWindows ? m_programWindows() : QList<QWidget *>{};
    if (windows.isEmpty())
        return;
    for (QWidget *window : windows)
        window->raise();
    windows.last()->activateWindow();
}

void frmZFon::changeEvent(QEvent *event)
{
    platform::Surface::changeEvent(event);
    // Queued: the activation that brought us here must finish first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { handFocusOn(); });
}

void frmZFon::focusInEvent(QFocusEvent *event)
{
    platform::Surface::focusInEvent(event);
    QTimer::singleShot(0, this, [this] { handFocusOn(); });
}
