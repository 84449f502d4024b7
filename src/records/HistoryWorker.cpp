#include "records/HistoryWorker.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace records {

HistoryWorker::HistoryWorker(Share share) : m_thread([this, share] { run(share); }) {}

HistoryWorker::~HistoryWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_later = nullptr;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HistoryWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void HistoryWorker::postAfter(std::chrono::milliseconds delay, Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ending)
            return;
        m_later = std::move(job);
        m_laterAt = Clock::now() + delay;
    }
    m_wake.notify_all();
}

void HistoryWorker::dropLater()
{
    std::lock_guard lock(m_mutex);
    m_later = nullptr;
}

bool HistoryWorker::laterSet() const
{
    std::lock_guard lock(m_mutex);
    return bool(m_later);
}

void HistoryWorker::call(const Job &job)
{
    if (onWorkerThread()) {
        job();
        return;
    }
    bool done = false;
    post([&] {
        job();
        std::lock_guard lock(m_mutex);
        done = true;
    });
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return done; });
}

void HistoryWorker::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return m_jobs.empty() && !m_running; });
}

void HistoryWorker::run(Share share)
{
    // Linux gives each thread a niceness and a policy of its own.
    if (share == Share::Background)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    if (share == Share::Idle) {
        const sched_param none{};
        ::sched_setscheduler(0, SCHED_IDLE, &none);
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        Job job;
        if (!m_jobs.empty()) {
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        } else if (m_later && Clock::now() >= m_laterAt) {
            job = std::move(m_later);
            m_later = nullptr;
        } else if (m_ending) {
            return;
        } else {
            if (m_later)
                m_wake.wait_until(lock, m_laterAt);
            else
                m_wake.wait(lock);
            continue;
        }
        m_running = true;
        lock.unlock();
        job();
        // Gone before the lock is taken again: what it held (a caller's
        // result, a stage) goes with it.
        job = nullptr;
        lock.lock();
        m_running = false;
        m_idle.notify_all();
    }
}

}  // namespace records
