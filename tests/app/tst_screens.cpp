#include <QtTest>

// The settings window on screens of every size that matters, each in a
// process of its own (a process has one set of screens).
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
    const QString low = "message Kalvoret Mental Multiplications | Minimum secreen resolution must be 1024x768\nended\n";
    QTest::newRow("1024 x 768 fills the screen") << 1024 << 768 << "window 0 0 1024 768\n";
    QTest::newRow("1366 x 768 fills the screen") << 1366 << 768 << "window 0 0 1366 768\n";
    QTest::newRow("1280 x 799 fills the screen") << 1280 << 799 << "window 0 0 1280 799\n";
    QTest::newRow("800 x 768: only the height counts") << 800 << 768 << "window 0 0 800 768\n";
    QTest::newRow("1280 x 800 exactly") << 1280 << 800 << "window 0 0 1280 800\n";
    QTest::newRow("1920 x 1080 centres 1280 x 800") << 1920 << 1080 << "window 320 140 1280 800\n";
    QTest::newRow("1281 x 801 centres on the odd pixel") << 1281 << 801 << "window 0 0 1280 800\n";
    QTest::newRow("800 x 600 ends with the message") << 800 << 600 << low;
    QTest::newRow("1024 x 700 ends with the message") << 1024 << 700 << low;
    QTest::newRow("1920 x 767 ends with the message") << 1920 << 767 << low;
}

// Guards the screen check (height only, 768 and 800 as the limits), the
// size and place of the window, and that a low screen ends the program with
// the message before any window is shown.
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
