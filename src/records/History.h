#pragma once

#include "records/HistoryFiles.h"
#include "records/StageAnalysis.h"
#include "stage/QuestionTimes.h"
#include "stage/StagePlan.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// A keystroke of an answer: the digit typed ('0'..'9'), 'x' for a digit
// erased, '>' the question becoming current; its answer cell (1 = leftmost)
// and its stage time in milliseconds.
using Keystroke = stage::QuestionTimes::Keystroke;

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
    // Its keystrokes in the order made; empty in stages stored before the
    // history kept them.
    std::vector<Keystroke> keystrokes;

    // Added so StageHistory's defaulted comparison compiles: tests compare a
    // stored stage with the one read back.
    bool operator==(const QuestionHistory &) const = default;
};

// Where a practice stage's questions came from.
enum class PracticeSource { Random, Mistakes, Ladder };
// "random", "mistakes", "ladder", as the history names them.
const char *practiceSourceName(PracticeSource source);
std::optional<PracticeSource> practiceSourceNamed(std::string_view name);

// One stage as the history keeps it.
struct StageHistory
{
    std::int64_t playedAt = 0;  // seconds since 1970-01-01 UTC
    // The multiplicand's digits: N, 3..10, of a competition's "N x N"; 1..10
    // in practice.
    int digitCount = 3;
    int questionFormat = 1;  // 1 stacked, 2 on one line
    int entryDirection = 0;  // 0 right to left, 1 left to right
    int timeLimit = 0;  // seconds; 0 for a practice stage without a limit
    std::int64_t usedHundredths = 0;  // time used, hundredths of a second
    int rightCount = 0;  // 0..10 (0..20 in practice)
    // The score x 1000, exact; a practice stage, which has no competition
    // score, keeps its right answers scaled to ten questions (practiceScore).
    std::int64_t scoreThousandths = 0;
    std::vector<QuestionHistory> questions;

    // A practice stage, and what only practice stages have: the
    // multiplier's digits (0 in a competition stage, whose operands both
    // have digitCount), where its questions came from, and for a ladder
    // stage its step (1 = 2 x 1, practice/Ladder.h) and the step it led
    // to.
    bool practice = false;
    int multiplierDigits = 0;
    std::optional<PracticeSource> source;
    std::optional<int> ladderStep;
    std::optional<int> ladderNext;

    // The multiplier's digits, for either kind of stage.
    int multiplier() const { return multiplierDigits > 0 ? multiplierDigits : digitCount; }
    // The answer grid's cells: the most digits a product can have.
    int answerCells() const { return digitCount + multiplier(); }

    bool operator==(const StageHistory &) const = default;
};

// A practice stage's score: its right answers out of `questions`, scaled to
// ten and rounded half up, x 1000 (7 of 10 and 14 of 20 are 7000).
std::int64_t practiceScore(int rightCount, int questions);

// A kind of stage the records show on its own: a competition's question
// type and format, or a practice stage's two operand sizes and format.
struct StageType
{
    int digitCount = 3;  // the multiplicand's digits
    int questionFormat = 1;
    bool practice = false;
    int multiplierDigits = 0;  // practice only; 0 for a competition type

    static StageType of(const StageHistory &stage)
    {
        return {stage.digitCount, stage.questionFormat, stage.practice, stage.practice ? stage.multiplier() : 0};
    }
    bool operator==(const StageType &) const = default;
    auto operator<=>(const StageType &) const = default;
};

// How long the trainee spent on each product position (1 = units) of the
// answers they typed, from their keystrokes: each digit typed or erased
// counts the time since the keystroke before it, or since the question last
// became current, at its cell's position. A cell's position follows the
// entry direction: typed from the right, the last answer cell is the units;
// from the left, the first cell takes the product's leading digit.
struct PositionTimes
{
    // Milliseconds at position p, at [p - 1], over every answer counted.
    std::array<std::int64_t, maxPositions> ms{};
    // How many answers spent any time at position p.
    std::array<std::int64_t, maxPositions> answers{};

    // Counts in one question of a stage typed in `entryDirection` into
    // `answerCells` cells.
    void add(const QuestionHistory &question, int entryDirection, int answerCells);
    // The mean time at position p over the answers that spent time there,
    // rounded half up; nullopt where none did.
    std::optional<std::int64_t> averageMs(int position) const;

    bool operator==(const PositionTimes &) const = default;
};

// The product position (1 = units) of answer cell `cell` (1 = leftmost) in
// a grid of `answerCells` cells, for a product of `productDigits`; 0 when
// the cell stands outside the product.
int productPosition(int cell, int entryDirection, int answerCells, int productDigits);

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
    // The time spent on each product position over every stage of the type.
    PositionTimes positionTimes;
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
    // A practice type, with its multiplier's digits; after every
    // competition type in the table.
    bool practice = false;
    int multiplierDigits = 0;

    StageType type() const { return {digitCount, questionFormat, practice, multiplierDigits}; }
    bool operator==(const TypeRecord &) const = default;
};

// A product answered wrong or left unanswered, waiting to be practised again.
struct Mistake
{
    stage::Operands operands;
    std::string product;
    std::int64_t lastWrongAt = 0;  // when it was last answered wrong
    int rightsInARow = 0;  // practice stages since, in a row, that got it right

    bool operator==(const Mistake &) const = default;
};

// How many mistakes wait at one size of operands.
struct MistakeCount
{
    int multiplicandDigits = 0;
    int multiplierDigits = 0;
    std::int64_t count = 0;

    bool operator==(const MistakeCount &) const = default;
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
    static constexpr int schemaVersion = 3;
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

    // The records of question type `digitCount` in `questionFormat`, or of
    // any type of stage.
    RecordsSummary summary(int digitCount, int questionFormat);
    RecordsSummary summary(const StageType &type);

    // Up to `count` stages of the type from the `offset`th, newest first
    // (the order of lastStage: played_at, then id, both descending).
    std::vector<StageListEntry> stageList(int digitCount, int questionFormat, int offset, int count);
    std::vector<StageListEntry> stageList(const StageType &type, int offset, int count);

    // The mistakes waiting to be practised with operands of these sizes,
    // the most recently made first, at most `count`.
    std::vector<Mistake> mistakes(int multiplicandDigits, int multiplierDigits, int count);
    // How many wait at each size of operands, by size.
    std::vector<MistakeCount> mistakeCounts();
    // The ladder step the newest ladder stage led to; nullopt before any.
    std::optional<int> ladderStep();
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
