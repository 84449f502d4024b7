// The floors bench/run-outside-probe.sh times the program against, as
// programs of their own that run until ended:
//   outside_floor picture    a bare window painting a 1280 x 800 picture
//   outside_floor lineedit   a window holding one QLineEdit, with the focus
#include "FloorWindow.h"

#include <QApplication>
#include <QLineEdit>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (argc > 1 && std::strcmp(argv[1], "lineedit") == 0) {
        auto edit = std::make_unique<QLineEdit>();
        edit->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        edit->setGeometry(100, 100, 300, 30);
        window = std::move(edit);
    } else {
        window = std::make_unique<FloorWindow>();
    }
    window->show();
    window->activateWindow();
    return app.exec();
}
