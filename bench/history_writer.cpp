// Stores stages into a history until it is killed, and checks a history a
// killed writer left; bench/run-history-kills.sh drives both.
//
//   history_writer <file>                   stores stage after stage, printing
//                                           each stage's number once it is stored
//   history_writer --check <file> <stored>  checks the file; <stored> holds the
//                                           numbers the writers printed
//
// Stage n is 7 x 7 stacked, played at n, with score 3n; question p (1..10) is
// n x p = n*p, right when p <= n % 11, first typed at 100p ms, current n + p ms.
// Any other content, a stage without exactly ten questions or a stage printed
// as stored but missing is a fault.
#include "records/History.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

records::StageHistory stage(std::int64_t n)
{
    records::StageHistory played;
    played.playedAt = n;
    played.digitCount = 7;
    played.questionFormat = 1;
    played.timeLimit = 300;
    played.usedHundredths = n;
    played.rightCount = static_cast<int>(n % 11);
    played.scoreThousandths = 3 * n;
    for (int p = 1; p <= 10; ++p) {
        records::QuestionHistory question;
        question.multiplicand = std::to_string(n);
        question.multiplier = std::to_string(p);
        question.product = std::to_string(n * p);
        question.right = p <= played.rightCount;
        question.answer = question.right ? question.product : std::string();
        question.firstDigitMs = 100 * p;
        question.currentMs = n + p;
        played.questions.push_back(question);
    }
    return played;
}

int write(const std::filesystem::path &file)
{
    records::HistoryDatabase history(file);
    if (!history.isOpen())
        return 1;
    const records::RecordsSummary records = history.summary(7, 1);
    std::int64_t next = records.allScores.empty() ? 1 : records.allScores.back().playedAt + 1;
    for (;; ++next) {
        if (!history.store(stage(next)))
            return 1;
        // Said only once the store returned, with one write: what is printed
        // was committed.
        const std::string line = std::to_string(next) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}

int fault(const std::string &what)
{
    std::printf("FAULT: %s\n", what.c_str());
    return 1;
}

std::string text(sqlite3_stmt *statement, int column)
{
    const unsigned char *bytes = sqlite3_column_text(statement, column);
    return bytes ? reinterpret_cast<const char *>(bytes) : "<null>";
}

// Runs `sql` and returns its first column of its first row as text.
std::string value(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = text(statement, 0);
    else
        result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
    sqlite3_finalize(statement);
    return result;
}

int check(const std::filesystem::path &file, const std::filesystem::path &storedList)
{
    // A writer killed before it made the folder leaves none.
    std::error_code noFolder;
    for (const auto &entry : std::filesystem::directory_iterator(file.parent_path(), noFolder))
        if (entry.path().extension() == ".broken")
            return fault("a history was moved aside: " + entry.path().string());
    std::set<std::int64_t> printed;
    std::ifstream list(storedList);
    for (std::int64_t n = 0; list >> n;)
        printed.insert(n);
    if (!std::filesystem::exists(file))
        return printed.empty() ? (std::printf("ok 0 stages (no file yet)\n"), 0) : fault("the file is gone");

    // The test's own connection, so nothing of ours hides a fault (our open
    // would move a broken file aside).
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fault(std::string("does not open: ") + sqlite3_errmsg(db));
    struct Closer
    {
        sqlite3 *db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};

    const std::string integrity = value(db, "PRAGMA integrity_check");
    if (integrity != "ok")
        return fault("integrity_check: " + integrity);
    const std::string version = value(db, "PRAGMA user_version");
    if (version == "0" && value(db, "SELECT count(*) FROM sqlite_schema") == "0" && printed.empty())
        return std::printf("ok 0 stages (killed before the schema)\n"), 0;
    if (version != std::to_string(records::HistoryDatabase::schemaVersion))
        return fault("user_version " + version);
    const std::string orphans
        = value(db, "SELECT count(*) FROM questions WHERE stage_id NOT IN (SELECT id FROM stages)");
    if (orphans != "0")
        return fault(orphans + " questions without their stage");

    sqlite3_stmt *stages = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT s.id, s.played_at, s.digit_count, s.question_format, s.used_hundredths, "
                       "s.right_count, s.score_thousandths, count(q.position), "
                       "sum(q.multiplicand = CAST(s.played_at AS TEXT) AND q.multiplier = CAST(q.position AS TEXT) "
                       "AND q.product = CAST(s.played_at * q.position AS TEXT) "
                       "AND q.right = (q.position <= s.right_count) "
                       "AND q.answer = CASE WHEN q.right THEN q.product ELSE '' END "
                       "AND q.first_digit_ms = 100 * q.position AND q.current_ms = s.played_at + q.position), "
                       "min(q.position), max(q.position) "
                       "FROM stages s LEFT JOIN questions q ON q.stage_id = s.id GROUP BY s.id",
                       -1, &stages, nullptr);
    // The message is made before the statement goes.
    auto stop = [&](const std::string &what) {
        sqlite3_finalize(stages);
        return fault(what);
    };
    std::set<std::int64_t> held;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stages)) == SQLITE_ROW) {
        const std::int64_t n = sqlite3_column_int64(stages, 1);
        const std::string name = "stage " + std::to_string(n);
        if (!held.insert(n).second)
            return stop(name + " stored twice");
        const records::StageHistory expected = stage(n);
        if (sqlite3_column_int(stages, 2) != expected.digitCount
            || sqlite3_column_int(stages, 3) != expected.questionFormat
            || sqlite3_column_int64(stages, 4) != expected.usedHundredths
            || sqlite3_column_int(stages, 5) != expected.rightCount
            || sqlite3_column_int64(stages, 6) != expected.scoreThousandths)
            return stop(name + ": its fields are not its own");
        if (sqlite3_column_int(stages, 7) != 10)
            return stop(name + " has " + text(stages, 7) + " questions");
        if (sqlite3_column_int(stages, 8) != 10 || sqlite3_column_int(stages, 9) != 1
            || sqlite3_column_int(stages, 10) != 10)
            return stop(name + ": its questions are not its own");
    }
    sqlite3_finalize(stages);
    if (rc != SQLITE_DONE)
        return fault(std::string("reading the stages: ") + sqlite3_errmsg(db));
    for (std::int64_t n : printed)
        if (!held.count(n))
            return fault("stage " + std::to_string(n) + " was stored but is missing");
    std::printf("ok %zu stages\n", held.size());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2)
        return write(argv[1]);
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0)
        return check(argv[2], argv[3]);
    std::fprintf(stderr, "usage: history_writer <file> | history_writer --check <file> <stored>\n");
    return 2;
}
