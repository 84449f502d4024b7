#include "app/PlatformStart.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// One watch at a time: the message handler is a plain function. Qt may
// speak from other threads while its application object is made.
struct Watch
{
    commandline::PlatformAttempt tried;
    QtMessageHandler earlier = nullptr;
    std::vector<HeldMessage> held;
};
std::optional<Watch> watch;
std::mutex watchMutex;

// Gives Qt's messages back to the handler before the watch, and says the ones
// held meanwhile through it.
void passOn()
{
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(watchMutex);
        if (!watch)
            return;
        qInstallMessageHandler(watch->earlier);
        held = std::move(watch->held);
        watch.reset();
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(watchMutex);
    if (!watch) {  // passed on meanwhile
        lock.unlock();
        qt_message_output(type, context, text);
        return;
    }
    // Qt's end when no platform plugin could be started; any other fatal
    // message is Qt's own to say.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        commandline::PlatformAttempt attempt = watch->tried;
        attempt.installed = commandline::platformPluginsNamed(text.toStdString());
        std::fputs(commandline::noPlatformMessage(attempt).c_str(), stderr);
        std::fflush(stderr);
        // Inside the application object's constructor: nothing is left to
        // tidy that an exit could reach safely.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        lock.unlock();
        passOn();
        qt_message_output(type, context, text);
        return;
    }
    watch->held.push_back({type, context.category, text});
}

}  // namespace

PlatformStart::PlatformStart(commandline::PlatformAttempt tried)
{
    watch.emplace(Watch{std::move(tried), nullptr, {}});
    watch->earlier = qInstallMessageHandler(holdOrEnd);
}

PlatformStart::~PlatformStart()
{
    passOn();
}

void PlatformStart::started()
{
    passOn();
}
