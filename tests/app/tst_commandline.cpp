// kalvoret --version and --help: which argument lists print and end the
// program, and which start it as usual.

#include "app/CommandLine.h"

#include <QTest>

#include <vector>

namespace {

const QString versionLine = QStringLiteral("kalvoret " KALVORET_EXPECTED_VERSION "\n");

// argc and argv as main() gets them: the program name, then the arguments.
class Argv
{
public:
    explicit Argv(const QStringList &arguments)
    {
        m_texts.push_back("kalvoret");
        for (const QString &a : arguments)
            m_texts.push_back(a.toStdString());
        for (const std::string &t : m_texts)
            m_pointers.push_back(t.c_str());
        m_pointers.push_back(nullptr);
    }
    int argc() const { return int(m_texts.size()); }
    const char *const *argv() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<const char *> m_pointers;
};

std::optional<std::string> answer(const QStringList &arguments)
{
    const Argv a(arguments);
    return commandline::answerToArguments(a.argc(), a.argv());
}

}  // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void helpNamesBothOptionsAndTheSettingsFile();
    void programNameAloneStarts();
    void displayNeeded_data();
    void displayNeeded();
    void platformChoice_data();
    void platformChoice();
    void noPlatformLine_data();
    void noPlatformLine();
    void pluginsQtNames_data();
    void pluginsQtNames();
};

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");  // "" when the program starts
    QTest::addColumn<bool>("help");

    QTest::newRow("no arguments start") << QStringList() << QString() << false;
    QTest::newRow("--version") << QStringList{"--version"} << versionLine << false;
    QTest::newRow("--help") << QStringList{"--help"} << QString() << true;
    QTest::newRow("unknown argument ignored") << QStringList{"--fullscreen"} << QString() << false;
    QTest::newRow("a file name ignored") << QStringList{"settings.xml"} << QString() << false;
    QTest::newRow("Qt's own options left to Qt") << QStringList{"-platform", "offscreen"} << QString() << false;
    QTest::newRow("--version after other arguments")
        << QStringList{"-platform", "offscreen", "--version"} << versionLine << false;
    QTest::newRow("the first of the two wins: version") << QStringList{"--version", "--help"} << versionLine << false;
    QTest::newRow("the first of the two wins: help") << QStringList{"--help", "--version"} << QString() << true;
    QTest::newRow("single dash is not an option") << QStringList{"-version", "-help"} << QString() << false;
    QTest::newRow("short forms are not options") << QStringList{"-v", "-h"} << QString() << false;
    QTest::newRow("option with a value is not the option") << QStringList{"--version=2"} << QString() << false;
    QTest::newRow("case counts") << QStringList{"--Version", "--HELP"} << QString() << false;
    QTest::newRow("empty argument ignored") << QStringList{""} << QString() << false;
}

// Guards which arguments print and end the program: an exact match of the
// two options anywhere after the program name, the first one winning, and
// every other argument (Qt's included) left to a normal start.
void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QFETCH(bool, help);

    const std::optional<std::string> text = answer(arguments);
    const bool ends = help || !printed.isEmpty();
    QCOMPARE(text.has_value(), ends);
    if (!text)
        return;
    const QString got = QString::fromStdString(*text);
    if (help)
        QVERIFY2(got.startsWith(QStringLiteral("Usage: kalvoret")), qPrintable(got));
    else
        QCOMPARE(got, printed);
}

// Guards a help text that leaves out an option, Qt's options it takes, where
// the choices (and an installed program's) or the history are kept, or the
// key that lists the keys.
void TestCommandLine::helpNamesBothOptionsAndTheSettingsFile()
{
    const QString help = QString::fromStdString(answer({"--help"}).value_or(""));
    for (const char *needed : {"--help", "--version", "-platform", "-display", "settings.xml", "/usr",
                               "~/.config/kalvoret/", "history.sqlite3", "~/.local/share/kalvoret/", "F1"})
        QVERIFY2(help.contains(QLatin1String(needed)), needed);
    QVERIFY(help.endsWith(QLatin1Char('\n')));
}

// Guards reading past argv when there are no arguments at all (argc 0 or 1).
void TestCommandLine::programNameAloneStarts()
{
    const char *const argv[] = {"kalvoret", nullptr};
    QVERIFY(!commandline::answerToArguments(1, argv));
    QVERIFY(!commandline::answerToArguments(0, argv + 1));
}

void TestCommandLine::displayNeeded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("display");  // "unset" for an unset variable
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("ends");

    const QByteArray unset = "unset";
    QTest::newRow("nothing set") << QStringList() << unset << unset << unset << true;
    QTest::newRow("all empty") << QStringList() << QByteArray() << QByteArray() << QByteArray() << true;
    QTest::newRow("X display") << QStringList() << QByteArray(":0") << unset << unset << false;
    QTest::newRow("Wayland display") << QStringList() << unset << QByteArray("wayland-0") << unset << false;
    QTest::newRow("platform chosen") << QStringList() << unset << unset << QByteArray("offscreen") << false;
    QTest::newRow("-platform option") << QStringList{"-platform", "offscreen"} << unset << unset << unset << false;
    QTest::newRow("--platform option") << QStringList{"--platform", "vnc"} << unset << unset << unset << false;
    QTest::newRow("-platform without its value") << QStringList{"-platform"} << unset << unset << unset << true;
    QTest::newRow("-platform with an empty value") << QStringList{"-platform", ""} << unset << unset << unset << true;
    QTest::newRow("other arguments") << QStringList{"offscreen", "-style"} << unset << unset << unset << true;
}

// Guards the start without any display: Qt's abort (exit 134) instead of one
// line and exit 1, or a refusal where a display or a platform is given.
void TestCommandLine::displayNeeded()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(bool, ends);

    const Argv a(arguments);
    const auto value = [](const QByteArray &v) { return v == "unset" ? nullptr : v.constData(); };
    const commandline::DisplayVariables variables{value(display), value(wayland), value(platform)};

    const std::optional<std::string> message = commandline::missingDisplayMessage(a.argc(), a.argv(), variables);
    QCOMPARE(message.has_value(), ends);
    if (message) {
        const QString line = QString::fromStdString(*message);
        QVERIFY2(line.contains(QLatin1String("graphical session")), qPrintable(line));
        QCOMPARE(line.count(QLatin1Char('\n')), 1);
        QVERIFY(line.endsWith(QLatin1Char('\n')));
    }
}

void TestCommandLine::platformChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("display");  // "unset" for an unset variable
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("platforms");
    QTest::addColumn<QString>("chosenBy");
    QTest::addColumn<QString>("xDisplay");

    const QByteArray unset = "unset";
    QTest::newRow("X display: X first, Wayland should it not answer")
        << QStringList() << QByteArray(":0") << QByteArray("wayland-0") << unset << "xcb;wayland"
        << ""
        << ":0";
    QTest::newRow("only a Wayland display: Wayland")
        << QStringList() << unset << QByteArray("wayland-0") << unset << "wayland"
        << ""
        << "";
    QTest::newRow("empty DISPLAY counts as unset")
        << QStringList() << QByteArray("") << QByteArray("wayland-0") << unset << "wayland"
        << ""
        << "";
    QTest::newRow("QT_QPA_PLATFORM decides")
        << QStringList() << QByteArray(":0") << unset << QByteArray("wayland") << "wayland"
        << "QT_QPA_PLATFORM"
        << ":0";
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QStringList{"-platform", "xcb"} << unset << unset << QByteArray("wayland") << "xcb"
        << "-platform"
        << "";
    QTest::newRow("--platform too") << QStringList{"--platform", "offscreen"} << QByteArray(":0") << unset << unset
                                    << "offscreen"
                                    << "-platform"
                                    << ":0";
    QTest::newRow("-display names the X display")
        << QStringList{"-display", ":7"} << QByteArray(":0") << unset << unset << "xcb;wayland"
        << ""
        << ":7";
    QTest::newRow("nothing names a display") << QStringList() << unset << unset << unset << ""
                                             << ""
                                             << "";
}

// Guards Qt left to pick a platform by itself (it may pick X where only a
// Wayland display is there, and abort), and the user's choice overridden.
void TestCommandLine::platformChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QString, platforms);
    QFETCH(QString, chosenBy);
    QFETCH(QString, xDisplay);

    const Argv a(arguments);
    const auto value = [](const QByteArray &v) { return v == "unset" ? nullptr : v.constData(); };
    const commandline::PlatformAttempt attempt
        = commandline::platformAttempt(a.argc(), a.argv(), {value(display), value(wayland), value(platform)});
    QCOMPARE(QString::fromStdString(attempt.tried.platforms), platforms);
    QCOMPARE(QString::fromStdString(attempt.tried.chosenBy), chosenBy);
    QCOMPARE(QString::fromStdString(attempt.xDisplay), xDisplay);
}

void TestCommandLine::noPlatformLine_data()
{
    QTest::addColumn<QString>("platforms");
    QTest::addColumn<QString>("chosenBy");
    QTest::addColumn<QString>("xDisplay");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("installed");  // "?" when Qt named none
    QTest::addColumn<QString>("line");

    const QString all = "offscreen,wayland,wayland-egl,xcb";
    QTest::newRow("an X display that does not answer, no Wayland display")
        << "xcb;wayland"
        << ""
        << ":99"
        << "" << all << "kalvoret: no window can be opened: the X display \":99\" does not answer";
    QTest::newRow("neither the X nor the Wayland display answers")
        << "xcb;wayland"
        << ""
        << ":99"
        << "wayland-5" << all
        << "kalvoret: no window can be opened: the X display \":99\" does not answer; "
           "the Wayland display \"wayland-5\" does not answer";
    QTest::newRow("a Wayland display that does not answer")
        << "wayland"
        << ""
        << ""
        << "wayland-5" << all << "kalvoret: no window can be opened: the Wayland display \"wayland-5\" does not answer";
    QTest::newRow("a Wayland desktop without Qt's Wayland plugin")
        << "wayland"
        << ""
        << ""
        << "wayland-0"
        << "offscreen,xcb"
        << "kalvoret: no window can be opened: Qt's Wayland platform plugin is not installed (package qt6-wayland)";
    QTest::newRow("X gone and no Wayland plugin on a Wayland desktop")
        << "xcb;wayland"
        << ""
        << ":1"
        << "wayland-0"
        << "xcb"
        << "kalvoret: no window can be opened: the X display \":1\" does not answer; "
           "Qt's Wayland platform plugin is not installed (package qt6-wayland)";
    QTest::newRow("QT_QPA_PLATFORM=xcb without a display")
        << "xcb"
        << "QT_QPA_PLATFORM"
        << ""
        << "" << all << "kalvoret: QT_QPA_PLATFORM chooses xcb, but no window can be opened: DISPLAY is not set";
    QTest::newRow("QT_QPA_PLATFORM=wayland without a display")
        << "wayland"
        << "QT_QPA_PLATFORM"
        << ""
        << "" << all
        << "kalvoret: QT_QPA_PLATFORM chooses wayland, but no window can be opened: no Wayland display answers "
           "(WAYLAND_DISPLAY is not set)";
    QTest::newRow("-platform naming a plugin Qt lacks")
        << "xbc"
        << "-platform"
        << ":0"
        << "" << all
        << "kalvoret: -platform chooses xbc, but no window can be opened: Qt has no platform plugin \"xbc\"";
    QTest::newRow("a platform with options that did not start")
        << "offscreen:configfile=/x.json"
        << "QT_QPA_PLATFORM"
        << ""
        << "" << all
        << "kalvoret: QT_QPA_PLATFORM chooses offscreen:configfile=/x.json, but no window can be opened: "
           "Qt's platform \"offscreen\" did not start";
    QTest::newRow("Qt named no plugins: the displays are named")
        << "xcb;wayland"
        << ""
        << ":3"
        << "w"
        << "?"
        << "kalvoret: no window can be opened: the X display \":3\" does not answer; "
           "the Wayland display \"w\" does not answer";
    QTest::newRow("no X plugin") << "xcb"
                                 << ""
                                 << ":0"
                                 << ""
                                 << "offscreen"
                                 << "kalvoret: no window can be opened: Qt's X11 platform plugin is not installed "
                                    "(package libqt6gui6)";
}

// Guards the line said in place of Qt's abort: each platform tried named with
// what could not be reached, the missing plugin's package, and nothing about
// a Wayland fallback nobody asked for.
void TestCommandLine::noPlatformLine()
{
    QFETCH(QString, platforms);
    QFETCH(QString, chosenBy);
    QFETCH(QString, xDisplay);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, installed);
    QFETCH(QString, line);

    commandline::PlatformAttempt attempt{{platforms.toStdString(), chosenBy.toStdString()},
                                         xDisplay.toStdString(),
                                         waylandDisplay.toStdString(),
                                         {}};
    if (installed != "?") {
        attempt.installed.emplace();
        for (const QString &plugin : installed.split(','))
            attempt.installed->push_back(plugin.toStdString());
    }
    QCOMPARE(QString::fromStdString(commandline::noPlatformMessage(attempt)), line + "\n");
}

void TestCommandLine::pluginsQtNames_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("plugins");  // "?" when none are named
    QTest::newRow("Qt's end when no platform started")
        << "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
           "application may fix this problem.\n\nAvailable platform plugins are: eglfs, linuxfb, minimal, offscreen, "
           "vnc, wayland-egl, wayland, xcb.\n"
        << "eglfs linuxfb minimal offscreen vnc wayland-egl wayland xcb";
    QTest::newRow("no plugins at all") << "Available platform plugins are: .\n"
                                       << "";
    QTest::newRow("a message that names none") << "Could not find the Qt platform plugin \"wayland\" in \"\""
                                               << "?";
}

// Guards the plugins Qt found misread from its message, so that an installed
// plugin is called missing (or a missing one not named).
void TestCommandLine::pluginsQtNames()
{
    QFETCH(QString, message);
    QFETCH(QString, plugins);
    const auto named = commandline::platformPluginsNamed(message.toStdString());
    QCOMPARE(named.has_value(), plugins != "?");
    if (named) {
        QStringList names;
        for (const std::string &name : *named)
            names << QString::fromStdString(name);
        QCOMPARE(names.join(' '), plugins);
    }
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
