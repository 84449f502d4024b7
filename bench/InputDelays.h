#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

// Input as a user's arrives: from a thread of its own, at moments of its own,
// whatever the main thread is doing. An event posted then waits until the
// main thread gets to it, as a key or a click from the window system would.

using InputClock = std::chrono::steady_clock;

inline double millisecondsBetween(InputClock::time_point from, InputClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every `interval`, an event for the main thread; worstMs() is the longest
// any of them waited to be handled since start() (or of those posted in a
// span of time): the longest the program could not have answered a key or a
// click.
class EventDelays : public QObject
{
public:
    explicit EventDelays(std::chrono::microseconds interval = std::chrono::milliseconds(1)) : m_interval(interval) {}
    ~EventDelays() override { stop(); }

    void start()
    {
        stop();
        m_waits.clear();
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                QCoreApplication::postEvent(this, new Posted(InputClock::now()));
                std::this_thread::sleep_for(m_interval);
            }
        });
    }
    // Stops posting, and handles the events still on their way.
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        QCoreApplication::sendPostedEvents(this);
    }
    double worstMs() const { return worstMs(InputClock::time_point::min(), InputClock::time_point::max()); }
    double worstMs(InputClock::time_point from, InputClock::time_point to) const
    {
        long long worstUs = 0;
        for (const auto &[posted, waitedUs] : m_waits)
            if (posted >= from && posted <= to)
                worstUs = std::max(worstUs, waitedUs);
        return double(worstUs) / 1000.0;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != Posted::kind)
            return QObject::event(event);
        const InputClock::time_point posted = static_cast<Posted *>(event)->at;
        const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(InputClock::now() - posted);
        m_waits.emplace_back(posted, waited.count());
        return true;
    }

private:
    struct Posted : QEvent
    {
        static constexpr QEvent::Type kind = QEvent::Type(QEvent::User + 71);
        explicit Posted(InputClock::time_point when) : QEvent(kind), at(when) {}
        InputClock::time_point at;
    };

    std::chrono::microseconds m_interval;
    std::atomic<bool> m_running = false;
    std::vector<std::pair<InputClock::time_point, long long>> m_waits;
    std::thread m_thread;
};

// One event posted to `receiver` from a thread of its own `after` the moment
// `from` says (in nanoseconds of InputClock; 0 while it is not known yet,
// which the thread waits out), as input arriving then whatever the main
// thread is doing meanwhile; postedAt() is the moment it went.
class LateInput
{
public:
    LateInput(QObject *receiver, QEvent *event, const std::atomic<InputClock::rep> &from,
              std::chrono::milliseconds after)
        : m_thread([this, receiver, event, &from, after] {
              while (from.load() == 0)
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              std::this_thread::sleep_until(InputClock::time_point(InputClock::duration(from.load())) + after);
              m_postedAt = InputClock::now();
              QCoreApplication::postEvent(receiver, event);
              m_posted = true;
          })
    {}
    ~LateInput() { m_thread.join(); }
    bool posted() const { return m_posted; }
    InputClock::time_point postedAt() const { return m_postedAt; }

private:
    std::atomic<bool> m_posted = false;
    InputClock::time_point m_postedAt;
    std::thread m_thread;
};
