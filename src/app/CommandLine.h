#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's own command-line options: --version and --help print and
// end the program before any window is made. Qt's own options (-platform,
// -display, ...) go to Qt; every other argument is ignored.
namespace commandline {

// The text to print for the first --version or --help after the program
// name, or nothing when neither is given and the program starts as usual.
std::optional<std::string> answerToArguments(int argc, const char *const *argv);

// The environment variables that decide where the program's windows can go:
// each the variable's value, or null when it is unset (empty counts as unset).
struct DisplayVariables
{
    const char *display = nullptr;  // DISPLAY
    const char *waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char *qpaPlatform = nullptr;  // QT_QPA_PLATFORM
};

// The line to print before ending when the program cannot open a window:
// neither DISPLAY nor WAYLAND_DISPLAY names a display, and neither
// QT_QPA_PLATFORM nor Qt's -platform option chooses another platform (Qt
// would abort with a message about reinstalling). Nothing when a window can
// be tried.
std::optional<std::string> missingDisplayMessage(int argc, const char *const *argv, const DisplayVariables &variables);

// The platforms Qt is asked to try, in order, separated by ';' as
// QT_QPA_PLATFORM takes them, and whether the program chose them.
struct PlatformChoice
{
    std::string platforms;
    // Empty when the program chose; else what the user chose with:
    // "QT_QPA_PLATFORM" or "-platform".
    std::string chosenBy;
};

// Qt's -platform option, else QT_QPA_PLATFORM; when the user chose neither,
// the program's choice: X first when DISPLAY names a display (a Wayland
// compositor would place the stage and results windows where it liked),
// Wayland should that display not answer; Wayland alone when only
// WAYLAND_DISPLAY names one. Empty platforms when nothing names a display.
PlatformChoice platformChoice(int argc, const char *const *argv, const DisplayVariables &variables);

// What Qt is to try, and the displays it is to reach.
struct PlatformAttempt
{
    PlatformChoice tried;
    std::string xDisplay;  // Qt's -display option, else DISPLAY; empty when neither
    std::string waylandDisplay;  // WAYLAND_DISPLAY; empty when unset
    // The platform plugins Qt found; nothing when Qt did not say.
    std::optional<std::vector<std::string>> installed;
};

// platformChoice, and the displays named by the arguments and variables.
PlatformAttempt platformAttempt(int argc, const char *const *argv, const DisplayVariables &variables);

// The one line to say instead of Qt's advice when none of the platforms of
// `attempt` started: what could not be reached for each platform tried (a display that does not
// answer, a display variable not set, the package of a missing plugin).
std::string noPlatformMessage(const PlatformAttempt &attempt);

// The plugins Qt names in the message it ends with when no platform started
// ("... Available platform plugins are: eglfs, wayland, xcb."); nothing
// when the message names none.
std::optional<std::vector<std::string>> platformPluginsNamed(std::string_view qtMessage);

// The value of Qt's option `name` ("-platform", "-display"; given with one
// dash or two, its value in the next argument); empty when not given.
std::string qtOption(int argc, const char *const *argv, std::string_view name);

}  // namespace commandline
