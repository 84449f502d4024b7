#pragma once

#include "records/HistoryFiles.h"
#include "records/StageAnalysis.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

// The training history: every stage that reached the results window, kept in
// one SQLite file (history.sqlite3) in the user's data folder, and the
// records the records window shows for one question type and format.
//
// Nothing here may stop or slow a stage: the history is written after the
// score is known, a failed write is said once on standard error and the
// program runs on.
namespace records {

// One question of a stored stage.
struct QuestionHistory
{
    std::string multiplicand;
    std::string multiplier;
    std::string product;
    std::string answer;  // the cleaned answer; empty when none was typed
    bool right = false;
    // Stage time (milliseconds after the stage clock started) at which its
    // first digit was typed; nullopt when none ever was.
    std::optional<std::int64_t> firstDigitMs;
    // Total milliseconds it was the current question.
    std::int64_t currentMs = 0;
    // Stage time at which it first became the current question; nullopt in
    // stages stored before the history kept it.
    std::optional<std::int64_t> firstCurrentMs;

    // Added so StageHistory's defaulted comparison compiles: tests compare a
    // stored stage with the one read back.
    bool operator==(const QuestionHistory &) const = default;
};

// One stage as the history keeps it.
struct StageHistory
{
    std::int64_t playedAt = 0;  // seconds since 1970-01-01 UTC
    int digitCount = 3;  // N, 3..10: the question type "N x N"
    int questionFormat = 1;  // 1 stacked, 2 on one line
    int entryDirection = 0;  // 0 right to left, 1 left to right
    int timeLimit = 0;  // seconds
    std::int64_t usedHundredths = 0;  // time used, hundredths of a second
    int rightCount = 0;  // 0..10
    std::int64_t scoreThousandths = 0;  // the score x 1000, exact
    std::vector<QuestionHistory> questions;

    bool operator==(const StageHistory &) const = default;
};

// A stage's score at the time it was played, for the best score and the plot.
struct ScorePoint
{
    std::int64_t playedAt = 0;
    std::int64_t scoreThousandths = 0;

    bool operator==(const ScorePoint &) const = default;
};

// What the records window shows for one question type and format.
struct RecordsSummary
{
    int stagesPlayed = 0;
    std::optional<ScorePoint> best;  // the earliest of equal best scores
    std::vector<std::int64_t> lastTenScores;  // thousandths, newest first
    std::optional<std::int64_t> lastTenAverageThousandths;  // rounded half up
    std::optional<double> shareRight;  // of every stored question, 0..1
    std::optional<std::int64_t> averageQuestionMs;  // time current, per question
    std::vector<ScorePoint> allScores;  // every stage, oldest first
    std::optional<StageHistory> lastStage;  // the newest stage with its questions
    std::int64_t lastStageId = 0;  // its id in the history (0 without one)
    // Mean thinking time (StageAnalysis.h) over every question of the type
    // whose thinking time is known, rounded half up; nullopt when none is.
    std::optional<std::int64_t> averageThinkingMs;
    // The wrong answers of every stage of the type.
    MistakeFigures mistakes;
};

// One line of the list of stored stages.
struct StageListEntry
{
    std::int64_t id = 0;
    std::int64_t playedAt = 0;
    std::int64_t scoreThousandths = 0;
    int rightCount = 0;
    std::int64_t usedHundredths = 0;
    int timeLimit = 0;
    int entryDirection = 0;

    bool operator==(const StageListEntry &) const = default;
};

// One line of the table of every question type and format played.
struct TypeRecord
{
    int digitCount = 3;
    int questionFormat = 1;
    int stagesPlayed = 0;
    std::int64_t bestThousandths = 0;
    std::int64_t lastTenAverageThousandths = 0;  // rounded half up
    std::int64_t lastPlayedAt = 0;

    bool operator==(const TypeRecord &) const = default;
};

// The folder of history.sqlite3: $XDG_DATA_HOME/kalvoret when that is
// absolute, else <home>/.local/share/kalvoret with home being $HOME when
// absolute, else `accountHome`. Empty when none is known. `xdgDataHome` and
// `home` may be null.
std::filesystem::path historyFolder(const char *xdgDataHome, const char *home,
                                    const std::filesystem::path &accountHome);

// history.sqlite3 in historyFolder for this process (environment and password
// database). Empty when there is no folder for it.
std::filesystem::path historyFilePath();

// Why a history is not open.
enum class HistoryProblem {
    None,
    NoFolder,  // no home folder is known to keep it in
    Held,  // another program held the file while it was opened
    Newer,  // a newer version of the program wrote it: left untouched
    Unusable,  // it or its folder cannot be made, read or moved aside
};

// What became of a store.
enum class StoreOutcome {
    Stored,
    Busy,  // another program held the file past the busy timeout
    Failed,  // any other reason (no history, disk full, I/O)
};

class HistoryDatabase
{
public:
    // The schema version this program writes; older files are migrated.
    static constexpr int schemaVersion = 2;
    // How long a use waits for another program holding the file unless the
    // opener says otherwise: far longer than any store takes.
    static constexpr int defaultBusyTimeoutMs = 2000;
    // Where what goes wrong is said; by default once per message on
    // standard error.
    using Reporter = std::function<void(const std::string &message)>;

    // Opens the file, creating it and its folder when missing, in write-ahead
    // log mode with a busy timeout. A file that cannot be opened or is not a
    // history (corrupt, another kind of file) is renamed aside to
    // history.sqlite3.<YYYYMMDD-HHMMSS>.broken and a new one is started;
    // standard error says so. Nothing the user had is deleted. A history of
    // a newer schema than we know is left byte for byte as it is, and none
    // is kept (problem() Newer), so going back to an older version of the
    // program loses nothing.
    // An empty path keeps no history (isOpen() false). Opening and every use
    // wait at most `busyTimeoutMs` for another program holding the file.
    explicit HistoryDatabase(std::filesystem::path file, int busyTimeoutMs = defaultBusyTimeoutMs,
                             Reporter reporter = {});
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Why it is not open (None while it is), and the details in words.
    HistoryProblem problem() const { return m_problem; }
    const std::string &problemWhy() const { return m_problemWhy; }
    const std::filesystem::path &filePath() const { return m_file; }
    // Where a broken file was last moved aside (at the open or by
    // checkWhole); empty when none was.
    const std::filesystem::path &movedAside() const { return m_movedAside; }

    // Every use first notices a file deleted or replaced since the open and
    // then uses the file at its path, a new one when there is none.
    //
    // Stores the stage and its questions in one transaction. False when it
    // failed (said once per reason on standard error); nothing is half stored.
    bool store(const StageHistory &stage);
    // The same without a word on standard error: `why` says what failed.
    StoreOutcome tryStore(const StageHistory &stage, std::string &why);

    // Reads every page of the file (an open checks only the header, the
    // schema and the version, unless the last program using it did not end
    // cleanly). A damaged file is moved aside as at the open and a new one
    // started; false then (and when none is open).
    bool checkWhole();

    // The records of question type `digitCount` in `questionFormat`.
    RecordsSummary summary(int digitCount, int questionFormat);

    // Up to `count` stages of the type from the `offset`th, newest first
    // (the order of lastStage: played_at, then id, both descending).
    std::vector<StageListEntry> stageList(int digitCount, int questionFormat, int offset, int count);
    // The stage stored under `id` with its questions; nullopt when none is.
    std::optional<StageHistory> stage(std::int64_t id);
    // Every question type and format with a stage stored: by digit count,
    // then format.
    std::vector<TypeRecord> typeRecords();

    // Writes the whole history as CSV to `file` (HistoryExport.cpp: one row
    // per question carrying its stage's fields), replacing it whole or not
    // at all. False with `why` set when it could not.
    bool exportCsv(const std::filesystem::path &file, std::string &why);

    // Deletes every stored stage. False when it failed.
    bool clear();

    // How long a store or read waits for another program holding the file
    // (2000 ms unless set). Added for tests of a store that gives up, so they
    // need not wait the whole default.
    void setBusyTimeoutMs(int milliseconds);

private:
    bool openFile();
    void unusable(HistoryProblem problem, std::string why);
    bool moveAside(const std::string &why);
    // Before each use: a file deleted or replaced since it was opened is
    // given up for the one now at its path (a new one when there is none).
    void followTheFile();
    void report(const std::string &message) const;
    // Says that reading `what` failed, with SQLite's words.
    void readFailed(const char *what) const;

    std::filesystem::path m_file;
    std::filesystem::path m_movedAside;
    HistoryProblem m_problem = HistoryProblem::None;
    std::string m_problemWhy;
    int m_busyTimeoutMs = defaultBusyTimeoutMs;
    Reporter m_reporter;
    sqlite3 *m_db = nullptr;
    // The file opened, as the system knows it (HistoryFiles.h).
    files::FileIdentity m_opened;
    mutable std::set<std::string> m_reported;
};

}  // namespace records
