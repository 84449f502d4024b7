// The real executable started where no window can be opened: no display at
// all, a display that does not answer, or a platform chosen with no display
// for it.

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTest>

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void startsWithoutDisplay_data();
    void startsWithoutDisplay();
    void waylandWithoutQtsPlugin();
};

namespace {

// The environment of a start with no display: a home and a runtime folder of
// its own in `home`, none of the display variables.
QProcessEnvironment startEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(name);
    // Were a window made after all, its settings must not land in the user's;
    // a runtime folder of its own holds no Wayland display.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    QDir(home.path()).mkdir("runtime");
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    return env;
}

// An X display number nothing listens on: no socket and no lock file.
QString freeXDisplay()
{
    int number = 4200;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
           || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}

}  // namespace

void TestNoDisplay::startsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");  // NAME=VALUE; "{X}" is an X display nothing answers on
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");  // what standard output begins with
    QTest::addColumn<QString>("stderrText");  // the whole of standard error; "{X}" as above

    const QString message = "kalvoret: a graphical session is needed (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    QTest::newRow("plain start ends with the line") << QStringList() << QStringList() << 1 << QString() << message;
    QTest::newRow("--version still prints")
        << QStringList{"--version"} << QStringList() << 0 << "kalvoret " << QString();
    QTest::newRow("--help still prints") << QStringList{"--help"} << QStringList() << 0 << "Usage: kalvoret"
                                         << QString();
    QTest::newRow("DISPLAY names a server that is not there")
        << QStringList() << QStringList{"DISPLAY={X}"} << 1 << QString()
        << "kalvoret: no window can be opened: the X display \"{X}\" does not answer\n";
    QTest::newRow("a dead WAYLAND_DISPLAY")
        << QStringList() << QStringList{"WAYLAND_DISPLAY=kalvoret-gone"} << 1 << QString()
        << "kalvoret: no window can be opened: the Wayland display \"kalvoret-gone\" does not answer\n";
    QTest::newRow("QT_QPA_PLATFORM=xcb with no display")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << 1 << QString()
        << "kalvoret: QT_QPA_PLATFORM chooses xcb, but no window can be opened: DISPLAY is not set\n";
    QTest::newRow("QT_QPA_PLATFORM=wayland with no display")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=wayland"} << 1 << QString()
        << "kalvoret: QT_QPA_PLATFORM chooses wayland, but no window can be opened: no Wayland display answers "
           "(WAYLAND_DISPLAY is not set)\n";
    QTest::newRow("-platform xcb and -display naming a server that is not there")
        << QStringList{"-platform", "xcb", "-display", "{X}"} << QStringList() << 1 << QString()
        << "kalvoret: -platform chooses xcb, but no window can be opened: the X display \"{X}\" does not answer\n";
}

// Guards Qt's abort ("Reinstalling the application may fix this problem",
// exit 134, six lines) where the program should say in one line what it could
// not reach and exit 1, and --version and --help refused along with it.
void TestNoDisplay::startsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrText);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = startEnvironment(home);
    const QString xDisplay = freeXDisplay();
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf('=');
        env.insert(variable.left(equals), variable.mid(equals + 1).replace("{X}", xDisplay));
    }
    arguments.replaceInStrings("{X}", xDisplay);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("KALVORET_PROGRAM"), arguments);
    QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), stderrText.replace("{X}", xDisplay));
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).startsWith(stdoutStart));
}

// Guards the Wayland desktop without Qt's Wayland plugin (the package
// qt6-wayland not installed): Qt's abort where one line should name the
// package. The plugin is hidden from the program alone, by a folder without
// it mounted over Qt's platform plugins in a mount namespace of its own.
void TestNoDisplay::waylandWithoutQtsPlugin()
{
    if (QProcess::execute("unshare", {"--mount", "true"}) != 0)
        QSKIP("no mount namespace here to hide Qt's Wayland plugin in");
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = startEnvironment(home);
    QVERIFY(QDir(home.path()).mkdir("platforms"));
    for (const QString &plugin : QDir(plugins).entryList({"*.so"}, QDir::Files)) {
        if (!plugin.startsWith("libqwayland"))
            QVERIFY(QFile::copy(plugins + "/" + plugin, home.filePath("platforms/" + plugin)));
    }
    env.insert("WAYLAND_DISPLAY", "wayland-0");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start("unshare",
                  {"--mount", "sh", "-c", "mount --bind \"$1\" \"$2\" || exit 77; exec \"$3\"", "sh",
                   home.filePath("platforms"), plugins, qEnvironmentVariable("KALVORET_PROGRAM")});
    QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
    if (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 77)
        QSKIP("no bind mount here to hide Qt's Wayland plugin with");
    QCOMPARE(
        QString::fromUtf8(program.readAllStandardError()),
        "kalvoret: no window can be opened: Qt's Wayland platform plugin is not installed (package qt6-wayland)\n");
    QCOMPARE(program.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
