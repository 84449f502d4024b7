#include "app/CommandLine.h"
#include "app/PlatformStart.h"
#include "app/SessionEnd.h"
#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "platform/MonotonicClock.h"
#include "platform/ProcessMemory.h"
#include "platform/Readable.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/frmKeys.h"
#include "stage/StageRecord.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    // A Wayland compositor places windows itself, but the stage and results
    // must stand over the settings window and the backdrop below it: run
    // through Xwayland when there is one and the user chose no platform.
    const commandline::PlatformAttempt attempt = commandline::platformAttempt(argc, argv, display);
    if (attempt.tried.chosenBy.empty())
        qputenv("QT_QPA_PLATFORM", attempt.tried.platforms.c_str());
    platform::returnLargeAllocationsToTheSystem();
    startFontSetup();
    PlatformStart platformStart(attempt);
    QApplication app(argc, argv);
    platformStart.started();
    // What a screen reader reads of the drawn controls; made only once a
    // reader asks.
    platform::installAccessibleInterfaces();
    // The application id the desktop entry is named after, so a desktop
    // matches the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KALVORET_APP_ID));
    // The session or the terminal ending ends the program as its close does,
    // the history keeping what waits (made before the window, so it still
    // holds while the window goes).
    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::endRequested, &app, [] { QCoreApplication::exit(0); });

    QScreen *screen = QGuiApplication::primaryScreen();
    const std::filesystem::path settingsPath = settings::settingsFilePath();
    frmMain window(settingsPath, screen);
    // The X server ending ends the program at once, from inside the
    // platform: the stages the history has not taken yet are kept first.
    sessionEnd.keepAtAbruptExit([flow = QPointer<StageFlow>(&window.flow())] {
        if (flow)
            flow->secureHistory();
    });

    // The program's own font set-up is made on another thread while the
    // application starts; the atlas unpacks on another while the faces load
    // and the window is built.
    initPictures();
    skin::preloadTemplateAtlas(screen->devicePixelRatio());
    registerProgramFonts();

    KeysHelpKey keysHelp;
    app.installEventFilter(&keysHelp);

    platform::SteadyClock clock;
    window.flow().setStageSeams(clock, stage::newStageDraws());
    if (!window.load())
        return 0;
    window.prepareFirstPaint();
    window.show();
    // Without a window manager nothing activates a new window, and START
    // takes the keyboard only when the window is active.
    window.activateWindow();
    return app.exec();
}
