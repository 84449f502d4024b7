#pragma once

#include "records/History.h"
#include "records/HistoryWorker.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace records {

// How an export to CSV stands.
struct ExportStatus
{
    enum class State { None, Running, Written, Failed, Stopped };
    State state = State::None;
    std::filesystem::path file;
    // Stages written so far, of how many (0 until the count is known).
    std::int64_t stagesDone = 0;
    std::int64_t stagesTotal = 0;
    // Why it failed.
    std::string why;
};

// What the keeper can tell of the history at one moment, for the screen.
struct HistoryStatus
{
    // Why no history is open after the last try (None while one is, or
    // before the first use), and the details in words.
    HistoryProblem problem = HistoryProblem::None;
    std::string problemWhy;
    // Where a damaged history was moved aside this run; empty when none was.
    std::filesystem::path movedAside;
    // Stages taken and not stored yet, and why the last try to store them
    // failed (empty once none waits).
    std::size_t waiting = 0;
    std::string whyWaiting;
    // The last try found another program holding the history.
    bool waitingHeld = false;
    // Why the spare file does not hold the stages waiting; empty while it
    // does. They then live in memory only, and are lost should the program
    // end before the history takes them.
    std::string whyNotSpared;
    // The last CLEAR failed: the history is as it was.
    bool clearFailed = false;
    ExportStatus exporting;
};

// The one owner of the training history for a run: it opens the file at its
// first use, tries again at a later use when that failed, and never lets the
// file hold up the screen. Every use of the file runs on a thread of the
// keeper's own (HistoryWorker), and the long reads on threads of their own,
// each through a read-only connection of its own, so the history is read and
// written meanwhile: the export giving way to the program's other threads,
// the check of every page (nobody waits for it) running only when nothing
// else wants the processor, so that it never slows the screen.
//
// A stage the file cannot take at once (another program holds it, the disk is
// full) waits in memory, is tried again on a timer (each wait twice the one
// before, from firstRetry up to longestRetry), and is stored at the next
// chance. While stages wait the spare file beside the history
// (SpareFile.h) holds them all, so however the program ends they are not lost:
// the next run stores them and then removes it.
class HistoryKeeper
{
public:
    // How long a use waits for another program holding the file: a moment;
    // the timer tries again.
    static constexpr int busyTimeoutMs = 20;
    static constexpr std::chrono::milliseconds firstRetry{250};
    static constexpr std::chrono::milliseconds longestRetry{8000};

    // Touches no file until the first use.
    explicit HistoryKeeper(std::filesystem::path file);
    // Ends as finish() does.
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper &) = delete;
    HistoryKeeper &operator=(const HistoryKeeper &) = delete;

    // history.sqlite3.unstored beside `historyFile`.
    static std::filesystem::path spareFilePath(const std::filesystem::path &historyFile);

    // These return at once; the keeper's thread does the work.
    //
    // Takes the stage and stores it, with any stage still waiting.
    void keep(StageHistory stage);
    // Takes the stage without storing it yet: storeWaiting() (or any later
    // use) stores it.
    void hold(StageHistory stage);
    // Stores the stages waiting, oldest first.
    void storeWaiting();
    // Reads every page of the open history, once a run (after a window's
    // first paint): a damaged file is moved aside and a new one started.
    void checkWholeOnce();
    // Writes the whole history as CSV to `file` (HistoryDatabase's export),
    // with every stage waiting stored first when it can be. status() says
    // how far it is and how it ended; stopExport() stops it, leaving no file.
    void startExport(std::filesystem::path file);
    void stopExport();
    // Deletes every stage, those waiting and the spare file's too.
    // status().clearFailed says when the history could not be cleared.
    void clear();

    // These wait for the keeper's thread.
    //
    // The records of a question type and format, or of any type of stage,
    // with every stage waiting stored first when it can be (not while the
    // timer waits to try again).
    RecordsSummary summary(int digitCount, int questionFormat);
    RecordsSummary summary(const StageType &type);
    // The same for the list, one stage, the types and the mistakes to
    // practise (HistoryDatabase's); empty or nullopt without a history.
    std::vector<StageListEntry> stageList(int digitCount, int questionFormat, int offset, int count);
    std::vector<StageListEntry> stageList(const StageType &type, int offset, int count);
    std::vector<Mistake> mistakes(int multiplicandDigits, int multiplierDigits, int count);
    std::vector<MistakeCount> mistakeCounts();
    // The step the newest ladder stage led to, a stage still waiting
    // included; nullopt before any.
    std::optional<int> ladderStep();
    std::optional<StageHistory> stage(std::int64_t id);
    std::vector<TypeRecord> typeRecords();
    // startExport() waited for; false with `why` when no file was written.
    bool exportCsv(const std::filesystem::path &file, std::string &why);
    // Stores what it can now; the rest goes to the spare file. For the
    // desktop session's end.
    void secure();
    // The program's end: stores what it can; what is left stays in the
    // spare file (written whole or not at all, readable by its owner only).
    // An export still running is stopped.
    void finish();
    // Until everything given so far is done (a store set to be tried again
    // later aside).
    void waitUntilIdle();

    // Any thread.
    HistoryStatus status() const;
    // Called on the keeper's threads whenever status() may have changed.
    void setOnChange(std::function<void()> changed);
    std::size_t waitingCount() const { return status().waiting; }
    std::string whyWaiting() const { return status().whyWaiting; }
    HistoryProblem problem() const { return status().problem; }
    std::string problemWhy() const { return status().problemWhy; }
    const std::filesystem::path &filePath() const { return m_file; }

    // For tests: runs `job` on each thread of the long reads (the check, the
    // export), before anything given to them later.
    void onLongReadsThreads(const std::function<void()> &job)
    {
        m_checks.post(job);
        m_exports.post(job);
    }

private:
    // On the keeper's thread.
    bool ready();
    HistoryDatabase *database() { return m_db && m_db->isOpen() ? m_db.get() : nullptr; }
    HistoryDatabase *readable();
    void storeNow();
    void storeFailed(const std::string &why, bool held);
    void takeSpareFile();
    void keepSpareCurrent();
    void removeSpareFile();
    void clearNow();
    void finishNow();
    void publish();
    // On the threads of the long reads.
    void checkNow();
    void exportNow(const std::filesystem::path &file, std::uint64_t id);
    // A read-only connection of a long read's own; null when it cannot be
    // opened (`why` says why). Closed by closeLongRead.
    sqlite3 *openLongRead(std::string &why);
    void closeLongRead(sqlite3 *db);
    bool exportStopped(std::uint64_t id) const { return m_exportStoppedUpTo.load() >= id; }
    // Any thread.
    void report(const std::string &message);
    // The export `id`'s status, unless a newer one was started since.
    void setExport(std::uint64_t id, const ExportStatus &exporting);
    void changed();

    const std::filesystem::path m_file;

    // The keeper's thread's own.
    std::unique_ptr<HistoryDatabase> m_db;
    std::deque<StageHistory> m_waiting;
    // The spare file as it was when we last read or wrote it, and whether it
    // then held exactly the stages waiting.
    std::optional<files::FileIdentity> m_spareKnown;
    bool m_spareHoldsWaiting = false;
    std::string m_whyWaiting;
    bool m_waitingHeld = false;
    std::string m_whyNotSpared;
    std::chrono::milliseconds m_retryDelay{0};
    bool m_checkedWhole = false;
    bool m_clearFailed = false;

    // Shared with the callers.
    mutable std::mutex m_statusMutex;
    HistoryStatus m_status;
    // Stages handed to hold() that the keeper's thread has not taken yet.
    std::size_t m_holding = 0;
    std::function<void()> m_onChange;
    std::set<std::string> m_reported;
    std::atomic<std::uint64_t> m_exportId = 0;
    std::atomic<std::uint64_t> m_exportStoppedUpTo = 0;
    // The long reads' connections while they are open, so finish() can stop
    // them.
    std::mutex m_longReadMutex;
    std::set<sqlite3 *> m_longReadsOpen;
    bool m_longReadsStopped = false;

    // Declared last: the threads end first, while all of the above is there.
    HistoryWorker m_worker;
    HistoryWorker m_exports{HistoryWorker::Share::Background};
    HistoryWorker m_checks{HistoryWorker::Share::Idle};
};

}  // namespace records
