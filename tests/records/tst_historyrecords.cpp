#include "FiguresText.h"
#include "HistoryFixtures.h"
#include "records/History.h"
#include "support/HistoryLock.h"

#include <QTest>

#include <map>
#include <sqlite3.h>

using records::HistoryDatabase;
using records::MistakeFigures;
using records::StageHistory;

namespace {

// Version 1's schema as the previous version of the program wrote it.
constexpr const char *version1Schema = R"sql(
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

// A connection of the test's own on `file`, closed when it goes.
struct RawFile
{
    explicit RawFile(const std::filesystem::path &file) { sqlite3_open(file.c_str(), &db); }
    ~RawFile() { sqlite3_close(db); }
    // The first column of the first row of `sql` as text; "none" without a
    // row, "error: ..." when it fails.
    std::string value(const std::string &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        std::string text = "none";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            text = std::string("error: ") + sqlite3_errmsg(db);
        else if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    }
    sqlite3 *db = nullptr;
};

// The figures row the file keeps for 5 x 5 stacked, as "stages: figures".
std::string storedFigures(const std::filesystem::path &file)
{
    return RawFile(file).value(
        "SELECT stages || ' ' || unanswered || ' ' || wrong_length || ' ' || wrong_digits || ' ' || "
        "thinking_ms_total || ' ' || thinking_count || ' ' || wrong_positions FROM type_figures "
        "WHERE digit_count = 5 AND question_format = 1");
}

// The same row as the figures of `stages` should make it.
std::string figuresRow(std::int64_t stages, const MistakeFigures &f)
{
    std::string positions;
    for (const std::int64_t count : f.byPosition)
        positions += (positions.empty() ? "" : ",") + std::to_string(count);
    return std::to_string(stages) + ' ' + std::to_string(f.unanswered) + ' ' + std::to_string(f.wrongLength) + ' '
        + std::to_string(f.wrongDigits) + ' ' + std::to_string(f.thinkingMsTotal) + ' '
        + std::to_string(f.thinkingCount) + ' ' + positions;
}

// "right 7/20, 900 ms each": the share of right answers and the time per
// question the records give, or those the stages of the type make.
QString timesText(const records::RecordsSummary &records)
{
    return QString("right %1, %2 ms each")
        .arg(records.shareRight ? QString::number(*records.shareRight, 'f', 4) : "-")
        .arg(records.averageQuestionMs ? QString::number(*records.averageQuestionMs) : "-");
}

QString timesText(const std::vector<StageHistory> &stages, int digitCount, int questionFormat)
{
    std::int64_t questions = 0, right = 0, currentMs = 0;
    for (const StageHistory &stage : stages)
        if (stage.digitCount == digitCount && stage.questionFormat == questionFormat)
            for (const records::QuestionHistory &question : stage.questions) {
                ++questions;
                right += question.right ? 1 : 0;
                currentMs += question.currentMs;
            }
    records::RecordsSummary expected;
    if (questions > 0) {
        expected.shareRight = double(right) / double(questions);
        expected.averageQuestionMs = (2 * currentMs + questions) / (2 * questions);
    }
    return timesText(expected);
}

MistakeFigures figuresOf(const std::vector<StageHistory> &stages, int digitCount, int questionFormat)
{
    MistakeFigures figures;
    for (const StageHistory &stage : stages)
        if (stage.digitCount == digitCount && stage.questionFormat == questionFormat)
            for (const records::QuestionHistory &question : stage.questions)
                figures.add(question);
    return figures;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<StageHistory>)

class TestHistoryRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void version1IsMigrated_data();
    // Guards a version 1 history: not migrated, stages lost on the way,
    // figures never counted for its old stages, or thinking time made up
    // for questions stored without the time they became current.
    void version1IsMigrated();
    void version2WithoutItsTablesIsMovedAside_data();
    // Guards a file claiming version 2 without what version 2 adds being
    // taken for a history, to fail at every store and summary.
    void version2WithoutItsTablesIsMovedAside();
    void figuresFollowStores_data();
    // Guards the figures a store keeps: not updated, updated for another
    // type, or counted twice; and the thinking average rounded half up.
    void figuresFollowStores();
    void stagesWrittenBehindItsBack_data();
    // Guards figures that no longer count every stage (another program
    // wrote some) being shown as they are, and a recount that waits for, or
    // fails on, a file another program is writing.
    void stagesWrittenBehindItsBack();
    void stageList_data();
    // Guards the list's order (newest first, equal times by the later
    // stored), its offset and count, and stages of other types in it.
    void stageList();
    void stageById_data();
    // Guards a stage read back with a field or question lost, its questions
    // out of order, or another stage's questions.
    void stageById();
    void typeRecords_data();
    // Guards the table of types: order, counts, best, the last ten of each
    // type only (rounded half up), and the newest time.
    void typeRecords();
    // Guards figures left behind by clearing, counted again into new stages.
    void clearEmptiesTheFigures();
    void farthestPositionReadBack();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_file;
};

void TestHistoryRecords::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = std::filesystem::path(m_dir->path().toStdString()) / "history.sqlite3";
}

void TestHistoryRecords::version1IsMigrated_data()
{
    QTest::addColumn<std::vector<StageHistory>>("stages");
    QTest::newRow("no stages") << std::vector<StageHistory>{};
    QTest::newRow("one type, every kind of answer")
        << std::vector<StageHistory>{stageWith(5, 1, 100, 900, "rudsseerrr"), stageWith(5, 1, 50, 800, "dddrrrrrru")};
    QTest::newRow("two types kept apart")
        << std::vector<StageHistory>{stageWith(5, 1, 100, 900, "rrrrrrrrrd"), stageWith(6, 2, 200, 10, "uuuuuuuuuu"),
                                     stageWith(5, 1, 300, 700, "srrrrrrrrr")};
}

void TestHistoryRecords::version1IsMigrated()
{
    QFETCH(std::vector<StageHistory>, stages);
    {
        RawFile raw(m_file);
        QCOMPARE(sqlite3_exec(raw.db, version1Schema, nullptr, nullptr, nullptr), SQLITE_OK);
        for (StageHistory &stage : stages) {
            insertRaw(raw.db, stage, false);
            // What version 1 could keep: no time a question became current.
            for (records::QuestionHistory &question : stage.questions)
                question.firstCurrentMs.reset();
        }
    }

    HistoryDatabase history(m_file);
    QVERIFY(history.isOpen());
    QVERIFY(history.movedAside().empty());
    QCOMPARE(RawFile(m_file).value("PRAGMA user_version"), std::to_string(HistoryDatabase::schemaVersion));
    QCOMPARE(RawFile(m_file).value("SELECT count(*) FROM stages"), std::to_string(stages.size()));
    QCOMPARE(RawFile(m_file).value("SELECT count(*) FROM questions WHERE first_current_ms IS NOT NULL"), "0");
    QCOMPARE(RawFile(m_file).value("SELECT count(*) FROM type_figures"), "0");
    // The table of types counts every stage before any figures are kept.
    int listed = 0;
    for (const records::TypeRecord &type : history.typeRecords())
        listed += type.stagesPlayed;
    QCOMPARE(listed, int(stages.size()));

    for (const auto &[digits, format] : {std::pair{5, 1}, std::pair{6, 2}}) {
        const records::RecordsSummary records = history.summary(digits, format);
        const MistakeFigures expected = figuresOf(stages, digits, format);
        QCOMPARE(figuresText(records.mistakes), figuresText(expected));
        QCOMPARE(timesText(records), timesText(stages, digits, format));
        QCOMPARE(records.averageThinkingMs, std::optional<std::int64_t>());
    }
    const auto fives
        = std::count_if(stages.begin(), stages.end(), [](const StageHistory &s) { return s.digitCount == 5; });
    if (fives > 0)
        QCOMPARE(storedFigures(m_file), figuresRow(fives, figuresOf(stages, 5, 1)));

    // Stages stored from now on add to the counted figures.
    const StageHistory played = stageWith(5, 1, 400, 1000, "rrrrrdsuer");
    QVERIFY(history.store(played));
    stages.push_back(played);
    QCOMPARE(figuresText(history.summary(5, 1).mistakes), figuresText(figuresOf(stages, 5, 1)));
    QCOMPARE(storedFigures(m_file), figuresRow(fives + 1, figuresOf(stages, 5, 1)));
}

void TestHistoryRecords::version2WithoutItsTablesIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("added");
    QTest::newRow("no figures table") << QByteArray("ALTER TABLE questions ADD COLUMN first_current_ms INTEGER;");
    QTest::newRow("no first current column")
        << QByteArray("CREATE TABLE type_figures (digit_count, question_format, stages, unanswered, wrong_length, "
                      "wrong_digits, thinking_ms_total, thinking_count, wrong_positions);");
}

void TestHistoryRecords::version2WithoutItsTablesIsMovedAside()
{
    QFETCH(QByteArray, added);
    {
        RawFile raw(m_file);
        const std::string schema = version1Schema + added.toStdString() + "PRAGMA user_version = 2;";
        QCOMPARE(sqlite3_exec(raw.db, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    records::HistoryDatabase history(m_file, HistoryDatabase::defaultBusyTimeoutMs, [](const std::string &) {});
    QVERIFY(history.isOpen());
    QVERIFY(!history.movedAside().empty());
    QVERIFY(history.store(stageWith(5, 1, 10, 1, "rrrrrrrrrr")));
}

void TestHistoryRecords::figuresFollowStores_data()
{
    QTest::addColumn<std::vector<StageHistory>>("stages");
    QTest::addColumn<qint64>("averageThinking");

    // Thinking times 300..309 ms for the ten questions of a stage: 304.5
    // rounds up to 305.
    QTest::newRow("one stage all right") << std::vector<StageHistory>{stageWith(5, 1, 10, 1000, "rrrrrrrrrr")}
                                         << qint64(305);
    QTest::newRow("other types not counted in")
        << std::vector<StageHistory>{stageWith(5, 2, 10, 1, "uuuuuuuuuu"), stageWith(5, 1, 20, 1, "ddrrrrrrrr"),
                                     stageWith(4, 1, 30, 1, "ssssssssss")}
        << qint64(305);
    QTest::newRow("every kind over three stages")
        << std::vector<StageHistory>{stageWith(5, 1, 10, 1, "rudsseerrr"), stageWith(5, 1, 20, 1, "dddddddddd"),
                                     stageWith(5, 1, 15, 1, "uuuuuuuuur")}
        << qint64(305);
    // 300 + 301 + 303 over three: 301.33 rounds down.
    QTest::newRow("thinking of typed questions only")
        << std::vector<StageHistory>{stageWith(5, 1, 10, 1, "rruruuuuuu")} << qint64(301);
}

void TestHistoryRecords::figuresFollowStores()
{
    QFETCH(std::vector<StageHistory>, stages);
    QFETCH(qint64, averageThinking);
    HistoryDatabase history(m_file);
    int fives = 0;
    for (const StageHistory &stage : stages) {
        QVERIFY(history.store(stage));
        fives += stage.digitCount == 5 && stage.questionFormat == 1 ? 1 : 0;
    }
    // Read before any summary, which would count them again if they were off.
    QCOMPARE(storedFigures(m_file), figuresRow(fives, figuresOf(stages, 5, 1)));
    const records::RecordsSummary records = history.summary(5, 1);
    QCOMPARE(figuresText(records.mistakes), figuresText(figuresOf(stages, 5, 1)));
    QCOMPARE(records.averageThinkingMs, std::optional<std::int64_t>(averageThinking));
}

void TestHistoryRecords::stagesWrittenBehindItsBack_data()
{
    QTest::addColumn<bool>("heldMeanwhile");
    QTest::newRow("the file free: the figures are kept") << false;
    QTest::newRow("another program writing: shown, kept later") << true;
}

void TestHistoryRecords::stagesWrittenBehindItsBack()
{
    QFETCH(bool, heldMeanwhile);
    std::vector<StageHistory> stages{stageWith(5, 1, 10, 1, "rrrrrrrrrd"), stageWith(5, 1, 20, 1, "rrrrrrrrru")};
    HistoryDatabase history(m_file);
    for (const StageHistory &stage : stages)
        QVERIFY(history.store(stage));
    QVERIFY(history.summary(5, 1).mistakes.wrongQuestions() == 2);
    stages.push_back(stageWith(5, 1, 30, 7, "ssssssssss"));
    insertRaw(RawFile(m_file).db, stages.back(), true);
    // The table of types sees it at once, with its score the best.
    const std::vector<records::TypeRecord> types = history.typeRecords();
    QCOMPARE(types.size(), size_t(1));
    QCOMPARE(types[0].stagesPlayed, 3);
    QCOMPARE(types[0].bestThousandths, 7);

    std::optional<ExclusiveHolder> other;
    if (heldMeanwhile) {
        other.emplace(m_file);
        QVERIFY(other->held);
    }
    QElapsedTimer timer;
    timer.start();
    const records::RecordsSummary records = history.summary(5, 1);
    QVERIFY2(timer.elapsed() < 1000, "the summary waited for the other program");
    QCOMPARE(records.stagesPlayed, 3);
    QCOMPARE(figuresText(records.mistakes), figuresText(figuresOf(stages, 5, 1)));
    QCOMPARE(timesText(records), timesText(stages, 5, 1));
    other.reset();
    QCOMPARE(storedFigures(m_file),
             figuresRow(heldMeanwhile ? 2 : 3,
                        figuresOf(heldMeanwhile ? std::vector(stages.begin(), stages.end() - 1) : stages, 5, 1)));
    // Noticed again at the next summary when it could not be kept.
    QCOMPARE(figuresText(history.summary(5, 1).mistakes), figuresText(figuresOf(stages, 5, 1)));
    QCOMPARE(storedFigures(m_file), figuresRow(3, figuresOf(stages, 5, 1)));
}

void TestHistoryRecords::stageList_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("ids");
    // Stored as ids 1..6, played at 10, 20, 20, 30, 40 (another type), 20.
    QTest::newRow("all, newest first, equal times by id") << 0 << 10 << "4,6,3,2,1";
    QTest::newRow("a page from the second") << 1 << 3 << "6,3,2";
    QTest::newRow("the last page, cut short") << 4 << 5 << "1";
    QTest::newRow("past the end") << 5 << 5 << "";
    QTest::newRow("none asked for") << 0 << 0 << "";
}

void TestHistoryRecords::stageList()
{
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QString, ids);
    HistoryDatabase history(m_file);
    std::map<std::int64_t, StageHistory> byId;
    std::int64_t id = 0;
    for (const auto &[digits, at] : {std::pair{5, 10}, {5, 20}, {5, 20}, {5, 30}, {6, 40}, {5, 20}}) {
        ++id;
        byId[id] = stageWith(digits, 1, at, 1000 + id, "rrrrrrrdus");
        QVERIFY(history.store(byId[id]));
    }
    QStringList listed;
    for (const records::StageListEntry &entry : history.stageList(5, 1, offset, count)) {
        listed << QString::number(entry.id);
        const StageHistory &stage = byId[entry.id];
        const records::StageListEntry expected{
            entry.id,        stage.playedAt,      stage.scoreThousandths, stage.rightCount, stage.usedHundredths,
            stage.timeLimit, stage.entryDirection};
        QVERIFY(entry == expected);
    }
    QCOMPARE(listed.join(','), ids);
}

void TestHistoryRecords::stageById_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("found");
    QTest::newRow("the first stored") << qint64(1) << true;
    QTest::newRow("one of another type, unknown times") << qint64(2) << true;
    QTest::newRow("the last stored") << qint64(3) << true;
    QTest::newRow("no such stage") << qint64(4) << false;
}

void TestHistoryRecords::stageById()
{
    QFETCH(qint64, id);
    QFETCH(bool, found);
    std::vector<StageHistory> stages{stageWith(5, 1, 10, 1234, "rudsseerrr"), stageWith(9, 2, 5, 99, "ssrrrrdduu"),
                                     stageWith(5, 1, 7, 4321, "rrrrrrrrrr")};
    stages[1].questions[3].firstCurrentMs.reset();
    stages[1].questions[4].firstDigitMs.reset();
    HistoryDatabase history(m_file);
    for (const StageHistory &stage : stages)
        QVERIFY(history.store(stage));
    const std::optional<StageHistory> read = history.stage(id);
    QCOMPARE(read.has_value(), found);
    if (found)
        QVERIFY(*read == stages[std::size_t(id - 1)]);
}

void TestHistoryRecords::typeRecords_data()
{
    QTest::addColumn<std::vector<StageHistory>>("stages");
    QTest::addColumn<QString>("table");
    QTest::newRow("none") << std::vector<StageHistory>{} << "";
    QTest::newRow("by digits, then format")
        << std::vector<StageHistory>{stageWith(6, 1, 50, 100, "r"), stageWith(5, 2, 40, 7, "r"),
                                     stageWith(5, 1, 30, 3, "r"), stageWith(5, 2, 60, 8, "r"),
                                     stageWith(5, 2, 10, 9, "r")}
        << "5x1 1 best 3 ten 3 at 30; 5x2 3 best 9 ten 8 at 60; 6x1 1 best 100 ten 100 at 50";
    std::vector<StageHistory> twelve;
    // Played at 1..12 with scores 1000..12000, 2 oldest out of the last ten.
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(stageWith(3, 1, i, i == 1 ? 99000 : i * 1000, "r"));
    // (3000 + ... + 12000) / 10 = 7500; one more thousandth rounds it up.
    twelve.back().scoreThousandths += 5;
    QTest::newRow("the last ten of twelve, half rounded up") << twelve << "3x1 12 best 99000 ten 7501 at 12";
}

void TestHistoryRecords::typeRecords()
{
    QFETCH(std::vector<StageHistory>, stages);
    QFETCH(QString, table);
    HistoryDatabase history(m_file);
    for (const StageHistory &stage : stages)
        QVERIFY(history.store(stage));
    QStringList rows;
    for (const records::TypeRecord &type : history.typeRecords())
        rows << QString("%1x%2 %3 best %4 ten %5 at %6")
                    .arg(type.digitCount)
                    .arg(type.questionFormat)
                    .arg(type.stagesPlayed)
                    .arg(type.bestThousandths)
                    .arg(type.lastTenAverageThousandths)
                    .arg(type.lastPlayedAt);
    QCOMPARE(rows.join("; "), table);
}

void TestHistoryRecords::clearEmptiesTheFigures()
{
    HistoryDatabase history(m_file);
    QVERIFY(history.store(stageWith(5, 1, 10, 1, "uuuuuuuuuu")));
    QVERIFY(history.clear());
    QCOMPARE(RawFile(m_file).value("SELECT count(*) FROM type_figures"), "0");
    const StageHistory played = stageWith(5, 1, 20, 1, "rrrrrrrrrd");
    QVERIFY(history.store(played));
    QCOMPARE(storedFigures(m_file), figuresRow(1, figuresOf({played}, 5, 1)));
}

// Guards the figures kept for a type losing their farthest position on the
// way back from the file: a 10 x 10 product has 20 digits (or 19, an answer
// one digit too long reaching the 20th), and a later run reads the 20th
// count as it was stored.
void TestHistoryRecords::farthestPositionReadBack()
{
    StageHistory stage = stageWith(10, 1, 10, 1, "rrrrrrrrrr");
    stage.questions[0].product = "12345678901234567890";
    stage.questions[0].answer = "92345678901234567890";
    stage.questions[1].product = "1234567890123456789";
    stage.questions[1].answer = "91234567890123456789";
    for (int q : {0, 1})
        stage.questions[std::size_t(q)].right = false;
    stage.rightCount = 8;
    QVERIFY(HistoryDatabase(m_file).store(stage));
    const MistakeFigures read = HistoryDatabase(m_file).summary(10, 1).mistakes;
    QCOMPARE(read.byPosition.back(), 2);
    QCOMPARE(figuresText(read), figuresText(figuresOf({stage}, 10, 1)));
}

QTEST_GUILESS_MAIN(TestHistoryRecords)
#include "tst_historyrecords.moc"
