#pragma once

#include <optional>
#include <string>

// The program's only command-line options: --version and --help print and
// end the program before any window is made. Every other argument is ignored.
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

}  // namespace commandline
