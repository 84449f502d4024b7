// The floors bench/run-outside-probe.sh times the program against, as
// programs of their own that run until ended:
//   outside_floor picture    a bare window painting a 1280 x 800 picture
//   outside_floor return     the same, whose Return shows a second window
//                            painting a picture, where the program's START
//                            puts the stage (owned by the first, 25 pixels
//                            below its top, as much less high)
//   outside_floor lineedit   a window holding one QLineEdit, with the focus
#include "FloorWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstring>
#include <memory>

namespace {

class ReturnFloorWindow : public FloorWindow
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return FloorWindow::keyPressEvent(event);
        if (!m_second) {
            m_second = new FloorWindow(this, Qt::Tool | Qt::FramelessWindowHint);
            m_second->setGeometry(x(), y() + 25, width(), height() - 25);
        }
        m_second->show();
        m_second->activateWindow();
    }

private:
    FloorWindow *m_second = nullptr;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    const char *kind = argc > 1 ? argv[1] : "picture";
    if (std::strcmp(kind, "lineedit") == 0) {
        auto edit = std::make_unique<QLineEdit>();
        edit->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        edit->setGeometry(100, 100, 300, 30);
        window = std::move(edit);
    } else if (std::strcmp(kind, "return") == 0) {
        window = std::make_unique<ReturnFloorWindow>();
    } else {
        window = std::make_unique<FloorWindow>();
    }
    window->show();
    window->activateWindow();
    return app.exec();
}
