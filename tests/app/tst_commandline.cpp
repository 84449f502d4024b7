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
    QTest::newRow("Qt's own options ignored") << QStringList{"-platform", "offscreen"} << QString() << false;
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

// Guards a help text that leaves out an option, where the choices or the
// history are kept, or the key that lists the keys.
void TestCommandLine::helpNamesBothOptionsAndTheSettingsFile()
{
    const QString help = QString::fromStdString(answer({"--help"}).value_or(""));
    for (const char *needed : {"--help", "--version", "settings.xml", "~/.config/kalvoret/", "history.sqlite3",
                               "~/.local/share/kalvoret/", "F1"})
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

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
