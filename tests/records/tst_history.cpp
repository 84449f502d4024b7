#include "records/History.h"

#include "support/StderrCapture.h"
#include "support/TestFiles.h"

#include <QTest>

#include <chrono>
#include <future>
#include <sqlite3.h>
#include <sys/stat.h>

using records::HistoryDatabase;
using records::QuestionHistory;
using records::RecordsSummary;
using records::ScorePoint;
using records::StageHistory;

namespace {

// A stage as the tables of this test write it: its type, format, time and
// score; ten questions of which `right` are right, each current `currentMs`.
struct Played
{
    int digitCount = 3;
    int questionFormat = 1;
    std::int64_t playedAt = 0;
    std::int64_t score = 0;
    int right = 0;
    std::int64_t currentMs = 1000;
};

StageHistory stageOf(const Played &played)
{
    StageHistory stage;
    stage.playedAt = played.playedAt;
    stage.digitCount = played.digitCount;
    stage.questionFormat = played.questionFormat;
    stage.timeLimit = 60;
    stage.usedHundredths = 4321;
    stage.rightCount = played.right;
    stage.scoreThousandths = played.score;
    for (int i = 0; i < 10; ++i) {
        QuestionHistory question;
        question.multiplicand = std::to_string(100 + i);
        question.multiplier = std::to_string(200 + played.playedAt);
        question.product = std::to_string((100 + i) * (200 + played.playedAt));
        question.right = i < played.right;
        question.answer = question.right ? question.product : "7";
        question.firstDigitMs = i * 100;
        question.currentMs = played.currentMs;
        stage.questions.push_back(question);
    }
    return stage;
}

// The first column of the first row of `sql` on `file`, read through a
// connection of the test's own; "error: ..." when it fails.
std::string rawValue(const std::filesystem::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        value = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            value = std::string("error: ") + sqlite3_errmsg(db);
        else if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Runs `sql` on a new single-file database (rollback journal) at `file`.
void makeDatabase(const std::filesystem::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Another program's connection holding a write transaction on `file` from
// its making until release() ends it (committing) or it goes (rolling back).
class WriteHolder
{
public:
    WriteHolder(const std::filesystem::path &file, const char *sql)
    {
        held = sqlite3_open(file.c_str(), &m_db) == SQLITE_OK
            && sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteHolder() { sqlite3_close_v2(m_db); }
    bool release() { return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool held = false;

private:
    sqlite3 *m_db = nullptr;
};

std::vector<std::int64_t> scoresOf(const RecordsSummary &records)
{
    std::vector<std::int64_t> scores;
    for (const ScorePoint &point : records.allScores)
        scores.push_back(point.scoreThousandths);
    return scores;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Played>)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)
Q_DECLARE_METATYPE(std::optional<ScorePoint>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void schemaFromNothing_data();
    void schemaFromNothing();
    void summaryOfStoredStages_data();
    void summaryOfStoredStages();
    void lastStageRoundTrip();
    void lastTenAverageRounding_data();
    void lastTenAverageRounding();
    void questionFigures_data();
    void questionFigures();
    void brokenFileIsMovedAside_data();
    void brokenFileIsMovedAside();
    void existingHistoryKeptToItsOwner_data();
    void existingHistoryKeptToItsOwner();
    void newerHistoryIsLeftAsItIs_data();
    void newerHistoryIsLeftAsItIs();
    void unusableFolderKeepsNoHistory_data();
    void unusableFolderKeepsNoHistory();
    void failedStoreIsSaidOnce();
    void twoProgramsStoreAlternately();
    void storeWaitsForAnotherWriter();
    void openWhileAnotherWrites();
    void clearDeletesEveryStage();
    void fileDeletedOrReplacedWhileOpen_data();
    void fileDeletedOrReplacedWhileOpen();
    void historyFolderChoice_data();
    void historyFolderChoice();
    void historyFilePathFollowsTheEnvironment();

private:
    std::filesystem::path logFile() const { return m_folder / "stderr.log"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

void TestHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path().toStdString();
    m_file = m_folder / "data" / "kalvoret" / "history.sqlite3";
}

void TestHistory::schemaFromNothing_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("emptyFileExists");
    QTest::newRow("no folder at all") << false << false;
    QTest::newRow("folder without file") << true << false;
    QTest::newRow("empty file") << true << true;
}

// Guards the migration from nothing: a missing folder and file are made
// (owner only), an empty or missing file gets the current version with its tables, the foreign key,
// the records index and a write-ahead log, and nothing is moved aside.
void TestHistory::schemaFromNothing()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, emptyFileExists);
    if (folderExists)
        std::filesystem::create_directories(m_file.parent_path());
    if (emptyFileExists)
        writeFile(m_file, "");

    {
        StderrCapture said(logFile());
        HistoryDatabase history(m_file);
        QVERIFY(history.isOpen());
        QVERIFY(history.movedAside().empty());
        QCOMPARE(said.lines(), QStringList());
        QVERIFY(history.store(stageOf({})));
    }

    QVERIFY(std::filesystem::is_regular_file(m_file));
    if (!folderExists) {
        for (const auto &made : {m_file.parent_path(), m_file.parent_path().parent_path()})
            QCOMPARE(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
                     std::filesystem::perms::owner_all);
    }
    if (!emptyFileExists)
        QCOMPARE(std::filesystem::status(m_file).permissions() & std::filesystem::perms::all,
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    QCOMPARE(rawValue(m_file, "PRAGMA user_version"), std::to_string(HistoryDatabase::schemaVersion));
    QCOMPARE(rawValue(m_file, "PRAGMA journal_mode"), "wal");
    QCOMPARE(rawValue(m_file, "SELECT group_concat(name, ',') FROM pragma_index_info('stages_by_type')"),
             "practice,digit_count,multiplier_digits,question_format,played_at,id,score_thousandths");
    QCOMPARE(rawValue(m_file, "SELECT \"table\" || '.' || \"to\" FROM pragma_foreign_key_list('questions')"),
             "stages.id");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM questions"), "10");
}

void TestHistory::summaryOfStoredStages_data()
{
    QTest::addColumn<std::vector<Played>>("stored");
    QTest::addColumn<std::vector<std::int64_t>>("allScores");
    QTest::addColumn<std::optional<ScorePoint>>("best");
    QTest::addColumn<std::vector<std::int64_t>>("lastTen");

    // Every row asks for 5 x 5 stacked (digit count 5, format 1).
    QTest::newRow("none of that type and format")
        << std::vector<Played>{{5, 2, 10, 9000}, {4, 1, 11, 8000}} << std::vector<std::int64_t>{}
        << std::optional<ScorePoint>() << std::vector<std::int64_t>{};
    QTest::newRow("one stage") << std::vector<Played>{{5, 1, 10, 1234}} << std::vector<std::int64_t>{1234}
                               << std::optional<ScorePoint>(ScorePoint{10, 1234}) << std::vector<std::int64_t>{1234};
    QTest::newRow("equal best scores: the earliest, stored last")
        << std::vector<Played>{{5, 1, 30, 2000}, {5, 1, 20, 500}, {5, 1, 10, 2000}}
        << std::vector<std::int64_t>{2000, 500, 2000} << std::optional<ScorePoint>(ScorePoint{10, 2000})
        << std::vector<std::int64_t>{2000, 500, 2000};
    QTest::newRow("equal best scores: the earliest, stored first")
        << std::vector<Played>{{5, 1, 10, 2000}, {5, 1, 20, 2000}, {5, 1, 30, 1999}}
        << std::vector<std::int64_t>{2000, 2000, 1999} << std::optional<ScorePoint>(ScorePoint{10, 2000})
        << std::vector<std::int64_t>{1999, 2000, 2000};
    QTest::newRow("stored out of time order")
        << std::vector<Played>{{5, 1, 40, 4}, {5, 1, 10, 1}, {5, 1, 30, 3}, {5, 1, 20, 2}}
        << std::vector<std::int64_t>{1, 2, 3, 4} << std::optional<ScorePoint>(ScorePoint{40, 4})
        << std::vector<std::int64_t>{4, 3, 2, 1};
    QTest::newRow("same second: the later stored is the newer")
        << std::vector<Played>{{5, 1, 10, 7}, {5, 1, 10, 8}, {5, 1, 10, 6}} << std::vector<std::int64_t>{7, 8, 6}
        << std::optional<ScorePoint>(ScorePoint{10, 8}) << std::vector<std::int64_t>{6, 8, 7};
    QTest::newRow("other types and formats not mixed in")
        << std::vector<Played>{{5, 1, 10, 100}, {5, 2, 11, 9999}, {6, 1, 12, 8888}, {5, 1, 13, 200}, {4, 1, 14, 7777}}
        << std::vector<std::int64_t>{100, 200} << std::optional<ScorePoint>(ScorePoint{13, 200})
        << std::vector<std::int64_t>{200, 100};
    std::vector<Played> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back({5, 1, 100 + i, i == 2 ? 5000 : i * 10});
    QTest::newRow("twelve stages: the last ten, best outside them")
        << twelve << std::vector<std::int64_t>{10, 5000, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}
        << std::optional<ScorePoint>(ScorePoint{102, 5000})
        << std::vector<std::int64_t>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30};
}

// Guards the records queries: stages counted, scores in time order (not the
// order stored), the earliest of equal best scores, the last ten newest
// first, and no stage of another type or format mixed in.
void TestHistory::summaryOfStoredStages()
{
    QFETCH(std::vector<Played>, stored);
    QFETCH(std::vector<std::int64_t>, allScores);
    QFETCH(std::optional<ScorePoint>, best);
    QFETCH(std::vector<std::int64_t>, lastTen);

    HistoryDatabase history(m_file);
    for (const Played &played : stored)
        QVERIFY(history.store(stageOf(played)));
    const RecordsSummary records = history.summary(5, 1);

    QCOMPARE(records.stagesPlayed, static_cast<int>(allScores.size()));
    QCOMPARE(scoresOf(records), allScores);
    QCOMPARE(records.best, best);
    QCOMPARE(records.lastTenScores, lastTen);
    QCOMPARE(records.lastTenAverageThousandths.has_value(), !lastTen.empty());
    QCOMPARE(records.lastStage.has_value(), !allScores.empty());
    if (records.lastStage) {
        QCOMPARE(records.lastStage->scoreThousandths, lastTen.front());
        QCOMPARE(records.lastStage->playedAt, records.allScores.back().playedAt);
    }
}

// Guards the stored stage: every field of the stage and its questions,
// an empty answer and a question never typed into, comes back as it went in,
// and the last stage is the last played, not the last stored.
void TestHistory::lastStageRoundTrip()
{
    StageHistory stage = stageOf({7, 2, 1700000000, 12345, 4, 0});
    stage.entryDirection = 1;
    stage.timeLimit = 300;
    stage.usedHundredths = 29999;
    for (size_t i = 0; i < stage.questions.size(); ++i)
        stage.questions[i].currentMs = 1000 * static_cast<std::int64_t>(i) + 7;
    stage.questions[9].answer = "";
    stage.questions[9].firstDigitMs = std::nullopt;
    stage.questions[8].answer = "0012";

    HistoryDatabase history(m_file);
    QVERIFY(history.store(stage));
    // Stored later but played earlier: not the last stage.
    QVERIFY(history.store(stageOf({7, 2, 1600000000, 99999, 10})));
    QVERIFY(history.store(stageOf({7, 1, 1800000000, 1, 1})));
    const std::optional<StageHistory> last = history.summary(7, 2).lastStage;
    QVERIFY(last);
    QCOMPARE(last->questions.size(), size_t{10});
    QVERIFY(*last == stage);
}

void TestHistory::lastTenAverageRounding_data()
{
    QTest::addColumn<std::vector<std::int64_t>>("scores");
    QTest::addColumn<std::int64_t>("average");
    QTest::newRow("exact") << std::vector<std::int64_t>{1000, 3000} << std::int64_t{2000};
    QTest::newRow("half rounds up") << std::vector<std::int64_t>{1000, 1001} << std::int64_t{1001};
    QTest::newRow("a third rounds down") << std::vector<std::int64_t>{1000, 1000, 1001} << std::int64_t{1000};
    QTest::newRow("two thirds round up") << std::vector<std::int64_t>{0, 1, 1} << std::int64_t{1};
    QTest::newRow("all zero") << std::vector<std::int64_t>{0, 0, 0} << std::int64_t{0};
    QTest::newRow("only the last ten count")
        << std::vector<std::int64_t>{900000, 900000, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10} << std::int64_t{6};
    QTest::newRow("ten with a half") << std::vector<std::int64_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 4} << std::int64_t{1};
}

// Guards the last-ten average: thousandths rounded half up (not truncated,
// not rounded to even), over the ten newest stages only.
void TestHistory::lastTenAverageRounding()
{
    QFETCH(std::vector<std::int64_t>, scores);
    QFETCH(std::int64_t, average);
    HistoryDatabase history(m_file);
    std::int64_t at = 1000;
    for (std::int64_t score : scores)
        QVERIFY(history.store(stageOf({3, 1, ++at, score})));
    QCOMPARE(history.summary(3, 1).lastTenAverageThousandths, std::optional<std::int64_t>(average));
}

void TestHistory::questionFigures_data()
{
    QTest::addColumn<std::vector<Played>>("stored");
    QTest::addColumn<double>("shareRight");
    QTest::addColumn<std::int64_t>("averageMs");
    // Every row asks for 4 x 4 on one line (digit count 4, format 2).
    QTest::newRow("one stage") << std::vector<Played>{{4, 2, 1, 0, 7, 1500}} << 0.7 << std::int64_t{1500};
    QTest::newRow("over every stage, not the last")
        << std::vector<Played>{{4, 2, 1, 0, 10, 1000}, {4, 2, 2, 0, 0, 2001}} << 0.5 << std::int64_t{1501};
    QTest::newRow("half a millisecond rounds up")
        << std::vector<Played>{{4, 2, 1, 0, 3, 1000}, {4, 2, 2, 0, 3, 1001}} << 0.3 << std::int64_t{1001};
    QTest::newRow("other types not mixed in")
        << std::vector<Played>{{4, 1, 1, 0, 10, 9000}, {4, 2, 2, 0, 2, 400}, {5, 2, 3, 0, 10, 9000}} << 0.2
        << std::int64_t{400};
}

// Guards the share right and the time per question: over every stored
// question of the type and format, averaged per question, rounded half up.
void TestHistory::questionFigures()
{
    QFETCH(std::vector<Played>, stored);
    QFETCH(double, shareRight);
    QFETCH(std::int64_t, averageMs);
    HistoryDatabase history(m_file);
    for (const Played &played : stored)
        QVERIFY(history.store(stageOf(played)));
    const RecordsSummary records = history.summary(4, 2);
    QVERIFY(records.shareRight);
    QCOMPARE(*records.shareRight, shareRight);
    QCOMPARE(records.averageQuestionMs, std::optional<std::int64_t>(averageMs));
    QCOMPARE(history.summary(9, 2).shareRight, std::optional<double>());
    QCOMPARE(history.summary(9, 2).averageQuestionMs, std::optional<std::int64_t>());
}

void TestHistory::brokenFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("reason");  // a word the line on standard error holds
    QTest::newRow("garbage bytes") << QByteArray("garbage") << QByteArray("not a database");
    QTest::newRow("garbage with log and shared memory")
        << QByteArray("garbage+companions") << QByteArray("not a database");
    QTest::newRow("another kind of SQLite database") << QByteArray("foreign") << QByteArray("another kind");
    QTest::newRow("version 1 without our columns") << QByteArray("wrong tables") << QByteArray("tables");
    QTest::newRow("damaged pages") << QByteArray("damaged") << QByteArray("");
    QTest::newRow("damaged pages, the last program ended mid-way")
        << QByteArray("damaged, unclean end") << QByteArray("damaged");
}

// Guards the user's data when the file is not a history we can use: it is
// renamed aside (with its log and shared memory) under a timestamped name,
// byte for byte, one line on standard error says so, and a fresh history
// works at once. Damage inside the pages is looked for at the open only after
// a program ended mid-way (its log left behind); otherwise by checkWhole(),
// so a clean open stays cheap.
void TestHistory::brokenFileIsMovedAside()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, reason);
    std::filesystem::create_directories(m_file.parent_path());
    const std::string companionWal = "not really a log";
    const std::string companionShm = "not really shared memory";
    if (kind.startsWith("garbage")) {
        std::string bytes(8192, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7919) % 251);
        writeFile(m_file, bytes);
        if (kind.endsWith("companions")) {
            writeFile(m_file.string() + "-wal", companionWal);
            writeFile(m_file.string() + "-shm", companionShm);
        }
    } else if (kind == "foreign") {
        makeDatabase(m_file, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');");
    } else if (kind == "wrong tables") {
        makeDatabase(m_file, "CREATE TABLE stages (id INTEGER PRIMARY KEY); PRAGMA user_version = 1;");
    } else if (kind.startsWith("damaged")) {
        {
            HistoryDatabase history(m_file);
            for (int i = 0; i < 200; ++i)
                QVERIFY(history.store(stageOf({3, 1, i, i})));
        }
        std::string bytes = readFile(m_file);
        QVERIFY(bytes.size() > 3 * 4096);
        // The pages after the first two scrambled, the header kept.
        for (size_t i = 2 * 4096; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        writeFile(m_file, bytes);
        if (kind.endsWith("unclean end"))
            writeFile(m_file.string() + "-wal", "");
    }
    const std::string before = readFile(m_file);

    StderrCapture said(logFile());
    HistoryDatabase history(m_file);
    if (kind == "damaged") {
        QVERIFY(history.movedAside().empty());
        QVERIFY(!history.checkWhole());
    } else {
        QVERIFY(history.checkWhole());
    }
    const QStringList lines = said.lines();

    QVERIFY(history.isOpen());
    const std::filesystem::path aside = history.movedAside();
    QVERIFY(!aside.empty());
    QCOMPARE(aside.parent_path(), m_file.parent_path());
    const QString asideName = QString::fromStdString(aside.filename().string());
    QVERIFY2(QRegularExpression("^history\\.sqlite3\\.[0-9]{8}-[0-9]{6}\\.broken$").match(asideName).hasMatch(),
             qPrintable(asideName));
    QCOMPARE(readFile(aside), before);
    if (kind.endsWith("companions")) {
        QCOMPARE(readFile(aside.string() + "-wal"), companionWal);
        QCOMPARE(readFile(aside.string() + "-shm"), companionShm);
    }
    QVERIFY2(lines.size() == 1, qPrintable(lines.join("\n")));
    QVERIFY2(lines[0].contains(QString::fromStdString(aside.string())), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QString::fromLatin1(reason)), qPrintable(lines[0]));

    QVERIFY(history.store(stageOf({3, 1, 5, 777})));
    QCOMPARE(history.summary(3, 1).stagesPlayed, 1);
    QCOMPARE(rawValue(m_file, "PRAGMA user_version"), std::to_string(HistoryDatabase::schemaVersion));
}

void TestHistory::existingHistoryKeptToItsOwner_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("folder, file, log and shared memory made by another tool") << false;
    QTest::newRow("a link to an empty file elsewhere") << true;
}

// Guards the history's privacy when we did not make its files: at the open
// the folder becomes 0700 and the file actually written, its log and shared
// memory 0600, whatever modes another tool or a link left them.
void TestHistory::existingHistoryKeptToItsOwner()
{
    using std::filesystem::perms;
    QFETCH(bool, link);
    const std::filesystem::path folder = m_file.parent_path();
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, perms(0755));
    std::filesystem::path written = m_file;
    std::optional<WriteHolder> other;
    if (link) {
        written = m_folder / "elsewhere" / "mine.sqlite3";
        std::filesystem::create_directories(written.parent_path());
        writeFile(written, "");
        std::filesystem::create_symlink(written, m_file);
    } else {
        makeDatabase(m_file, "PRAGMA journal_mode=WAL");
        // Another tool's connection keeps the log and shared memory there.
        other.emplace(m_file, "");
        QVERIFY(other->held);
        QVERIFY(other->release());
        for (const char *suffix : {"-wal", "-shm"})
            std::filesystem::permissions(m_file.string() + suffix, perms(0644));
    }
    std::filesystem::permissions(written, perms(0644));

    HistoryDatabase history(m_file);
    QVERIFY(history.isOpen());
    QVERIFY(history.store(stageOf({})));
    QCOMPARE(std::filesystem::status(folder).permissions() & perms::all, perms(0700));
    QCOMPARE(std::filesystem::status(written).permissions() & perms::all, perms(0600));
    QCOMPARE(std::filesystem::is_symlink(m_file), link);
    for (const char *suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = written.string() + suffix;
        QVERIFY2(std::filesystem::exists(companion), suffix);
        QCOMPARE(std::filesystem::status(companion).permissions() & perms::all, perms(0600));
    }
}

void TestHistory::newerHistoryIsLeftAsItIs_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("rollback journal") << QByteArray("DELETE");
    QTest::newRow("write-ahead log") << QByteArray("WAL");
}

// Guards a history a newer version of the program wrote: never moved aside
// nor written (going back to an older version loses nothing), no history
// this run, and one line on standard error saying so.
void TestHistory::newerHistoryIsLeftAsItIs()
{
    QFETCH(QByteArray, journal);
    std::filesystem::create_directories(m_file.parent_path());
    makeDatabase(m_file,
                 "PRAGMA journal_mode=" + journal.toStdString()
                     + "; CREATE TABLE stages (id INTEGER PRIMARY KEY, future TEXT);"
                       " INSERT INTO stages VALUES (1, 'kept'); PRAGMA user_version = "
                     + std::to_string(HistoryDatabase::schemaVersion + 1) + ";");
    const std::string before = readFile(m_file);
    const std::vector<std::string> namesBefore = entryNames(m_file.parent_path());

    StderrCapture said(logFile());
    {
        HistoryDatabase history(m_file);
        QVERIFY(!history.isOpen());
        QCOMPARE(history.problem(), records::HistoryProblem::Newer);
        QVERIFY(history.movedAside().empty());
        QVERIFY(!history.store(stageOf({})));
        QCOMPARE(history.summary(3, 1).stagesPlayed, 0);
        QVERIFY(!history.clear());
    }
    const QStringList lines = said.lines();
    QVERIFY2(lines.size() == 1 && lines[0].contains("newer version"), qPrintable(lines.join('\n')));
    QCOMPARE(readFile(m_file), before);
    QCOMPARE(entryNames(m_file.parent_path()), namesBefore);
}

void TestHistory::unusableFolderKeepsNoHistory_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("a file where the folder should be") << QByteArray("file in the way");
    QTest::newRow("a folder nobody may write") << QByteArray("read-only folder");
}

// Guards the run going on without a history: no crash, stores say false, and
// standard error says why once, not at every stage.
void TestHistory::unusableFolderKeepsNoHistory()
{
    QFETCH(QByteArray, kind);
    std::filesystem::path file;
    if (kind == "file in the way") {
        writeFile(m_folder / "data", "a file");
        file = m_folder / "data" / "kalvoret" / "history.sqlite3";
    } else {
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        std::filesystem::create_directories(m_folder / "locked");
        std::filesystem::permissions(m_folder / "locked", std::filesystem::perms(0555));
        file = m_folder / "locked" / "history.sqlite3";
    }

    StderrCapture said(logFile());
    {
        HistoryDatabase history(file);
        QVERIFY(!history.isOpen());
        QVERIFY(!history.store(stageOf({})));
        QVERIFY(!history.store(stageOf({3, 1, 2, 2})));
        QCOMPARE(history.summary(3, 1).stagesPlayed, 0);
        QVERIFY(!history.clear());
    }
    const QStringList lines = said.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains("not kept"), qPrintable(lines[0]));
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
}

// Guards a store that fails once the file is open (another program holds it
// past the busy timeout): false, nothing half stored, said once however
// often it happens, and the next store after the holder lets go succeeds.
void TestHistory::failedStoreIsSaidOnce()
{
    HistoryDatabase history(m_file);
    QVERIFY(history.store(stageOf({3, 1, 1, 1})));
    history.setBusyTimeoutMs(50);

    WriteHolder holder(m_file, "");
    QVERIFY(holder.held);
    StderrCapture said(logFile());
    QVERIFY(!history.store(stageOf({3, 1, 2, 2})));
    QVERIFY(!history.store(stageOf({3, 1, 3, 3})));
    const QStringList lines = said.lines();
    QVERIFY(holder.release());

    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains("not kept"), qPrintable(lines[0]));
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM questions"), "10");
    QVERIFY(history.store(stageOf({3, 1, 4, 4})));
    QCOMPARE(scoresOf(history.summary(3, 1)), (std::vector<std::int64_t>{1, 4}));
}

// Guards two programs at once: both store into the same file in turn, each
// sees the other's stages, and the file stays whole.
void TestHistory::twoProgramsStoreAlternately()
{
    HistoryDatabase first(m_file);
    HistoryDatabase second(m_file);
    QVERIFY(first.isOpen());
    QVERIFY(second.isOpen());
    QVERIFY(second.movedAside().empty());
    std::vector<std::int64_t> expected;
    for (int i = 0; i < 20; ++i) {
        QVERIFY((i % 2 ? second : first).store(stageOf({3, 1, i, 100 + i})));
        expected.push_back(100 + i);
        QCOMPARE(scoresOf((i % 2 ? first : second).summary(3, 1)), expected);
    }
    QCOMPARE(rawValue(m_file, "PRAGMA integrity_check"), "ok");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM questions"), "200");
}

// Guards the busy timeout: while another program holds a write transaction
// a store waits for it rather than failing at once, and then succeeds.
void TestHistory::storeWaitsForAnotherWriter()
{
    HistoryDatabase history(m_file);
    QVERIFY(history.store(stageOf({3, 1, 1, 1})));

    WriteHolder holder(m_file, "");
    QVERIFY(holder.held);
    std::future<bool> stored = std::async(std::launch::async, [&] { return history.store(stageOf({3, 1, 2, 2})); });
    // Still waiting a good while later: it neither failed nor got through.
    const bool waiting = stored.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout;
    QVERIFY(holder.release());
    QVERIFY(stored.get());
    QVERIFY(waiting);
    QCOMPARE(history.summary(3, 1).stagesPlayed, 2);
}

// Guards a second program starting while the first stores: its open reads
// the history as it is, never takes the held file for a broken one.
void TestHistory::openWhileAnotherWrites()
{
    {
        HistoryDatabase first(m_file);
        QVERIFY(first.store(stageOf({3, 1, 1, 1})));
    }
    std::optional<WriteHolder> holder(std::in_place, m_file, "DELETE FROM questions");
    QVERIFY(holder->held);
    StderrCapture said(logFile());
    HistoryDatabase second(m_file);
    const QStringList lines = said.lines();
    const int stagesSeen = second.summary(3, 1).stagesPlayed;
    holder.reset();  // rolls back
    QVERIFY(second.isOpen());
    QVERIFY(second.movedAside().empty());
    QCOMPARE(lines, QStringList());
    QCOMPARE(stagesSeen, 1);
}

// Guards clearing: every stage and question goes, of every type, and the
// history stores again afterwards.
void TestHistory::clearDeletesEveryStage()
{
    HistoryDatabase history(m_file);
    for (int i = 0; i < 5; ++i)
        QVERIFY(history.store(stageOf({3 + i, 1 + i % 2, i, i})));
    QVERIFY(history.clear());
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM stages"), "0");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM questions"), "0");
    QCOMPARE(history.summary(3, 1).stagesPlayed, 0);
    QVERIFY(!history.summary(3, 1).lastStage);
    QVERIFY(history.store(stageOf({3, 1, 9, 9})));
    QCOMPARE(history.summary(3, 1).stagesPlayed, 1);
}

void TestHistory::fileDeletedOrReplacedWhileOpen_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<std::vector<std::int64_t>>("scoresAfter");
    QTest::newRow("file deleted, its log and shared memory left")
        << QByteArray("delete") << std::vector<std::int64_t>{3};
    QTest::newRow("file deleted with its log and shared memory")
        << QByteArray("delete all") << std::vector<std::int64_t>{3};
    QTest::newRow("file replaced by another history") << QByteArray("replace") << std::vector<std::int64_t>{99, 3};
}

// Guards the file deleted (as good as CLEAR) or replaced under an open
// history: the next use works on the file now at the path, never on the
// one gone, and what it stores is in that file.
void TestHistory::fileDeletedOrReplacedWhileOpen()
{
    QFETCH(QByteArray, change);
    QFETCH(std::vector<std::int64_t>, scoresAfter);
    const std::filesystem::path other = m_folder / "other.sqlite3";
    if (change == "replace") {
        HistoryDatabase made(other);
        QVERIFY(made.store(stageOf({3, 1, 1, 99})));
    }
    HistoryDatabase history(m_file);
    QVERIFY(history.store(stageOf({3, 1, 1, 1})));
    QVERIFY(history.store(stageOf({3, 1, 2, 2})));
    if (change == "replace") {
        std::filesystem::rename(other, m_file);
    } else {
        std::filesystem::remove(m_file);
        if (change == "delete all") {
            std::filesystem::remove(m_file.string() + "-wal");
            std::filesystem::remove(m_file.string() + "-shm");
        }
    }

    StderrCapture said(logFile());
    QVERIFY(history.store(stageOf({3, 1, 3, 3})));
    QCOMPARE(scoresOf(history.summary(3, 1)), scoresAfter);
    QCOMPARE(said.lines().size(), 1);
    QCOMPARE(rawValue(m_file, "SELECT group_concat(score_thousandths) FROM stages"),
             change == "replace" ? std::string("99,3") : std::string("3"));
    QCOMPARE(rawValue(m_file, "PRAGMA integrity_check"), "ok");
}

void TestHistory::historyFolderChoice_data()
{
    // A null text is an unset variable.
    QTest::addColumn<QByteArray>("xdgDataHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("accountHome");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("XDG_DATA_HOME absolute")
        << QByteArray("/x/data") << QByteArray("/home/a") << QByteArray("/acct") << QByteArray("/x/data/kalvoret");
    QTest::newRow("XDG_DATA_HOME relative, HOME absolute")
        << QByteArray("data") << QByteArray("/home/a") << QByteArray("/acct")
        << QByteArray("/home/a/.local/share/kalvoret");
    QTest::newRow("XDG_DATA_HOME empty") << QByteArray("") << QByteArray("/home/a") << QByteArray()
                                         << QByteArray("/home/a/.local/share/kalvoret");
    QTest::newRow("HOME unset, home in the password database")
        << QByteArray() << QByteArray() << QByteArray("/acct") << QByteArray("/acct/.local/share/kalvoret");
    QTest::newRow("HOME relative, home in the password database")
        << QByteArray() << QByteArray("home") << QByteArray("/acct") << QByteArray("/acct/.local/share/kalvoret");
    QTest::newRow("HOME unset, no home anywhere") << QByteArray() << QByteArray() << QByteArray() << QByteArray("");
    QTest::newRow("HOME relative, relative home in the password database")
        << QByteArray() << QByteArray(".") << QByteArray("home") << QByteArray("");
}

// Guards the folder choice: XDG_DATA_HOME only when absolute, then HOME, then
// the password database's home, else nothing (never a relative folder), and
// judging it creates nothing.
void TestHistory::historyFolderChoice()
{
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, accountHome);
    QFETCH(QByteArray, chosen);
    const std::filesystem::path folder
        = records::historyFolder(xdgDataHome.isNull() ? nullptr : xdgDataHome.constData(),
                                 home.isNull() ? nullptr : home.constData(), accountHome.toStdString());
    QCOMPARE(QByteArray::fromStdString(folder.native()), chosen);
    QVERIFY(!std::filesystem::exists("/x/data"));
}

// Guards the real process: history.sqlite3 in the folder the environment names.
void TestHistory::historyFilePathFollowsTheEnvironment()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_folder.native()));
    const std::filesystem::path file = records::historyFilePath();
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(file, m_folder / "kalvoret" / "history.sqlite3");
}

QTEST_APPLESS_MAIN(TestHistory)
#include "tst_history.moc"
