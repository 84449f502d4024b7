#pragma once

#include "records/History.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace records {

// The one owner of the training history for a run: it opens the file at its
// first use, tries again at a later use when that failed, and never lets a
// busy file hold up the screen. A stage the file cannot take at once (another
// program holds it, the disk is full) waits in memory and is stored at the
// next chance: the next stage kept, the records read, the program leaving.
// What is still unstored when the program ends goes to the spare file beside
// the history (SpareFile.h), which the next run stores and then removes.
class HistoryKeeper
{
public:
    // How long a use waits for another program holding the file: a moment,
    // so the screen never waits on it.
    static constexpr int busyTimeoutMs = 20;

    // Touches no file until the first use.
    explicit HistoryKeeper(std::filesystem::path file);
    // Ends as finish() does.
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper &) = delete;
    HistoryKeeper &operator=(const HistoryKeeper &) = delete;

    // history.sqlite3.unstored beside `historyFile`.
    static std::filesystem::path spareFilePath(const std::filesystem::path &historyFile);

    // Takes the stage and stores it, with any stage still waiting, when the
    // file lets us at once; otherwise it waits.
    void keep(StageHistory stage);
    // Takes the stage without touching the file: storeWaiting() (or any later
    // use) stores it. For a caller that must not spend any time now.
    void hold(StageHistory stage);
    // Stores the stages waiting, oldest first. True when none is left.
    bool storeWaiting();

    // Reads every page of the open history, once a run, for a caller with
    // time to spare (after a window's first paint): a damaged file is moved
    // aside and a new one started.
    void checkWholeOnce();

    // The records of a question type and format, or of any type of stage,
    // with every stage waiting stored first when it can be.
    RecordsSummary summary(int digitCount, int questionFormat);
    RecordsSummary summary(const StageType &type);
    // The same for the list, one stage, the types, the mistakes to practise
    // and the export (HistoryDatabase's); empty, nullopt or false without a
    // history.
    std::vector<StageListEntry> stageList(int digitCount, int questionFormat, int offset, int count);
    std::vector<StageListEntry> stageList(const StageType &type, int offset, int count);
    std::vector<Mistake> mistakes(int multiplicandDigits, int multiplierDigits, int count);
    std::vector<MistakeCount> mistakeCounts();
    // The step the newest ladder stage led to, a stage still waiting
    // included; nullopt before any.
    std::optional<int> ladderStep();
    std::optional<StageHistory> stage(std::int64_t id);
    std::vector<TypeRecord> typeRecords();
    bool exportCsv(const std::filesystem::path &file, std::string &why);
    // Deletes every stage, those waiting and the spare file's too.
    bool clear();

    // The program's end: stores what it can; what is left goes to the spare
    // file (written whole or not at all, readable by its owner only).
    void finish();

    // Stages taken and not stored yet.
    std::size_t waitingCount() const { return m_waiting.size(); }
    // Why the last try to store them failed; empty once none waits.
    const std::string &whyWaiting() const { return m_whyWaiting; }
    const std::filesystem::path &filePath() const { return m_file; }
    // Why no history is open after the last try (None while one is or
    // before the first use), and the details in words.
    HistoryProblem problem() const { return m_db ? m_db->problem() : HistoryProblem::None; }
    std::string problemWhy() const { return m_db ? m_db->problemWhy() : std::string(); }
    // The open history; null while none is.
    HistoryDatabase *database() { return m_db && m_db->isOpen() ? m_db.get() : nullptr; }

private:
    bool ready();
    // The open history once every stage waiting is stored (or could not
    // be); null while none is open.
    HistoryDatabase *readable();
    void takeSpareFile();
    void removeSpareFile();
    void report(const std::string &message);

    std::filesystem::path m_file;
    std::unique_ptr<HistoryDatabase> m_db;
    std::deque<StageHistory> m_waiting;
    // How many of the first stages waiting came from the spare file, which
    // goes once they are stored; whether it was read this run.
    std::size_t m_fromSpare = 0;
    bool m_spareTaken = false;
    std::optional<files::FileIdentity> m_spareRead;
    bool m_checkedWhole = false;
    std::string m_whyWaiting;
    std::set<std::string> m_reported;
};

}  // namespace records
