#pragma once

#include "platform/ProcessMemory.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

// What the window benches share: their application, noting a window's first
// paint, running the events until something is done, a median, and the
// show-to-paint time of a plain widget of the windows' size that every figure
// is compared with.

// A window bench's application, started as the program starts: large
// allocations mapped on their own (so memory and timing figures are the
// program's), the offscreen platform unless QT_QPA_PLATFORM names another,
// the program's pictures and faces.
class WindowBenchApplication : public QApplication
{
public:
    WindowBenchApplication(int &argc, char **argv) : QApplication(prepared(argc), argv)
    {
        initPictures();
        registerProgramFonts();
    }

private:
    // What must come before the application is made.
    static int &prepared(int &argc)
    {
        platform::returnLargeAllocationsToTheSystem();
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// Notes the first paint event a window of that name receives.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const char *name) : m_name(name) { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_name)
            painted = true;
        return false;
    }

private:
    QString m_name;
};

// Runs the events, windows deleted later included (no event loop of ours
// returns here to delete them), until `done`.
inline void processUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A plain widget of the stage, results and records windows' size, owned and
// placed as they are: milliseconds from its show to its first paint.
inline double plainOpening()
{
    QWidget owner;
    owner.setObjectName("owner");
    owner.setGeometry(0, 0, 1280, 800);
    owner.show();
    QCoreApplication::processEvents();
    PaintWatch watch("plain");
    QElapsedTimer timer;
    timer.start();
    QWidget *plain = new QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint);
    plain->setObjectName("plain");
    plain->setGeometry(0, 25, 1280, 775);
    plain->show();
    processUntil([&] { return watch.painted; });
    return timer.nsecsElapsed() / 1e6;
}
