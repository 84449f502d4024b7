#include <QProcess>
#include <QTest>

// The settings window on real screens, each in a process of its own (a
// process has one set of screens): one screen for each outcome of the window
// place rule, whose every case is a table test of its own.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
};

void TestScreens::windowFitsTheScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("outcome");
    const QString low
        = "message Kalvoret Mental Multiplications | Minimum secreen resolution must be 1024x768\nended\n";
    QTest::newRow("1366 x 768 fills the screen") << 1366 << 768 << "window 0 0 1366 768\n";
    QTest::newRow("1920 x 800 centres 1280 x 800") << 1920 << 800 << "window 320 0 1280 800\n";
    QTest::newRow("1024 x 700 ends with the message") << 1024 << 700 << low;
}

// Guards that the window takes the place the rule gives for the screen it
// starts on, and that a low screen ends the program with the message before
// any window is shown.
void TestScreens::windowFitsTheScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, outcome);

    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    probe.setProcessEnvironment(env);
    probe.start(qEnvironmentVariable("SCREEN_PROBE"), {dir.path()});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), outcome);
}

QTEST_GUILESS_MAIN(TestScreens)
#include "tst_screens.moc"
