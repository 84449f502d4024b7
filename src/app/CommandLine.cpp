#include "app/CommandLine.h"

#include "app/Version.h"

#include <string_view>

namespace commandline {

namespace {

std::string versionText()
{
    return std::string("kalvoret ") + programVersion + "\n";
}

std::string helpText()
{
    return "Usage: kalvoret [--help | --version]\n"
           "\n"
           "Kalvoret Mental Multiplications: a trainer for timed mental multiplication.\n"
           "Choose the operand size and how answers are typed, then START a stage of\n"
           "ten products to work out in your head against the clock.\n"
           "\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "The choices are kept in settings.xml beside the program when its folder is\n"
           "writable, else in $XDG_CONFIG_HOME/kalvoret/ (by default ~/.config/kalvoret/).\n"
           "Every stage played to its results is kept in the training history that\n"
           "RECORDS shows: history.sqlite3 in $XDG_DATA_HOME/kalvoret/ (by default\n"
           "~/.local/share/kalvoret/).\n"
           "\n"
           "F1 on any window lists the keys.\n";
}

}  // namespace

std::optional<std::string> answerToArguments(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == "--version")
            return versionText();
        if (argument == "--help")
            return helpText();
    }
    return std::nullopt;
}

std::optional<std::string> missingDisplayMessage(int argc, const char *const *argv, const DisplayVariables &variables)
{
    const auto given = [](const char *value) { return value && *value; };
    if (given(variables.display) || given(variables.waylandDisplay) || given(variables.qpaPlatform))
        return std::nullopt;
    // Qt takes the option with one dash or two, its value in the next argument.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if ((argument == "-platform" || argument == "--platform") && given(argv[i + 1]))
            return std::nullopt;
    }
    return "kalvoret: a graphical session is needed (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
}

}  // namespace commandline
