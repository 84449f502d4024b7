// Starts the settings window on whatever screen the platform offers and says
// what became of it: "window X Y W H" once it is shown, or the text of the
// message box it raised (answered with OK) followed by "ended".
// Usage: screen_probe SETTINGS_FOLDER
#include "app/frmMain.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerProgramFonts();
    initPictures();
    if (argc < 2)
        return 2;

    // Answers a message box as soon as the window shows one.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("message %s | %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);

    frmMain window(std::filesystem::path(argv[1]) / "settings.xml", QGuiApplication::primaryScreen());
    if (!window.load()) {
        std::printf("ended\n");
        return 0;
    }
    window.show();
    const QRect g = window.geometry();
    std::printf("window %d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
    return 0;
}
