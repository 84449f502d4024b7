#include "records/History.h"

#include "platform/UserFolders.h"
#include "records/HistoryFiles.h"
#include "records/SqliteStatement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace records {

using sql::execute;
using sql::firstText;
using sql::isBusy;
using sql::Statement;

namespace {

// Version 1: one row per stage, one per question, and the index the records
// window reads a question type and format through, in the order played. A
// stage also keeps its questions' count, right ones and total time current,
// so the records of years of stages come from the stages alone.
constexpr const char *schemaVersion1 = R"sql(
CREATE TABLE stages (
    id INTEGER PRIMARY KEY,
    played_at INTEGER NOT NULL,
    digit_count INTEGER NOT NULL,
    question_format INTEGER NOT NULL,
    entry_direction INTEGER NOT NULL,
    time_limit INTEGER NOT NULL,
    used_hundredths INTEGER NOT NULL,
    right_count INTEGER NOT NULL,
    score_thousandths INTEGER NOT NULL,
    question_count INTEGER NOT NULL,
    questions_right INTEGER NOT NULL,
    current_ms_total INTEGER NOT NULL
);
CREATE TABLE questions (
    stage_id INTEGER NOT NULL REFERENCES stages(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    multiplicand TEXT NOT NULL,
    multiplier TEXT NOT NULL,
    product TEXT NOT NULL,
    answer TEXT NOT NULL,
    right INTEGER NOT NULL,
    first_digit_ms INTEGER,
    current_ms INTEGER NOT NULL,
    PRIMARY KEY (stage_id, position)
) WITHOUT ROWID;
CREATE INDEX stages_by_type ON stages(digit_count, question_format, played_at);
PRAGMA user_version = 1;
)sql";

// Version 2: each question also keeps when it first became current, so its
// thinking time is known, and the figures of every question of a type are
// kept up to date by each store, so the records never read all the
// questions of years of stages; with the count of stages and the best score
// they give the table of every type at once. Version 1's stages have no first current time
// (NULL); the figures of a migrated file are counted at its first summary.
// The index also carries each stage's id and score, so the plot of a type
// reads it alone, and no more (each column read costs: a summary of 80,000
// stages in half the time). The export reads every stage
// in the order played, through an index of its own rather than sorting a
// million questions.
constexpr const char *fromVersion1To2 = R"sql(
ALTER TABLE questions ADD COLUMN first_current_ms INTEGER;
CREATE TABLE type_figures (
    digit_count INTEGER NOT NULL,
    question_format INTEGER NOT NULL,
    stages INTEGER NOT NULL,
    best_thousandths INTEGER NOT NULL,
    questions INTEGER NOT NULL,
    questions_right INTEGER NOT NULL,
    current_ms_total INTEGER NOT NULL,
    unanswered INTEGER NOT NULL,
    wrong_length INTEGER NOT NULL,
    wrong_digits INTEGER NOT NULL,
    thinking_ms_total INTEGER NOT NULL,
    thinking_count INTEGER NOT NULL,
    wrong_positions TEXT NOT NULL,
    PRIMARY KEY (digit_count, question_format)
) WITHOUT ROWID;
DROP INDEX stages_by_type;
CREATE INDEX stages_by_type ON stages(digit_count, question_format, played_at, id, score_thousandths);
CREATE INDEX stages_by_time ON stages(played_at);
PRAGMA user_version = 2;
)sql";

// Version 3: practice stages beside the competition's, every keystroke of
// every answer, and the trainee's mistakes to practise again.
// - A stage says whether it was practice; a practice stage keeps its
//   multiplier's digits (0 for a competition stage, N x N), where its
//   questions came from and, on the ladder, its step and the next. The
//   index of a type leads with them, so the competition's records never read
//   a practice stage.
// - A question keeps its keystrokes (KeystrokeCodec.h) in one blob: a row
//   each would take four times the room.
// - type_figures is keyed by the same four and also keeps the time spent
//   at each product position; older rows are competition types, without
//   those times (their stages had no keystrokes).
// - mistakes: each product answered wrong and not yet answered right in two
//   practice stages in a row since, found by its operands' sizes, the newest
//   mistake first; a file migrated starts it from every wrong answer it
//   holds. Its rows keep the operands alone (the product is theirs to make):
//   it grows with every new wrong answer. How many wait at each size is
//   kept beside it by triggers (mistake_sizes), so the practice window never
//   counts them all.
constexpr const char *fromVersion2To3 = R"sql(
ALTER TABLE stages ADD COLUMN practice INTEGER NOT NULL DEFAULT 0;
ALTER TABLE stages ADD COLUMN multiplier_digits INTEGER NOT NULL DEFAULT 0;
ALTER TABLE stages ADD COLUMN practice_source TEXT;
ALTER TABLE stages ADD COLUMN ladder_step INTEGER;
ALTER TABLE stages ADD COLUMN ladder_next INTEGER;
ALTER TABLE questions ADD COLUMN keystrokes BLOB;
CREATE TABLE type_figures_3 (
    practice INTEGER NOT NULL,
    digit_count INTEGER NOT NULL,
    multiplier_digits INTEGER NOT NULL,
    question_format INTEGER NOT NULL,
    stages INTEGER NOT NULL,
    best_thousandths INTEGER NOT NULL,
    questions INTEGER NOT NULL,
    questions_right INTEGER NOT NULL,
    current_ms_total INTEGER NOT NULL,
    unanswered INTEGER NOT NULL,
    wrong_length INTEGER NOT NULL,
    wrong_digits INTEGER NOT NULL,
    thinking_ms_total INTEGER NOT NULL,
    thinking_count INTEGER NOT NULL,
    wrong_positions TEXT NOT NULL,
    position_ms TEXT NOT NULL,
    position_answers TEXT NOT NULL,
    PRIMARY KEY (practice, digit_count, multiplier_digits, question_format)
) WITHOUT ROWID;
INSERT INTO type_figures_3 SELECT 0, digit_count, 0, question_format, stages, best_thousandths, questions,
    questions_right, current_ms_total, unanswered, wrong_length, wrong_digits, thinking_ms_total, thinking_count,
    wrong_positions, '', '' FROM type_figures;
DROP TABLE type_figures;
ALTER TABLE type_figures_3 RENAME TO type_figures;
DROP INDEX stages_by_type;
CREATE INDEX stages_by_type ON stages(practice, digit_count, multiplier_digits, question_format, played_at, id,
    score_thousandths);
CREATE INDEX stages_by_ladder ON stages(played_at, id) WHERE ladder_next IS NOT NULL;
CREATE TABLE mistakes (
    multiplicand TEXT NOT NULL,
    multiplier TEXT NOT NULL,
    last_wrong_at INTEGER NOT NULL,
    last_wrong_stage INTEGER NOT NULL,
    rights_in_a_row INTEGER NOT NULL,
    PRIMARY KEY (multiplicand, multiplier)
) WITHOUT ROWID;
CREATE INDEX mistakes_by_size
    ON mistakes(length(multiplicand), length(multiplier), last_wrong_at, last_wrong_stage);
INSERT OR REPLACE INTO mistakes
    SELECT q.multiplicand, q.multiplier, s.played_at, s.id, 0
    FROM questions q JOIN stages s ON s.id = q.stage_id WHERE q.right = 0 ORDER BY s.played_at, s.id;
CREATE TABLE mistake_sizes (
    multiplicand_digits INTEGER NOT NULL,
    multiplier_digits INTEGER NOT NULL,
    waiting INTEGER NOT NULL,
    PRIMARY KEY (multiplicand_digits, multiplier_digits)
) WITHOUT ROWID;
INSERT INTO mistake_sizes
    SELECT length(multiplicand), length(multiplier), count(*) FROM mistakes GROUP BY 1, 2;
CREATE TRIGGER mistake_waits AFTER INSERT ON mistakes BEGIN
    INSERT INTO mistake_sizes VALUES (length(NEW.multiplicand), length(NEW.multiplier), 1)
        ON CONFLICT DO UPDATE SET waiting = waiting + 1;
END;
CREATE TRIGGER mistake_goes AFTER DELETE ON mistakes BEGIN
    UPDATE mistake_sizes SET waiting = waiting - 1
        WHERE multiplicand_digits = length(OLD.multiplicand) AND multiplier_digits = length(OLD.multiplier);
    DELETE FROM mistake_sizes WHERE waiting <= 0;
END;
PRAGMA user_version = 3;
)sql";

// Every column this program reads or writes, at each version; a file that
// cannot answer its version's is not a history of ours.
constexpr const char *everyColumnVersion1
    = "SELECT s.id, s.played_at, s.digit_count, s.question_format, s.entry_direction, s.time_limit, "
      "s.used_hundredths, s.right_count, s.score_thousandths, s.question_count, s.questions_right, "
      "s.current_ms_total, q.stage_id, q.position, q.multiplicand, q.multiplier, "
      "q.product, q.answer, q.right, q.first_digit_ms, q.current_ms FROM stages s, questions q LIMIT 0";
constexpr const char *everyColumnVersion2
    = "SELECT q.first_current_ms, f.digit_count, f.question_format, f.stages, f.unanswered, f.wrong_length, "
      "f.wrong_digits, f.thinking_ms_total, f.thinking_count, f.wrong_positions "
      "FROM questions q, type_figures f LIMIT 0";
constexpr const char *everyColumnVersion3
    = "SELECT s.practice, s.multiplier_digits, s.practice_source, s.ladder_step, s.ladder_next, q.keystrokes, "
      "f.practice, f.multiplier_digits, f.position_ms, f.position_answers, m.multiplicand, m.multiplier, "
      "m.last_wrong_at, m.last_wrong_stage, m.rights_in_a_row, z.multiplicand_digits, z.multiplier_digits, z.waiting "
      "FROM stages s, questions q, type_figures f, mistakes m, mistake_sizes z LIMIT 0";

}  // namespace

const char *practiceSourceName(PracticeSource source)
{
    switch (source) {
    case PracticeSource::Random:
        return "random";
    case PracticeSource::Mistakes:
        return "mistakes";
    case PracticeSource::Ladder:
        return "ladder";
    }
    return "random";
}

std::optional<PracticeSource> practiceSourceNamed(std::string_view name)
{
    for (const PracticeSource source : {PracticeSource::Random, PracticeSource::Mistakes, PracticeSource::Ladder})
        if (name == practiceSourceName(source))
            return source;
    return std::nullopt;
}

std::filesystem::path historyFolder(const char *xdgDataHome, const char *home, const std::filesystem::path &accountHome)
{
    return platform::kalvoretFolder(xdgDataHome, home, accountHome, std::filesystem::path(".local") / "share");
}

std::filesystem::path historyFilePath()
{
    const std::filesystem::path folder
        = historyFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), platform::accountHome());
    return folder.empty() ? folder : folder / "history.sqlite3";
}

HistoryDatabase::HistoryDatabase(std::filesystem::path file, int busyTimeoutMs, Reporter reporter)
    : m_file(std::move(file)), m_busyTimeoutMs(busyTimeoutMs), m_reporter(std::move(reporter))
{
    if (m_file.empty()) {
        m_problem = HistoryProblem::NoFolder;
        m_problemWhy = "no home folder is known";
        report("kalvoret: no folder is known for the training history (no home folder); stages are not kept");
        return;
    }
    openFile();
}

HistoryDatabase::~HistoryDatabase()
{
    sqlite3_close_v2(m_db);
}

void HistoryDatabase::report(const std::string &message) const
{
    if (m_reporter)
        m_reporter(message);
    else if (m_reported.insert(message).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

namespace {

// What opening found.
enum class Opened {
    Ready,
    Busy,  // another program held the file past the busy timeout
    Broken,  // not a history of ours: to be moved aside
    Newer,  // a newer program's history: left as it is
    Failed,  // could not be opened for another reason (no memory, I/O)
};

std::string damagedWhy(std::string check)
{
    std::replace(check.begin(), check.end(), '\n', ' ');
    return "it is damaged (" + check + ")";
}

std::string newerWhy(const std::string &version)
{
    return "it was written by a newer version of the program (schema " + version + ")";
}

// Opens `file`, sets the connection up and brings its schema to the version
// this program writes.
// `why` says what went wrong.
Opened openHistory(const std::filesystem::path &file, int busyTimeoutMs, bool checkWholeFile, sqlite3 *&db,
                   std::string &why)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        why = "it is not a regular file";
        return Opened::Broken;
    }
    if (std::filesystem::exists(status)) {
        const files::FileHeader header = files::readHeader(file);
        if (!header.likeSqlite) {
            why = "it is not a database";
            return Opened::Broken;
        }
        if (header.userVersion > HistoryDatabase::schemaVersion) {
            why = newerWhy(std::to_string(header.userVersion));
            return Opened::Newer;
        }
    }
    if (!std::filesystem::exists(status)) {
        // Created here so its mode (and that of its -wal and -shm files,
        // which SQLite copies) lets only its owner read it.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto outcome = [&](int code) {
        why = sql::message(db, code);
        if (isBusy(code))
            return Opened::Busy;
        const int primary = code & 0xff;
        // A file its owner made read-only stays where it is, as do files we
        // could not judge for want of memory, disk or a working disk.
        if (primary == SQLITE_NOMEM || primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY
            || primary == SQLITE_PERM)
            return Opened::Failed;
        // Nothing to move aside when there is no file at all.
        struct stat entry;
        if (primary == SQLITE_CANTOPEN && ::lstat(file.c_str(), &entry) != 0)
            return Opened::Failed;
        return Opened::Broken;
    };
    if (rc != SQLITE_OK)
        return outcome(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // Only reads until the file is known to be ours: a file moved aside keeps
    // every byte it had.
    if (checkWholeFile) {
        const std::optional<std::string> check = firstText(db, "PRAGMA quick_check(1)", rc);
        if (!check)
            return outcome(rc);
        if (*check != "ok") {
            why = damagedWhy(*check);
            return Opened::Broken;
        }
    }

    const std::optional<std::string> version = firstText(db, "PRAGMA user_version", rc);
    if (!version)
        return outcome(rc);
    if (std::atoll(version->c_str()) > HistoryDatabase::schemaVersion) {
        why = newerWhy(*version);
        return Opened::Newer;
    }
    const std::optional<std::string> objects = firstText(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (!objects)
        return outcome(rc);
    if (*version == "0" && *objects != "0") {
        why = "it is another kind of database";
        return Opened::Broken;
    }
    auto hasOurTables = [&](const std::string &atVersion) {
        const int version = std::atoi(atVersion.c_str());
        int columnsOf = 1;
        for (const char *columns : {everyColumnVersion1, everyColumnVersion2, everyColumnVersion3}) {
            if (columnsOf++ > version)
                break;
            Statement reading(db, columns);
            if (!reading.prepared()) {
                why = "it does not hold the history's tables (" + sql::message(db, reading.prepareCode()) + ")";
                return isBusy(reading.prepareCode()) ? Opened::Busy : Opened::Broken;
            }
        }
        return Opened::Ready;
    };
    if (*version != "0") {
        if (const Opened tables = hasOurTables(*version); tables != Opened::Ready)
            return tables;
    }

    // Write-ahead log: a store is one append to the log, readers never block
    // the writer, and a process killed at any moment leaves the last commit
    // either whole in the log or absent. synchronous=NORMAL syncs the log at
    // checkpoints only, not at every commit: a killed program loses nothing
    // it committed (the data is in the system's cache), and a power cut may
    // lose the last stages but never leaves one half stored. A full sync per
    // stage would cost more than the whole store otherwise does.
    const std::optional<std::string> mode = firstText(db, "PRAGMA journal_mode=WAL", rc);
    if (!mode)
        return outcome(rc);
    if (*mode != "wal") {
        why = "its journal cannot be put in write-ahead log mode (" + *mode + ")";
        return Opened::Failed;
    }
    if ((rc = execute(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON")) != SQLITE_OK)
        return outcome(rc);

    if (std::to_string(HistoryDatabase::schemaVersion) != *version) {
        // Migration, from nothing for a new file: the version is read again
        // inside the write transaction, since another program opening the
        // same file may have done it first. A new file goes through every
        // version at once.
        if ((rc = execute(db, "BEGIN IMMEDIATE")) != SQLITE_OK)
            return outcome(rc);
        const std::optional<std::string> again = firstText(db, "PRAGMA user_version", rc);
        if (!again) {
            execute(db, "ROLLBACK");
            return outcome(rc);
        }
        const int from = std::atoi(again->c_str());
        if ((from < 1 && (rc = execute(db, schemaVersion1)) != SQLITE_OK)
            || (from < 2 && (rc = execute(db, fromVersion1To2)) != SQLITE_OK)
            || (from < 3 && (rc = execute(db, fromVersion2To3)) != SQLITE_OK)
            || (rc = execute(db, "COMMIT")) != SQLITE_OK) {
            const Opened failed = outcome(rc);
            execute(db, "ROLLBACK");
            return failed;
        }
        return hasOurTables(std::to_string(HistoryDatabase::schemaVersion));
    }
    return Opened::Ready;
}

}  // namespace

void HistoryDatabase::unusable(HistoryProblem problem, std::string why)
{
    m_problem = problem;
    m_problemWhy = std::move(why);
}

bool HistoryDatabase::moveAside(const std::string &why)
{
    int error = 0;
    const std::optional<std::filesystem::path> aside = files::moveAside(m_file, error);
    if (!aside) {
        unusable(HistoryProblem::Unusable, why);
        report("kalvoret: the training history " + m_file.string() + " cannot be used (" + why + ") nor moved aside ("
               + std::strerror(error) + "); stages are not kept this run");
        return false;
    }
    m_movedAside = *aside;
    report("kalvoret: the training history " + m_file.string() + " cannot be used (" + why + "); it was moved to "
           + aside->string() + " and a new history is started");
    return true;
}

bool HistoryDatabase::openFile()
{
    std::string why;
    if (!files::makeFolder(m_file.parent_path(), why)) {
        unusable(HistoryProblem::Unusable, "its folder cannot be made: " + why);
        report("kalvoret: could not create the folder " + m_file.parent_path().string() + " for the training history ("
               + why + "); stages are not kept");
        return false;
    }
    // At every open, not only when we made them: the history is the
    // trainee's own business whoever made its folder and files.
    files::keepToOwner(m_file.parent_path());
    // A clean close of the last connection takes the log (or journal) away:
    // one still there means a program ended mid-way, or another one has the
    // file open. Only then is every page checked at the open; otherwise
    // checkWhole() does it when the caller has time.
    const bool checkWholeFile = files::logLeftBeside(m_file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        files::keepFilesToOwner(m_file);
        sqlite3 *db = nullptr;
        const Opened opened = openHistory(m_file, m_busyTimeoutMs, checkWholeFile, db, why);
        if (opened == Opened::Ready) {
            // Again for a log and shared memory made by this open.
            files::keepFilesToOwner(m_file);
            m_db = db;
            m_problem = HistoryProblem::None;
            m_problemWhy.clear();
            if (const std::optional<files::FileIdentity> identity = files::identityOf(m_file))
                m_opened = *identity;
            return true;
        }
        sqlite3_close_v2(db);
        if (opened == Opened::Newer) {
            unusable(HistoryProblem::Newer, why);
            report("kalvoret: the training history " + m_file.string() + " cannot be used (" + why
                   + "); it is left as it is and this run keeps no history");
            return false;
        }
        if (opened == Opened::Busy) {
            unusable(HistoryProblem::Held, "another program holds it: " + why);
            report("kalvoret: the training history " + m_file.string() + " is held by another program (" + why + ")");
            return false;
        }
        if (opened == Opened::Failed || attempt > 0) {
            unusable(HistoryProblem::Unusable, why);
            report("kalvoret: could not open the training history " + m_file.string() + " (" + why
                   + "); stages are not kept this run");
            return false;
        }

        if (!moveAside(why))
            return false;
    }
    return false;
}

bool HistoryDatabase::checkWhole()
{
    followTheFile();
    if (!m_db)
        return false;
    int rc = SQLITE_OK;
    const std::optional<std::string> check = firstText(m_db, "PRAGMA quick_check(1)", rc);
    // Not judged (held, no memory): it stays as it is until the next check.
    if (!check || *check == "ok")
        return true;
    const std::string why = damagedWhy(*check);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    if (moveAside(why))
        openFile();
    return false;
}

void HistoryDatabase::followTheFile()
{
    if (!m_db || files::identityOf(m_file) == m_opened)
        return;
    // Deleted (as good as CLEAR) or replaced by another file: a connection
    // left open would go on writing where nobody looks. Its log still stands
    // beside the new file under the name SQLite looks for, and would be laid
    // over it: it is emptied into the old file first, then closed.
    execute(m_db, "PRAGMA wal_checkpoint(TRUNCATE)");
    report("kalvoret: the training history " + m_file.string()
           + " was deleted or replaced while the program ran; the file now there is used");
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    openFile();
}

}  // namespace records
