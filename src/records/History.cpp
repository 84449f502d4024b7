#include "records/History.h"

#include "platform/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace records {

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

// Every column this program reads or writes; a file that cannot answer it is
// not a history of ours.
constexpr const char *everyColumn
    = "SELECT s.id, s.played_at, s.digit_count, s.question_format, s.entry_direction, s.time_limit, "
      "s.used_hundredths, s.right_count, s.score_thousandths, s.question_count, s.questions_right, "
      "s.current_ms_total, q.stage_id, q.position, q.multiplicand, q.multiplier, "
      "q.product, q.answer, q.right, q.first_digit_ms, q.current_ms FROM stages s, questions q LIMIT 0";

// A prepared statement, finalized when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_rc == SQLITE_OK; }
    int prepareCode() const { return m_rc; }

    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, const std::string &text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, const std::optional<std::int64_t> &value)
    {
        if (value)
            bind(index, *value);
        else
            sqlite3_bind_null(m_statement, index);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::string text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_rc = SQLITE_ERROR;
};

// Runs SQL that returns no rows we need; the SQLite result code.
int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row of `sql`, as text; nullopt on an error
// (its code in `rc`).
std::optional<std::string> firstText(sqlite3 *db, const char *sql, int &rc)
{
    Statement statement(db, sql);
    if (!statement.prepared()) {
        rc = statement.prepareCode();
        return std::nullopt;
    }
    rc = statement.step();
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return statement.text(0);
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return std::string();
    }
    return std::nullopt;
}

bool isBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// x / n rounded half up, for any sign of x and n > 0.
std::int64_t roundedQuotient(std::int64_t x, std::int64_t n)
{
    const std::int64_t twice = 2 * x + n;
    const std::int64_t divisor = 2 * n;
    std::int64_t quotient = twice / divisor;
    if (twice % divisor != 0 && twice < 0)
        --quotient;
    return quotient;
}

// Creates `folder` and any missing parents, each new one readable by its
// owner only: the history is the trainee's own business. False with `why`
// when it cannot be made.
bool makeFolder(const std::filesystem::path &folder, std::string &why)
{
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec))
        return true;
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makeFolder(parent, why))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "a file of that name is in the way";
        return false;
    }
    return true;
}

// The local time as YYYYMMDD-HHMMSS.
std::string timestampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Takes group and other users' access away from `path` (through links),
// whoever made it; the owner's own bits stay, so a file made read-only stays
// so. Nothing when there is no such file.
void keepToOwner(const std::filesystem::path &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

// The history file and the log and shared memory SQLite keeps beside it.
void keepFilesToOwner(const std::filesystem::path &file)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path path = file;
        path += suffix;
        keepToOwner(path);
    }
}

// Renames `from` to `to` unless `to` exists; false (errno set) otherwise.
bool renameWithoutReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link never replaces.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    return ::unlink(from.c_str()) == 0;
}

// What a file's first bytes say before SQLite opens it: with a -wal file
// beside it SQLite would rebuild the shared memory of a file that is no
// database at all, and a newer history must be left before SQLite touches
// anything beside it.
struct FileHeader
{
    bool likeSqlite = true;  // empty, or starts with SQLite's header text
    std::uint32_t userVersion = 0;  // the schema version written in it
};

FileHeader readHeader(const std::filesystem::path &file)
{
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    FileHeader header;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return header;  // SQLite says why it cannot open it
    unsigned char head[100] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0)
        return header;
    header.likeSqlite = got >= ssize_t(sizeof magic) && std::memcmp(head, magic, sizeof magic) == 0;
    if (got == sizeof head) {
        // Big-endian, at offset 60 of the 100-byte header.
        header.userVersion = std::uint32_t(head[60]) << 24 | std::uint32_t(head[61]) << 16
            | std::uint32_t(head[62]) << 8 | std::uint32_t(head[63]);
    }
    return header;
}

std::string sqliteMessage(sqlite3 *db, int rc)
{
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

}  // namespace

std::vector<bool> differingDigits(const std::string &product, const std::string &answer)
{
    std::vector<bool> differs(answer.size(), true);
    const size_t shift = answer.size() > product.size() ? answer.size() - product.size() : 0;
    const size_t lead = product.size() > answer.size() ? product.size() - answer.size() : 0;
    for (size_t i = shift; i < answer.size(); ++i)
        differs[i] = answer[i] != product[lead + i - shift];
    return differs;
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
        std::cerr << message << '\n';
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

// Opens `file`, sets the connection up and brings its schema to version 1.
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
        const FileHeader header = readHeader(file);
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
        why = sqliteMessage(db, code);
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
    auto hasOurTables = [&]() {
        Statement columns(db, everyColumn);
        if (columns.prepared())
            return Opened::Ready;
        why = "it does not hold the history's tables (" + sqliteMessage(db, columns.prepareCode()) + ")";
        return isBusy(columns.prepareCode()) ? Opened::Busy : Opened::Broken;
    };
    if (*version != "0") {
        if (const Opened tables = hasOurTables(); tables != Opened::Ready)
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

    if (*version == "0") {
        // Migration from nothing: a new file gets its tables. The version is
        // read again inside the write transaction, since another program
        // opening the same new file may have done it first.
        if ((rc = execute(db, "BEGIN IMMEDIATE")) != SQLITE_OK)
            return outcome(rc);
        const std::optional<std::string> again = firstText(db, "PRAGMA user_version", rc);
        if (!again) {
            execute(db, "ROLLBACK");
            return outcome(rc);
        }
        if (*again == "0" && (rc = execute(db, schemaVersion1)) != SQLITE_OK) {
            const Opened failed = outcome(rc);
            execute(db, "ROLLBACK");
            return failed;
        }
        if ((rc = execute(db, "COMMIT")) != SQLITE_OK) {
            const Opened failed = outcome(rc);
            execute(db, "ROLLBACK");
            return failed;
        }
        return hasOurTables();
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
    const std::string stamp = timestampNow();
    std::filesystem::path aside;
    bool moved = false;
    int savedErrno = 0;
    for (int n = 0; n < 100 && !moved; ++n) {
        aside = m_file;
        aside += "." + stamp + (n ? "-" + std::to_string(n) : std::string()) + ".broken";
        moved = renameWithoutReplacing(m_file, aside);
        savedErrno = errno;
        if (!moved && savedErrno != EEXIST)
            break;
    }
    if (!moved) {
        unusable(HistoryProblem::Unusable, why);
        report("kalvoret: the training history " + m_file.string() + " cannot be used (" + why + ") nor moved aside ("
               + std::strerror(savedErrno) + "); stages are not kept this run");
        return false;
    }
    // Its log and shared memory go with it under the names SQLite looks
    // for, so the moved file opens with every commit it had.
    for (const char *companion : {"-wal", "-shm"}) {
        std::filesystem::path from = m_file;
        from += companion;
        std::filesystem::path to = aside;
        to += companion;
        if (::access(from.c_str(), F_OK) == 0)
            renameWithoutReplacing(from, to);
    }
    m_movedAside = aside;
    report("kalvoret: the training history " + m_file.string() + " cannot be used (" + why + "); it was moved to "
           + aside.string() + " and a new history is started");
    return true;
}

bool HistoryDatabase::openFile()
{
    std::string why;
    if (!makeFolder(m_file.parent_path(), why)) {
        unusable(HistoryProblem::Unusable, "its folder cannot be made: " + why);
        report("kalvoret: could not create the folder " + m_file.parent_path().string() + " for the training history ("
               + why + "); stages are not kept");
        return false;
    }
    // At every open, not only when we made them: the history is the
    // trainee's own business whoever made its folder and files.
    keepToOwner(m_file.parent_path());
    // A clean close of the last connection takes the log (or journal) away:
    // one still there means a program ended mid-way, or another one has the
    // file open. Only then is every page checked at the open; otherwise
    // checkWhole() does it when the caller has time.
    std::filesystem::path log = m_file;
    log += "-wal";
    std::filesystem::path journal = m_file;
    journal += "-journal";
    const bool checkWholeFile = ::access(log.c_str(), F_OK) == 0 || ::access(journal.c_str(), F_OK) == 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        keepFilesToOwner(m_file);
        sqlite3 *db = nullptr;
        const Opened opened = openHistory(m_file, m_busyTimeoutMs, checkWholeFile, db, why);
        if (opened == Opened::Ready) {
            // Again for a log and shared memory made by this open.
            keepFilesToOwner(m_file);
            m_db = db;
            m_problem = HistoryProblem::None;
            m_problemWhy.clear();
            struct stat opened;
            if (::stat(m_file.c_str(), &opened) == 0) {
                m_device = opened.st_dev;
                m_inode = opened.st_ino;
            }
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
    struct stat now;
    if (!m_db || (::stat(m_file.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode))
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

bool HistoryDatabase::store(const StageHistory &stage)
{
    // Without a file the open has already said why no stage is kept.
    if (!m_db)
        return false;
    std::string why;
    if (tryStore(stage, why) == StoreOutcome::Stored)
        return true;
    report("kalvoret: could not store the stage in the training history " + m_file.string() + " (" + why
           + "); the stage is not kept");
    return false;
}

StoreOutcome HistoryDatabase::tryStore(const StageHistory &stage, std::string &failure)
{
    followTheFile();
    if (!m_db) {
        failure = "the history is not open";
        return StoreOutcome::Failed;
    }
    int failedCode = SQLITE_OK;
    auto fail = [&](const char *what) {
        failedCode = sqlite3_extended_errcode(m_db);
        failure = std::string(what) + ": " + sqlite3_errmsg(m_db);
        return false;
    };
    auto write = [&]() {
        if (execute(m_db, "BEGIN IMMEDIATE") != SQLITE_OK)
            return fail("beginning");
        Statement insertStage(m_db,
                              "INSERT INTO stages (played_at, digit_count, question_format, entry_direction, "
                              "time_limit, used_hundredths, right_count, score_thousandths, question_count, "
                              "questions_right, current_ms_total) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        Statement insertQuestion(m_db,
                                 "INSERT INTO questions (stage_id, position, multiplicand, multiplier, product, "
                                 "answer, right, first_digit_ms, current_ms) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        if (!insertStage.prepared() || !insertQuestion.prepared())
            return fail("preparing");
        insertStage.bind(1, stage.playedAt);
        insertStage.bind(2, std::int64_t{stage.digitCount});
        insertStage.bind(3, std::int64_t{stage.questionFormat});
        insertStage.bind(4, std::int64_t{stage.entryDirection});
        insertStage.bind(5, std::int64_t{stage.timeLimit});
        insertStage.bind(6, stage.usedHundredths);
        insertStage.bind(7, std::int64_t{stage.rightCount});
        insertStage.bind(8, stage.scoreThousandths);
        std::int64_t questionsRight = 0;
        std::int64_t currentMsTotal = 0;
        for (const QuestionHistory &question : stage.questions) {
            questionsRight += question.right ? 1 : 0;
            currentMsTotal += question.currentMs;
        }
        insertStage.bind(9, static_cast<std::int64_t>(stage.questions.size()));
        insertStage.bind(10, questionsRight);
        insertStage.bind(11, currentMsTotal);
        if (insertStage.step() != SQLITE_DONE)
            return fail("storing the stage");
        const std::int64_t stageId = sqlite3_last_insert_rowid(m_db);
        std::int64_t position = 0;
        for (const QuestionHistory &question : stage.questions) {
            insertQuestion.bind(1, stageId);
            insertQuestion.bind(2, ++position);
            insertQuestion.bind(3, question.multiplicand);
            insertQuestion.bind(4, question.multiplier);
            insertQuestion.bind(5, question.product);
            insertQuestion.bind(6, question.answer);
            insertQuestion.bind(7, std::int64_t{question.right ? 1 : 0});
            insertQuestion.bind(8, question.firstDigitMs);
            insertQuestion.bind(9, question.currentMs);
            if (insertQuestion.step() != SQLITE_DONE)
                return fail("storing a question");
            insertQuestion.reset();
        }
        if (execute(m_db, "COMMIT") != SQLITE_OK)
            return fail("committing");
        return true;
    };
    if (write())
        return StoreOutcome::Stored;
    if (!sqlite3_get_autocommit(m_db))
        execute(m_db, "ROLLBACK");
    return isBusy(failedCode) ? StoreOutcome::Busy : StoreOutcome::Failed;
}

RecordsSummary HistoryDatabase::summary(int digitCount, int questionFormat)
{
    followTheFile();
    RecordsSummary records;
    if (!m_db)
        return records;
    auto failed = [&](const char *what) {
        report(std::string("kalvoret: could not read the training history (") + what + ": " + sqlite3_errmsg(m_db)
               + ")");
        return RecordsSummary{};
    };
    // One read transaction, so the figures all come from the same stages
    // while another program stores.
    if (execute(m_db, "BEGIN") != SQLITE_OK)
        return failed("beginning");
    struct EndRead
    {
        sqlite3 *db;
        ~EndRead() { execute(db, "COMMIT"); }
    } endRead{m_db};
    // Prepared, and given the question type and format as ?1 and ?2.
    auto ofTheType = [&](Statement &statement) {
        if (!statement.prepared())
            return false;
        statement.bind(1, std::int64_t{digitCount});
        statement.bind(2, std::int64_t{questionFormat});
        return true;
    };

    Statement scores(
        m_db,
        "SELECT played_at, score_thousandths, question_count, questions_right, current_ms_total FROM stages "
        "WHERE digit_count = ?1 AND question_format = ?2 ORDER BY played_at, id");
    if (!ofTheType(scores))
        return failed("scores");
    int rc = SQLITE_OK;
    std::int64_t questionCount = 0;
    std::int64_t questionsRight = 0;
    std::int64_t currentMsTotal = 0;
    while ((rc = scores.step()) == SQLITE_ROW) {
        questionCount += scores.integer(2);
        questionsRight += scores.integer(3);
        currentMsTotal += scores.integer(4);
        const ScorePoint point{scores.integer(0), scores.integer(1)};
        records.allScores.push_back(point);
        // Strictly greater: of equal best scores the earliest stays.
        if (!records.best || point.scoreThousandths > records.best->scoreThousandths)
            records.best = point;
    }
    if (rc != SQLITE_DONE)
        return failed("scores");
    records.stagesPlayed = static_cast<int>(records.allScores.size());
    if (records.allScores.empty())
        return records;

    std::int64_t lastTenSum = 0;
    for (auto it = records.allScores.rbegin(); it != records.allScores.rend() && records.lastTenScores.size() < 10;
         ++it) {
        records.lastTenScores.push_back(it->scoreThousandths);
        lastTenSum += it->scoreThousandths;
    }
    records.lastTenAverageThousandths
        = roundedQuotient(lastTenSum, static_cast<std::int64_t>(records.lastTenScores.size()));

    if (questionCount > 0) {
        records.shareRight = static_cast<double>(questionsRight) / static_cast<double>(questionCount);
        records.averageQuestionMs = roundedQuotient(currentMsTotal, questionCount);
    }

    Statement last(m_db,
                   "SELECT id, played_at, digit_count, question_format, entry_direction, time_limit, "
                   "used_hundredths, right_count, score_thousandths FROM stages "
                   "WHERE digit_count = ?1 AND question_format = ?2 ORDER BY played_at DESC, id DESC LIMIT 1");
    if (!ofTheType(last))
        return failed("last stage");
    if (last.step() != SQLITE_ROW)
        return failed("last stage");
    StageHistory stage;
    stage.playedAt = last.integer(1);
    stage.digitCount = static_cast<int>(last.integer(2));
    stage.questionFormat = static_cast<int>(last.integer(3));
    stage.entryDirection = static_cast<int>(last.integer(4));
    stage.timeLimit = static_cast<int>(last.integer(5));
    stage.usedHundredths = last.integer(6);
    stage.rightCount = static_cast<int>(last.integer(7));
    stage.scoreThousandths = last.integer(8);

    Statement questions(m_db,
                        "SELECT multiplicand, multiplier, product, answer, right, first_digit_ms, current_ms "
                        "FROM questions WHERE stage_id = ?1 ORDER BY position");
    if (!questions.prepared())
        return failed("last stage's questions");
    questions.bind(1, last.integer(0));
    while ((rc = questions.step()) == SQLITE_ROW) {
        QuestionHistory question;
        question.multiplicand = questions.text(0);
        question.multiplier = questions.text(1);
        question.product = questions.text(2);
        question.answer = questions.text(3);
        question.right = questions.integer(4) != 0;
        if (!questions.isNull(5))
            question.firstDigitMs = questions.integer(5);
        question.currentMs = questions.integer(6);
        stage.questions.push_back(std::move(question));
    }
    if (rc != SQLITE_DONE)
        return failed("last stage's questions");
    records.lastStage = std::move(stage);
    return records;
}

void HistoryDatabase::setBusyTimeoutMs(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

bool HistoryDatabase::clear()
{
    followTheFile();
    if (!m_db)
        return false;
    if (execute(m_db, "BEGIN IMMEDIATE; DELETE FROM questions; DELETE FROM stages; COMMIT") == SQLITE_OK) {
        // The deleted stages would otherwise linger in free pages and the
        // log until overwritten; when another program reads at this moment
        // they go at a later clear or checkpoint instead.
        execute(m_db, "VACUUM");
        execute(m_db, "PRAGMA wal_checkpoint(TRUNCATE)");
        return true;
    }
    const std::string why = sqlite3_errmsg(m_db);
    if (!sqlite3_get_autocommit(m_db))
        execute(m_db, "ROLLBACK");
    report("kalvoret: could not clear the training history " + m_file.string() + " (" + why + ")");
    return false;
}

}  // namespace records
