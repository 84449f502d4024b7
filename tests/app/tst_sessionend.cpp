#include "app/SessionEnd.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t caughtBefore = 0;

void handlerBefore(int signal)
{
    caughtBefore = signal;
}

}  // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void signalAsksTheEnd_data();
    void signalAsksTheEnd();
    void exitKeepsWhatWaitsWhileTheObjectLives_data();
    void exitKeepsWhatWaitsWhileTheObjectLives();
};

void TestSessionEnd::signalAsksTheEnd_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM: the session or the system ending") << int(SIGTERM);
    QTest::newRow("SIGHUP: the session or the terminal gone") << int(SIGHUP);
    QTest::newRow("SIGINT: Ctrl+C in a terminal") << int(SIGINT);
}

// Guards a logout or Ctrl+C killing the program on the spot, before its
// history has kept the stages that wait: the signal becomes endRequested on
// the main loop (the handler itself only writes a byte), every time it
// comes, and once the object is gone the handler before it is back.
void TestSessionEnd::signalAsksTheEnd()
{
    QFETCH(int, signal);
    struct sigaction original = {};
    struct sigaction before = {};
    before.sa_handler = handlerBefore;
    sigemptyset(&before.sa_mask);
    QCOMPARE(::sigaction(signal, &before, &original), 0);
    {
        SessionEnd end;
        QSignalSpy asked(&end, &SessionEnd::endRequested);
        for (int time = 1; time <= 2; ++time) {
            QCOMPARE(::raise(signal), 0);
            QTRY_COMPARE(asked.count(), time);
            QCOMPARE(asked.last().at(0).toInt(), signal);
        }
        QCOMPARE(int(caughtBefore), 0);
    }
    QCOMPARE(::raise(signal), 0);
    QCOMPARE(int(caughtBefore), signal);
    caughtBefore = 0;
    ::sigaction(signal, &original, nullptr);
}

void TestSessionEnd::exitKeepsWhatWaitsWhileTheObjectLives_data()
{
    QTest::addColumn<bool>("alive");
    QTest::newRow("the display gone while it lives: kept") << true;
    QTest::newRow("exit after it is gone: nothing run") << false;
}

// Guards the X server going away: the platform ends the program by exit()
// with nothing on the main loop before, and the stages waiting for the
// history were lost unless the results had been painted and stored first.
void TestSessionEnd::exitKeepsWhatWaitsWhileTheObjectLives()
{
    QFETCH(bool, alive);
    QTemporaryDir dir;
    const QByteArray kept = QFile::encodeName(dir.filePath(QStringLiteral("kept")));
    // A process of its own, ended as the platform ends the program.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        auto keep = [&kept] {
            const int file = ::open(kept.constData(), O_WRONLY | O_CREAT, 0600);
            if (file >= 0)
                ::close(file);
        };
        if (alive) {
            SessionEnd end;
            end.keepAtAbruptExit(keep);
            std::exit(1);
        }
        {
            SessionEnd end;
            end.keepAtAbruptExit(keep);
        }
        std::exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(QFile::exists(QString::fromLocal8Bit(kept)), alive);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
