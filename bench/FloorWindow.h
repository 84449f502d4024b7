#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

// The toolkit's floor for a window of the program's size: a bare Qt Widgets
// window that paints one 1280 x 800 picture, as the settings window paints
// its composed screen.
class FloorWindow : public QWidget
{
public:
    explicit FloorWindow(QWidget *owner = nullptr, Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint)
        : QWidget(owner, flags), m_image(1280, 800, QImage::Format_RGB32)
    {
        m_image.fill(QColor(0xC5, 0xD6, 0xED));
        resize(1280, 800);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};
