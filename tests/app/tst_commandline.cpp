// kalvoret --version and --help: which argument lists print and end the
// program, and which start it as usual.

#include "app/CommandLine.h"

#include <QtTest>

#include <vector>

namespace {

const QString versionLine = QStringLiteral("kalvoret " KALVORET_EXPECTED_VERSION "\n");

std::optional<std::string> answer(const QStringList &arguments)
{
    std::vector<std::string> texts{"kalvoret"};
    for (const QString &a : arguments)
        texts.push_back(a.toStdString());
    std::vector<const char *> argv;
    for (const std::string &t : texts)
        argv.push_back(t.c_str());
    argv.push_back(nullptr);
    return commandline::answerToArguments(int(texts.size()), argv.data());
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

// Guards a help text that leaves out an option or where the choices are kept.
void TestCommandLine::helpNamesBothOptionsAndTheSettingsFile()
{
    const QString help = QString::fromStdString(answer({"--help"}).value_or(""));
    for (const char *needed : {"--help", "--version", "settings.xml", "~/.config/kalvoret/"})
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

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
