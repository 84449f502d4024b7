#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <filesystem>

int main(int argc, char *argv[])
{
    startFontSetup();
    QApplication app(argc, argv);
    // fontconfig sets itself up on another thread while the application
    // starts; the atlas unpacks on another while the faces load and the
    // window is built.
    initPictures();
    skin::preloadTemplateAtlas(QGuiApplication::primaryScreen()->devicePixelRatio());
    registerProgramFonts();

    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path folder
        = settings::settingsFolder(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));

    frmMain window(folder / "settings.xml", QGuiApplication::primaryScreen());
    if (!window.load())
        return 0;
    window.show();
    return app.exec();
}
