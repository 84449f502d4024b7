#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "platform/MonotonicClock.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "stage/StageRecord.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <filesystem>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The atlas decodes on another thread while the fonts load and the
    // window is built.
    initPictures();
    skin::preloadTemplateAtlas(QGuiApplication::primaryScreen()->devicePixelRatio());
    registerProgramFonts();

    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path folder
        = settings::settingsFolder(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));

    platform::SteadyClock clock;
    frmMain window(folder / "settings.xml", QGuiApplication::primaryScreen());
    window.setStageSeams(clock, stage::newStageDraws());
    if (!window.load())
        return 0;
    window.show();
    return app.exec();
}
