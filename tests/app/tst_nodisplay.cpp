// The real executable started where no window can be opened: no DISPLAY, no
// WAYLAND_DISPLAY and no QT_QPA_PLATFORM.

#include <QProcess>
#include <QTest>

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void startsWithoutDisplay_data();
    void startsWithoutDisplay();
};

void TestNoDisplay::startsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");  // what standard output begins with
    QTest::addColumn<QString>("stderrText");  // the whole of standard error

    const QString message = "kalvoret: a graphical session is needed (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    QTest::newRow("plain start ends with the line") << QStringList() << 1 << QString() << message;
    QTest::newRow("--version still prints") << QStringList{"--version"} << 0 << "kalvoret " << QString();
    QTest::newRow("--help still prints") << QStringList{"--help"} << 0 << "Usage: kalvoret" << QString();
}

// Guards Qt's abort ("Reinstalling the application may fix this problem",
// exit 134) where the program should say that it needs a graphical session
// and exit 1, and --version and --help refused along with it.
void TestNoDisplay::startsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrText);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    // Were a window made after all, its settings must not land in the user's.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("KALVORET_PROGRAM"), arguments);
    QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput()).startsWith(stdoutStart));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), stderrText);
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
