#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace records {

// A thread of the history's own: the jobs given to it run there one at a
// time, in the order given, so whatever a job waits on (a file another
// program holds, a disk, a long read) never holds up the thread that gave
// it. A job may also be set for later (a store tried again), and a caller
// may wait for a job's result (a read the screen needs at once).
class HistoryWorker
{
public:
    using Job = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    // How its thread shares the processor with the program's others: as
    // they do; giving way to them (nice 10), for jobs the trainee waits for
    // but not at once; or only when nothing else wants it (SCHED_IDLE), for
    // jobs nobody waits for.
    enum class Share { Equal, Background, Idle };
    explicit HistoryWorker(Share share = Share::Equal);
    // Runs the jobs still queued, then ends the thread; a job set for later
    // is dropped.
    ~HistoryWorker();
    HistoryWorker(const HistoryWorker &) = delete;
    HistoryWorker &operator=(const HistoryWorker &) = delete;

    // Queues `job` and returns at once.
    void post(Job job);
    // Runs `job` after `delay`, once the jobs queued by then are done; it
    // replaces any job set for later before. True while one is set.
    void postAfter(std::chrono::milliseconds delay, Job job);
    void dropLater();
    bool laterSet() const;
    // Queues `job` and waits until it has run. From the worker's own thread
    // it runs at once.
    void call(const Job &job);
    // The same for a job with a result.
    template<class Read>
    requires(!std::is_void_v<std::invoke_result_t<Read>>) auto call(Read read) -> decltype(read())
    {
        std::optional<decltype(read())> result;
        call(Job([&] { result.emplace(read()); }));
        return std::move(*result);
    }
    // Waits until no job is queued or running (one set for later aside).
    void waitUntilIdle();
    bool onWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run(Share share);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    Job m_later;
    Clock::time_point m_laterAt;
    bool m_running = false;
    bool m_ending = false;
    std::thread m_thread;
};

}  // namespace records
