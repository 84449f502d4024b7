#include "app/CommandLine.h"

#include "app/Version.h"
#include "platform/TextParts.h"

#include <algorithm>
#include <string_view>

namespace commandline {

namespace {

bool given(const char *value)
{
    return value && *value;
}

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
           "Qt's own options (-platform, -display, -style, ...) are taken as Qt takes\n"
           "them; any other argument is ignored.\n"
           "\n"
           "The choices are kept in settings.xml beside the program when it runs from a\n"
           "folder of the user's own that it may write in; installed (under /usr or /opt,\n"
           "or from its package), or where its folder is not writable, it keeps them in\n"
           "$XDG_CONFIG_HOME/kalvoret/ (by default ~/.config/kalvoret/).\n"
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

std::string qtOption(int argc, const char *const *argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == name && argv[i + 1])
            return argv[i + 1];
    }
    return {};
}

std::optional<std::string> missingDisplayMessage(int argc, const char *const *argv, const DisplayVariables &variables)
{
    if (given(variables.display) || given(variables.waylandDisplay) || given(variables.qpaPlatform)
        || !qtOption(argc, argv, "-platform").empty())
        return std::nullopt;
    return "kalvoret: a graphical session is needed (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
}

PlatformChoice platformChoice(int argc, const char *const *argv, const DisplayVariables &variables)
{
    if (std::string option = qtOption(argc, argv, "-platform"); !option.empty())
        return {std::move(option), "-platform"};
    if (given(variables.qpaPlatform))
        return {variables.qpaPlatform, "QT_QPA_PLATFORM"};
    if (given(variables.display))
        return {"xcb;wayland", {}};
    if (given(variables.waylandDisplay))
        return {"wayland", {}};
    return {};
}

PlatformAttempt platformAttempt(int argc, const char *const *argv, const DisplayVariables &variables)
{
    PlatformAttempt attempt{platformChoice(argc, argv, variables), qtOption(argc, argv, "-display"),
                            given(variables.waylandDisplay) ? variables.waylandDisplay : "", std::nullopt};
    if (attempt.xDisplay.empty() && given(variables.display))
        attempt.xDisplay = variables.display;
    return attempt;
}

std::string noPlatformMessage(const PlatformAttempt &attempt)
{
    const auto installed = [&](std::string_view plugin) {
        return !attempt.installed
            || std::find(attempt.installed->begin(), attempt.installed->end(), plugin) != attempt.installed->end();
    };
    std::vector<std::string> reasons;
    for (std::string_view plugin : platform::textParts(attempt.tried.platforms, ';')) {
        plugin = plugin.substr(0, plugin.find(':'));  // "offscreen:configfile=..." is offscreen
        if (plugin.empty())
            continue;
        if (plugin == "xcb") {
            if (!installed(plugin))
                reasons.push_back("Qt's X11 platform plugin is not installed (package libqt6gui6)");
            else if (attempt.xDisplay.empty())
                reasons.push_back("DISPLAY is not set");
            else
                reasons.push_back("the X display \"" + attempt.xDisplay + "\" does not answer");
        } else if (plugin.starts_with("wayland")) {
            // Wayland as the program's fallback after X is worth naming only
            // where a Wayland display was meant to be there.
            if (attempt.tried.chosenBy.empty() && attempt.waylandDisplay.empty() && !reasons.empty())
                continue;
            if (!installed(plugin))
                reasons.push_back("Qt's Wayland platform plugin is not installed (package qt6-wayland)");
            else if (attempt.waylandDisplay.empty())
                reasons.push_back("no Wayland display answers (WAYLAND_DISPLAY is not set)");
            else
                reasons.push_back("the Wayland display \"" + attempt.waylandDisplay + "\" does not answer");
        } else if (!installed(plugin)) {
            reasons.push_back("Qt has no platform plugin \"" + std::string(plugin) + "\"");
        } else {
            reasons.push_back("Qt's platform \"" + std::string(plugin) + "\" did not start");
        }
    }
    std::string line = "kalvoret: ";
    if (!attempt.tried.chosenBy.empty())
        line += attempt.tried.chosenBy + " chooses " + attempt.tried.platforms + ", but ";
    line += "no window can be opened: ";
    for (std::size_t i = 0; i < reasons.size(); ++i)
        line += (i ? "; " : "") + reasons[i];
    if (reasons.empty())
        line += "Qt started no platform";
    return line + "\n";
}

std::optional<std::vector<std::string>> platformPluginsNamed(std::string_view qtMessage)
{
    constexpr std::string_view intro = "Available platform plugins are:";
    const std::size_t at = qtMessage.find(intro);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view list = qtMessage.substr(at + intro.size());
    list = list.substr(0, list.find_first_of(".\n"));
    std::vector<std::string> plugins;
    for (std::string_view name : platform::textParts(list, ',')) {
        while (name.starts_with(' '))
            name.remove_prefix(1);
        while (name.ends_with(' '))
            name.remove_suffix(1);
        if (!name.empty())
            plugins.emplace_back(name);
    }
    return plugins;
}

}  // namespace commandline
