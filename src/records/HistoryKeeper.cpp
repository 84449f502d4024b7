#include "records/HistoryKeeper.h"

#include "platform/AtomicFile.h"
#include "records/HistoryRows.h"
#include "records/SpareFile.h"
#include "records/SqliteStatement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace records {

namespace {

// A spare file larger than this is no spare file of ours.
constexpr std::size_t maxSpareBytes = 64 * 1024 * 1024;

// An export tells how far it is every this many stages.
constexpr std::int64_t exportProgressEvery = 1000;

}  // namespace

HistoryKeeper::HistoryKeeper(std::filesystem::path file) : m_file(std::move(file)) {}

HistoryKeeper::~HistoryKeeper()
{
    finish();
    setOnChange({});
}

std::filesystem::path HistoryKeeper::spareFilePath(const std::filesystem::path &historyFile)
{
    std::filesystem::path spare = historyFile;
    spare += ".unstored";
    return spare;
}

// ---- said and shown ----------------------------------------------------------

void HistoryKeeper::report(const std::string &message)
{
    std::lock_guard lock(m_statusMutex);
    if (m_reported.insert(message).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

void HistoryKeeper::setOnChange(std::function<void()> changed)
{
    std::lock_guard lock(m_statusMutex);
    m_onChange = std::move(changed);
}

void HistoryKeeper::changed()
{
    std::function<void()> tell;
    {
        std::lock_guard lock(m_statusMutex);
        tell = m_onChange;
    }
    if (tell)
        tell();
}

HistoryStatus HistoryKeeper::status() const
{
    std::lock_guard lock(m_statusMutex);
    HistoryStatus status = m_status;
    status.waiting += m_holding;
    return status;
}

void HistoryKeeper::publish()
{
    {
        std::lock_guard lock(m_statusMutex);
        m_status.problem = m_db ? m_db->problem() : HistoryProblem::None;
        m_status.problemWhy = m_db ? m_db->problemWhy() : std::string();
        if (m_db && !m_db->movedAside().empty())
            m_status.movedAside = m_db->movedAside();
        m_status.waiting = m_waiting.size();
        m_status.whyWaiting = m_waiting.empty() ? std::string() : m_whyWaiting;
        m_status.waitingHeld = !m_waiting.empty() && m_waitingHeld;
        m_status.whyNotSpared = m_waiting.empty() ? std::string() : m_whyNotSpared;
        m_status.clearFailed = m_clearFailed;
    }
    changed();
}

void HistoryKeeper::setExport(std::uint64_t id, const ExportStatus &exporting)
{
    {
        std::lock_guard lock(m_statusMutex);
        // An export stopped for a newer one says nothing more.
        if (id != m_exportId.load())
            return;
        m_status.exporting = exporting;
    }
    changed();
}

// ---- the keeper's thread: the file and the stages waiting ----------------------

bool HistoryKeeper::ready()
{
    if (m_db && m_db->isOpen())
        return true;
    // A newer program's history stays as it is for the whole run.
    if (m_db && m_db->problem() == HistoryProblem::Newer)
        return false;
    m_db = std::make_unique<HistoryDatabase>(m_file, busyTimeoutMs,
                                             [this](const std::string &message) { report(message); });
    if (!m_db->isOpen())
        return false;
    takeSpareFile();
    return true;
}

HistoryDatabase *HistoryKeeper::readable()
{
    // The open takes in the spare file's stages. While the timer waits to
    // try again, a read does not wait on the file too: it shows what is
    // stored, and the screen says what waits.
    if (ready() && !m_waiting.empty() && !m_worker.laterSet())
        storeNow();
    return database();
}

void HistoryKeeper::takeSpareFile()
{
    if (m_file.empty())
        return;
    const std::filesystem::path spare = spareFilePath(m_file);
    const std::optional<files::FileIdentity> there = files::identityOf(spare);
    if (!there || there == m_spareKnown)
        return;
    const platform::FileRead read = platform::readRegularFile(spare, maxSpareBytes);
    if (read.outcome == platform::ReadOutcome::Missing)
        return;
    const std::optional<std::vector<StageHistory>> stages
        = read.outcome == platform::ReadOutcome::Read ? stagesFromSpareText(read.bytes) : std::nullopt;
    if (!stages) {
        // Never stored half, nor written over: set aside as a broken history
        // is, never replacing an earlier one.
        int error = 0;
        if (const std::optional<std::filesystem::path> aside = files::moveAside(spare, error))
            report("kalvoret: the unstored stages file " + spare.string() + " is not whole; it was moved to "
                   + aside->string());
        else
            report("kalvoret: the unstored stages file " + spare.string() + " is not whole and cannot be moved aside ("
                   + std::strerror(error) + ")");
        return;
    }
    // Played before any stage of this run. A stage held already (a spare
    // file another run of ours rewrote with ours in it) is not taken twice.
    std::vector<StageHistory> earlier;
    for (const StageHistory &stage : *stages)
        if (std::find(m_waiting.begin(), m_waiting.end(), stage) == m_waiting.end())
            earlier.push_back(stage);
    m_spareHoldsWaiting = earlier.size() == stages->size() && m_waiting.empty();
    m_waiting.insert(m_waiting.begin(), earlier.begin(), earlier.end());
    m_spareKnown = there;
    if (m_waiting.empty())
        removeSpareFile();
}

void HistoryKeeper::removeSpareFile()
{
    // Only the file read or written here: another program of ours may have
    // put its own stages there since (with ours, which then come twice
    // rather than never).
    const std::filesystem::path spare = spareFilePath(m_file);
    if (m_spareKnown && files::identityOf(spare) == m_spareKnown)
        ::unlink(spare.c_str());
    m_spareKnown.reset();
    m_spareHoldsWaiting = false;
}

void HistoryKeeper::keepSpareCurrent()
{
    if (m_file.empty()) {
        m_whyNotSpared = "no folder is known for the training history";
        return;
    }
    // A spare file not read here (an earlier run's, when the history never
    // opened) has its stages kept with ours, never written over.
    takeSpareFile();
    if (m_waiting.empty()) {
        removeSpareFile();
        return;
    }
    const std::filesystem::path spare = spareFilePath(m_file);
    if (m_spareHoldsWaiting && files::identityOf(spare) == m_spareKnown)
        return;
    const std::vector<StageHistory> waiting(m_waiting.begin(), m_waiting.end());
    const platform::FileResult written = platform::writeOwnFileAtomically(spare, spareText(waiting));
    if (!written) {
        m_whyNotSpared = written.why;
        report("kalvoret: the stages waiting for the training history " + m_file.string() + " cannot be written to "
               + spare.string() + " (" + written.why + ")");
        return;
    }
    m_spareKnown = files::identityOf(spare);
    m_spareHoldsWaiting = true;
    m_whyNotSpared.clear();
}

void HistoryKeeper::storeNow()
{
    if (m_waiting.empty())
        return;
    if (!ready()) {
        std::string why = "the history cannot be opened";
        if (m_db && !m_db->problemWhy().empty())
            why += " (" + m_db->problemWhy() + ")";
        report("kalvoret: stages wait in memory until the training history " + m_file.string() + " can be opened");
        storeFailed(why, m_db && m_db->problem() == HistoryProblem::Held);
        return;
    }
    while (!m_waiting.empty()) {
        std::string why;
        const StoreOutcome stored = m_db->tryStore(m_waiting.front(), why);
        if (stored != StoreOutcome::Stored) {
            report("kalvoret: could not store a stage in the training history " + m_file.string() + " now (" + why
                   + "); it waits and is stored later");
            storeFailed(why, stored == StoreOutcome::Busy);
            return;
        }
        m_waiting.pop_front();
        m_spareHoldsWaiting = false;
    }
    m_whyWaiting.clear();
    m_retryDelay = std::chrono::milliseconds(0);
    m_worker.dropLater();
    // Every stage it held is stored.
    removeSpareFile();
    publish();
}

void HistoryKeeper::storeFailed(const std::string &why, bool held)
{
    m_whyWaiting = why;
    m_waitingHeld = held;
    keepSpareCurrent();
    // Nothing changes for a newer program's history, nor without a folder,
    // during the run.
    const HistoryProblem problem = m_db ? m_db->problem() : HistoryProblem::None;
    if (problem != HistoryProblem::Newer && problem != HistoryProblem::NoFolder) {
        m_retryDelay = m_retryDelay.count() == 0 ? firstRetry : std::min(2 * m_retryDelay, longestRetry);
        m_worker.postAfter(m_retryDelay, [this] { storeNow(); });
    }
    publish();
}

void HistoryKeeper::clearNow()
{
    m_waiting.clear();
    m_whyWaiting.clear();
    m_worker.dropLater();
    m_retryDelay = std::chrono::milliseconds(0);
    removeSpareFile();
    m_clearFailed = !(ready() && m_db->clear());
    publish();
}

void HistoryKeeper::finishNow()
{
    // A run that kept nothing leaves the file as it found it.
    if (!m_waiting.empty())
        storeNow();
    m_worker.dropLater();
    if (m_waiting.empty())
        return;
    keepSpareCurrent();
    const std::filesystem::path spare = spareFilePath(m_file);
    const std::string count
        = std::to_string(m_waiting.size()) + " stage(s) could not be stored in the training history " + m_file.string();
    if (m_whyNotSpared.empty())
        report("kalvoret: " + count + "; they are kept in " + spare.string() + " until the next run stores them");
    else
        report("kalvoret: " + count + " nor written to " + spare.string() + " (" + m_whyNotSpared + "); they are lost");
    m_waiting.clear();
    m_spareKnown.reset();
    m_spareHoldsWaiting = false;
    publish();
}

// ---- the long reads' threads ---------------------------------------------------

sqlite3 *HistoryKeeper::openLongRead(std::string &why)
{
    sqlite3 *db = nullptr;
    std::lock_guard lock(m_longReadMutex);
    if (m_longReadsStopped) {
        why = "the program is ending";
        return nullptr;
    }
    const int rc = sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        why = sql::message(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, HistoryDatabase::defaultBusyTimeoutMs);
    m_longReadsOpen.insert(db);
    return db;
}

void HistoryKeeper::closeLongRead(sqlite3 *db)
{
    {
        std::lock_guard lock(m_longReadMutex);
        m_longReadsOpen.erase(db);
    }
    sqlite3_close_v2(db);
}

void HistoryKeeper::checkNow()
{
    std::string why;
    sqlite3 *db = openLongRead(why);
    if (!db)
        return;
    int rc = SQLITE_OK;
    const std::optional<std::string> check = sql::firstText(db, "PRAGMA quick_check(1)", rc);
    closeLongRead(db);
    // Not judged (held, stopped at the end): it stays as it is.
    if (!check || *check == "ok")
        return;
    // The keeper's own connection reads it again and moves it aside: only
    // it may close the history and start a new one.
    m_worker.post([this] {
        if (HistoryDatabase *open = database()) {
            open->checkWhole();
            publish();
        }
    });
}

void HistoryKeeper::exportNow(const std::filesystem::path &file, std::uint64_t id)
{
    ExportStatus exporting{ExportStatus::State::Running, file, 0, 0, {}};
    std::string why;
    sqlite3 *db = exportStopped(id) ? nullptr : openLongRead(why);
    bool written = false;
    if (db) {
        written = rows::writeCsv(db, file, why, [&](std::int64_t done, std::int64_t total) {
            if (done % exportProgressEvery == 0 || done == total) {
                exporting.stagesDone = done;
                exporting.stagesTotal = total;
                setExport(id, exporting);
            }
            return !exportStopped(id);
        });
        closeLongRead(db);
    }
    if (written)
        exporting.state = ExportStatus::State::Written;
    else if (exportStopped(id))
        exporting.state = ExportStatus::State::Stopped;
    else
        exporting.state = ExportStatus::State::Failed;
    exporting.why = written ? std::string() : why;
    setExport(id, exporting);
}

// ---- what the callers ask ------------------------------------------------------

void HistoryKeeper::hold(StageHistory stage)
{
    {
        std::lock_guard lock(m_statusMutex);
        ++m_holding;
    }
    m_worker.post([this, stage = std::move(stage)]() mutable {
        m_waiting.push_back(std::move(stage));
        m_spareHoldsWaiting = false;
        {
            std::lock_guard lock(m_statusMutex);
            --m_holding;
        }
        publish();
    });
}

void HistoryKeeper::keep(StageHistory stage)
{
    hold(std::move(stage));
    storeWaiting();
}

void HistoryKeeper::storeWaiting()
{
    m_worker.post([this] { storeNow(); });
}

void HistoryKeeper::checkWholeOnce()
{
    m_worker.post([this] {
        if (m_checkedWhole || !database())
            return;
        m_checkedWhole = true;
        m_checks.post([this] { checkNow(); });
    });
}

void HistoryKeeper::startExport(std::filesystem::path file)
{
    const std::uint64_t id = ++m_exportId;
    setExport(id, {ExportStatus::State::Running, file, 0, 0, {}});
    m_worker.post([this, file = std::move(file), id] {
        if (exportStopped(id)) {
            setExport(id, {ExportStatus::State::Stopped, file, 0, 0, {}});
            return;
        }
        if (!readable()) {
            std::string why = "the history cannot be opened";
            if (m_db && !m_db->problemWhy().empty())
                why += " (" + m_db->problemWhy() + ")";
            setExport(id, {ExportStatus::State::Failed, file, 0, 0, why});
            return;
        }
        m_exports.post([this, file, id] { exportNow(file, id); });
    });
}

void HistoryKeeper::stopExport()
{
    m_exportStoppedUpTo = m_exportId.load();
}

bool HistoryKeeper::exportCsv(const std::filesystem::path &file, std::string &why)
{
    startExport(file);
    m_worker.waitUntilIdle();
    m_exports.waitUntilIdle();
    const ExportStatus exporting = status().exporting;
    why = exporting.why;
    return exporting.state == ExportStatus::State::Written;
}

void HistoryKeeper::clear()
{
    m_worker.post([this] { clearNow(); });
}

RecordsSummary HistoryKeeper::summary(int digitCount, int questionFormat)
{
    return summary(StageType{digitCount, questionFormat});
}

RecordsSummary HistoryKeeper::summary(const StageType &type)
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        RecordsSummary read = db ? db->summary(type) : RecordsSummary{};
        publish();
        return read;
    });
}

std::vector<StageListEntry> HistoryKeeper::stageList(int digitCount, int questionFormat, int offset, int count)
{
    return stageList(StageType{digitCount, questionFormat}, offset, count);
}

std::vector<StageListEntry> HistoryKeeper::stageList(const StageType &type, int offset, int count)
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        return db ? db->stageList(type, offset, count) : std::vector<StageListEntry>{};
    });
}

std::vector<Mistake> HistoryKeeper::mistakes(int multiplicandDigits, int multiplierDigits, int count)
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        return db ? db->mistakes(multiplicandDigits, multiplierDigits, count) : std::vector<Mistake>{};
    });
}

std::vector<MistakeCount> HistoryKeeper::mistakeCounts()
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        return db ? db->mistakeCounts() : std::vector<MistakeCount>{};
    });
}

std::optional<int> HistoryKeeper::ladderStep()
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        // Stages still waiting were played after every stored one.
        for (auto it = m_waiting.rbegin(); it != m_waiting.rend(); ++it)
            if (it->ladderNext)
                return it->ladderNext;
        return db ? db->ladderStep() : std::nullopt;
    });
}

std::optional<StageHistory> HistoryKeeper::stage(std::int64_t id)
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        return db ? db->stage(id) : std::nullopt;
    });
}

std::vector<TypeRecord> HistoryKeeper::typeRecords()
{
    return m_worker.call([&] {
        HistoryDatabase *db = readable();
        std::vector<TypeRecord> read = db ? db->typeRecords() : std::vector<TypeRecord>{};
        publish();
        return read;
    });
}

void HistoryKeeper::secure()
{
    m_worker.call([this] {
        storeNow();
        if (!m_waiting.empty())
            keepSpareCurrent();
        publish();
    });
}

void HistoryKeeper::finish()
{
    stopExport();
    {
        // A long read still reading stops, and none starts: the program is
        // ending.
        std::lock_guard lock(m_longReadMutex);
        m_longReadsStopped = true;
        for (sqlite3 *open : m_longReadsOpen)
            sqlite3_interrupt(open);
    }
    m_worker.call([this] { finishNow(); });
    m_checks.waitUntilIdle();
    m_exports.waitUntilIdle();
    std::lock_guard lock(m_longReadMutex);
    m_longReadsStopped = false;
}

void HistoryKeeper::waitUntilIdle()
{
    // The long reads may give the keeper's thread more to do, and it them.
    for (int round = 0; round < 2; ++round) {
        m_worker.waitUntilIdle();
        m_checks.waitUntilIdle();
        m_exports.waitUntilIdle();
    }
}

}  // namespace records
