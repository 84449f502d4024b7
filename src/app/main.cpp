#include "app/CommandLine.h"
#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const auto text = commandline::answerToArguments(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // The atlas decodes on another thread while the fonts load and the
    // window is built.
    initPictures();
    skin::preloadTemplateAtlas(QGuiApplication::primaryScreen()->devicePixelRatio());
    registerProgramFonts();

    frmMain window(settings::settingsFilePath(), QGuiApplication::primaryScreen());
    if (!window.load())
        return 0;
    window.show();
    // Without a window manager nothing activates a new window, and START
    // takes the keyboard only when the window is active.
    window.activateWindow();
    return app.exec();
}
