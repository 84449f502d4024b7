#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The signals that end a program when its desktop session or terminal ends,
// turned into endRequested() on the main thread: SIGTERM (the session or the
// system shutting down), SIGHUP (the session or the terminal gone) and SIGINT
// (Ctrl+C in a terminal). A signal handler may do almost nothing safely, so
// the handler only writes the signal's number into a pipe; the main loop
// reads it there and the program ends as at its close, keeping the stages
// its history has not taken in the spare file. The handlers last as long as
// this object; the ones before come back after it.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

    // The display going away ends the program from inside the platform, by
    // exit(), with no event before: `keep` runs then, while this object
    // lives (it is what the end of a session runs on the main loop).
    void keepAtAbruptExit(std::function<void()> keep);

signals:
    void endRequested(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    std::function<void()> m_atAbruptExit;
};
