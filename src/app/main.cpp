#include "app/CommandLine.h"
#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "platform/MonotonicClock.h"
#include "platform/ProcessMemory.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/frmKeys.h"
#include "stage/StageRecord.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (const auto text = commandline::answerToArguments(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    const commandline::DisplayVariables display{std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                std::getenv("QT_QPA_PLATFORM")};
    if (const auto message = commandline::missingDisplayMessage(argc, argv, display)) {
        std::fputs(message->c_str(), stderr);
        return 1;
    }
    platform::returnLargeAllocationsToTheSystem();
    startFontSetup();
    QApplication app(argc, argv);
    // The program's own font set-up is made on another thread while the
    // application starts; the atlas unpacks on another while the faces load
    // and the window is built.
    initPictures();
    skin::preloadTemplateAtlas(QGuiApplication::primaryScreen()->devicePixelRatio());
    registerProgramFonts();

    KeysHelpKey keysHelp;
    app.installEventFilter(&keysHelp);

    platform::SteadyClock clock;
    frmMain window(settings::settingsFilePath(), QGuiApplication::primaryScreen());
    window.flow().setStageSeams(clock, stage::newStageDraws());
    if (!window.load())
        return 0;
    window.show();
    // Without a window manager nothing activates a new window, and START
    // takes the keyboard only when the window is active.
    window.activateWindow();
    return app.exec();
}
