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
    startFontSetup();
    if (const auto text = commandline::answerToArguments(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // fontconfig sets itself up on another thread while the application
    // starts; the atlas unpacks on another while the faces load and the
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
