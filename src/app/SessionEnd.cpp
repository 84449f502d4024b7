#include "app/SessionEnd.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

// One object at a time owns the handlers: the pipe and what they replaced.
int signalPipe[2] = {-1, -1};
struct sigaction before[std::size(endSignals)];

// What the living object keeps at an exit() that ends the program abruptly.
const std::function<void()> *atAbruptExit = nullptr;

void runAtAbruptExit()
{
    if (atAbruptExit && *atAbruptExit)
        (*atAbruptExit)();
}

void onSignal(int signal)
{
    // write() is one of the few calls a handler may make; errno is the
    // interrupted code's.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

}  // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent)
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignals);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &action, &before[i]);
}

SessionEnd::~SessionEnd()
{
    if (atAbruptExit == &m_atAbruptExit)
        atAbruptExit = nullptr;
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &before[i], nullptr);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEnd::keepAtAbruptExit(std::function<void()> keep)
{
    // Handlers registered last run first: this one before the libraries'
    // own clean-up.
    static const bool registered = std::atexit(runAtAbruptExit) == 0;
    (void)registered;
    m_atAbruptExit = std::move(keep);
    atAbruptExit = &m_atAbruptExit;
}

void SessionEnd::readSignals()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1)
        emit endRequested(number);
}
