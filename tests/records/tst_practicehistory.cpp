#include "HistoryFixtures.h"
#include "records/History.h"
#include "records/HistoryKeeper.h"
#include "records/KeystrokeCodec.h"

#include <QTest>

#include <map>
#include <sqlite3.h>

using records::HistoryDatabase;
using records::QuestionHistory;
using records::StageHistory;
using records::StageType;

namespace {

// The products the rows name by letter: A, B and C of 2 x 1 digits, D of 3 x 2.
const std::map<char, std::pair<std::string, std::string>> products{{'A', {"12", "3"}},
                                                                   {'B', {"45", "6"}},
                                                                   {'C', {"99", "9"}},
                                                                   {'D', {"123", "45"}}};

std::string productOf(const std::pair<std::string, std::string> &operands)
{
    return std::to_string(std::stoll(operands.first) * std::stoll(operands.second));
}

// A stage from "c A- B+" or "p A+ D0": c a competition stage, p a practice
// one, then each question's product and how it went (+ right, - wrong, 0
// unanswered).
StageHistory stageFrom(const QString &text, std::int64_t playedAt)
{
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.practice = words.at(0) == "p";
    stage.digitCount = 2;
    stage.multiplierDigits = stage.practice ? 1 : 0;
    for (const QString &word : words.mid(1)) {
        const auto &operands = products.at(word.at(0).toLatin1());
        QuestionHistory question;
        question.multiplicand = operands.first;
        question.multiplier = operands.second;
        question.product = productOf(operands);
        question.right = word.at(1) == '+';
        question.answer = word.at(1) == '+' ? question.product : word.at(1) == '-' ? "7" : "";
        stage.rightCount += question.right ? 1 : 0;
        stage.questions.push_back(question);
    }
    return stage;
}

// The mistakes waiting at the size of `letter`'s product, newest first, as
// "A:1 C:0" (product and its rights in a row), checked against the product.
QString mistakesText(HistoryDatabase &history, char letter)
{
    const auto &size = products.at(letter);
    QStringList out;
    for (const records::Mistake &mistake :
         history.mistakes(int(size.first.size()), int(size.second.size()), records::maxPositions)) {
        char name = '?';
        for (const auto &[key, operands] : products)
            if (operands == std::pair(mistake.operands.multiplicand, mistake.operands.multiplier))
                name = key;
        if (mistake.product != productOf(products.at(name)))
            name = '!';
        out << QString("%1:%2").arg(name).arg(mistake.rightsInARow);
    }
    return out.join(' ');
}

// A practice stage of `type` whose single question took keystrokes.
StageHistory practiceStage(const StageType &type, std::int64_t playedAt, std::int64_t score,
                           std::optional<int> ladderNext = std::nullopt)
{
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.practice = true;
    stage.digitCount = type.digitCount;
    stage.multiplierDigits = type.multiplierDigits;
    stage.questionFormat = type.questionFormat;
    stage.scoreThousandths = score;
    stage.source = ladderNext ? records::PracticeSource::Ladder : records::PracticeSource::Random;
    stage.ladderNext = ladderNext;
    if (ladderNext)
        stage.ladderStep = *ladderNext;
    QuestionHistory question;
    question.multiplicand = std::string(std::size_t(type.digitCount), '1');
    question.multiplier = std::string(std::size_t(type.multiplierDigits), '2');
    question.product = std::to_string(std::stoll(question.multiplicand) * std::stoll(question.multiplier));
    question.answer = question.product;
    question.right = true;
    question.currentMs = 2000;
    question.keystrokes = {{'>', 0, 0}};
    // Typed from the right, one digit a second.
    const int cells = type.digitCount + type.multiplierDigits;
    for (int p = 1; p <= int(question.product.size()); ++p)
        question.keystrokes.push_back(
            {question.product[question.product.size() - std::size_t(p)], cells - p + 1, std::int64_t{p} * 1000});
    stage.rightCount = 1;
    stage.questions.push_back(question);
    return stage;
}

// Version 2's schema as the previous version of the program wrote it.
constexpr const char *version2Schema = R"sql(
CREATE TABLE stages (id INTEGER PRIMARY KEY, played_at INTEGER NOT NULL, digit_count INTEGER NOT NULL,
    question_format INTEGER NOT NULL, entry_direction INTEGER NOT NULL, time_limit INTEGER NOT NULL,
    used_hundredths INTEGER NOT NULL, right_count INTEGER NOT NULL, score_thousandths INTEGER NOT NULL,
    question_count INTEGER NOT NULL, questions_right INTEGER NOT NULL, current_ms_total INTEGER NOT NULL);
CREATE TABLE questions (stage_id INTEGER NOT NULL REFERENCES stages(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, multiplicand TEXT NOT NULL, multiplier TEXT NOT NULL, product TEXT NOT NULL,
    answer TEXT NOT NULL, right INTEGER NOT NULL, first_digit_ms INTEGER, current_ms INTEGER NOT NULL,
    first_current_ms INTEGER, PRIMARY KEY (stage_id, position)) WITHOUT ROWID;
CREATE TABLE type_figures (digit_count INTEGER NOT NULL, question_format INTEGER NOT NULL, stages INTEGER NOT NULL,
    best_thousandths INTEGER NOT NULL, questions INTEGER NOT NULL, questions_right INTEGER NOT NULL,
    current_ms_total INTEGER NOT NULL, unanswered INTEGER NOT NULL, wrong_length INTEGER NOT NULL,
    wrong_digits INTEGER NOT NULL, thinking_ms_total INTEGER NOT NULL, thinking_count INTEGER NOT NULL,
    wrong_positions TEXT NOT NULL, PRIMARY KEY (digit_count, question_format)) WITHOUT ROWID;
CREATE INDEX stages_by_type ON stages(digit_count, question_format, played_at, id, score_thousandths);
CREATE INDEX stages_by_time ON stages(played_at);
PRAGMA user_version = 2;
)sql";

std::string rawValue(const std::filesystem::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt *statement = nullptr;
    std::string text = "none";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        text = std::string("error: ") + sqlite3_errmsg(db);
    else if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

}  // namespace

class TestPracticeHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mistakesToPractise_data();
    // Guards the list of mistakes: a wrong or unanswered product not taken
    // in, one leaving after a single right or after rights a wrong broke, a
    // competition stage's right answer counted, the newest mistake not
    // first, a product asked twice in a stage counted twice, sizes mixed.
    void mistakesToPractise();
    // Guards the counts by size the practice window shows: a product wrong
    // again counted twice, one leaving the list still counted, another
    // program's rows not counted; and CLEAR leaving mistakes behind.
    void mistakeCountsAndClear();
    // Guards practice stages counted in the competition's records (figures,
    // best score, plot, list, wrong digits) or one practice size in
    // another's, and practice types missing from the table of types or
    // listed before the competition's.
    void practiceTypesKeptApart();
    // Guards the time by product position kept by each store, and the
    // same counted again from the keystrokes when the figures no longer
    // count every stage.
    void timeByPositionKeptAndRecounted();
    // Guards the ladder's step: the newest ladder stage's next step, not the
    // last stored or the highest; a stage still waiting counted; none before
    // any ladder stage.
    void ladderStep();
    // Guards a version 2 history: not migrated, stages or figures lost on
    // the way, its stages taken for practice, and its wrong answers not
    // waiting to be practised.
    void version2IsMigrated();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_file;
};

void TestPracticeHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = std::filesystem::path(m_dir->path().toStdString()) / "history.sqlite3";
}

void TestPracticeHistory::mistakesToPractise_data()
{
    QTest::addColumn<QStringList>("stages");
    QTest::addColumn<QString>("waiting");
    QTest::newRow("a wrong answer waits, a right one does not") << QStringList{"c A- B+"} << "A:0";
    QTest::newRow("unanswered waits too") << QStringList{"c A0"} << "A:0";
    QTest::newRow("one practice right is not enough") << QStringList{"c A-", "p A+"} << "A:1";
    QTest::newRow("two practice rights in a row: off the list") << QStringList{"c A-", "p A+", "p A+"} << "";
    QTest::newRow("a wrong answer between starts again") << QStringList{"c A-", "p A+", "p A-", "p A+"} << "A:1";
    QTest::newRow("a competition's right counts nothing") << QStringList{"c A-", "c A+", "c A+"} << "A:0";
    QTest::newRow("a competition's wrong starts again") << QStringList{"c A-", "p A+", "c A-", "p A+"} << "A:1";
    QTest::newRow("practice mistakes wait too") << QStringList{"p B-"} << "B:0";
    QTest::newRow("the newest mistake first") << QStringList{"c A-", "c B-", "c C-", "c A-"} << "A:0 C:0 B:0";
    QTest::newRow("asked twice in a stage, wrong once: wrong") << QStringList{"c A-", "p A+ A-", "p A+"} << "A:1";
    QTest::newRow("asked twice in a stage, right twice: one right") << QStringList{"c A-", "p A+ A+"} << "A:1";
    QTest::newRow("other sizes kept apart") << QStringList{"c A- D-"} << "A:0";
}

void TestPracticeHistory::mistakesToPractise()
{
    QFETCH(QStringList, stages);
    QFETCH(QString, waiting);
    HistoryDatabase history(m_file);
    std::int64_t playedAt = 1000;
    for (const QString &stage : stages)
        QVERIFY(history.store(stageFrom(stage, playedAt += 60)));
    QCOMPARE(mistakesText(history, 'A'), waiting);
}

void TestPracticeHistory::mistakeCountsAndClear()
{
    HistoryDatabase history(m_file);
    QVERIFY(history.store(stageFrom("c A- B- C+ D0", 10)));
    QVERIFY(history.store(stageFrom("p C-", 20)));
    QCOMPARE(history.mistakeCounts(), (std::vector<records::MistakeCount>{{2, 1, 3}, {3, 2, 1}}));
    QCOMPARE(history.mistakes(2, 1, 2).size(), std::size_t(2));
    // Counted as they come and go, and as another program's SQL adds and
    // deletes them.
    QVERIFY(history.store(stageFrom("p C+", 30)));
    QVERIFY(history.store(stageFrom("p C+", 40)));
    QCOMPARE(history.mistakeCounts(), (std::vector<records::MistakeCount>{{2, 1, 2}, {3, 2, 1}}));
    QCOMPARE(rawValue(m_file, "INSERT INTO mistakes VALUES ('7777', '88', 1, 1, 0)"), "none");
    QCOMPARE(rawValue(m_file, "DELETE FROM mistakes WHERE multiplicand = '123'"), "none");
    QCOMPARE(history.mistakeCounts(), (std::vector<records::MistakeCount>{{2, 1, 2}, {4, 2, 1}}));
    QVERIFY(history.clear());
    QVERIFY(history.mistakeCounts().empty());
}

void TestPracticeHistory::practiceTypesKeptApart()
{
    HistoryDatabase history(m_file);
    const StageType competition{8, 1};
    const StageType eightByFour{8, 1, true, 4};
    const StageType eightByEight{8, 1, true, 8};
    QVERIFY(history.store(stageWith(8, 1, 100, 4000, "rrrrddddss")));
    QVERIFY(history.store(practiceStage(eightByFour, 200, 10000)));
    QVERIFY(history.store(practiceStage(eightByFour, 300, 5000)));
    QVERIFY(history.store(practiceStage(eightByEight, 400, 7000)));

    const records::RecordsSummary stages = history.summary(competition);
    QCOMPARE(stages.stagesPlayed, 1);
    QCOMPARE(stages.best->scoreThousandths, std::int64_t(4000));
    QCOMPARE(stages.mistakes.wrongDigits, std::int64_t(4));
    QCOMPARE(history.summary(8, 1).stagesPlayed, 1);
    QCOMPARE(history.stageList(competition, 0, 10).size(), std::size_t(1));

    const records::RecordsSummary practice = history.summary(eightByFour);
    QCOMPARE(practice.stagesPlayed, 2);
    QCOMPARE(practice.best->scoreThousandths, std::int64_t(10000));
    QVERIFY(practice.lastStage->practice);
    QCOMPARE(practice.lastStage->multiplierDigits, 4);
    QCOMPARE(practice.lastStage->questions.front().keystrokes,
             practiceStage(eightByFour, 300, 5000).questions.front().keystrokes);
    QCOMPARE(practice.mistakes.wrongQuestions(), std::int64_t(0));
    const std::vector<records::StageListEntry> list = history.stageList(eightByFour, 0, 10);
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list.front().playedAt, std::int64_t(300));
    QCOMPARE(history.summary(eightByEight).stagesPlayed, 1);

    QStringList types;
    for (const records::TypeRecord &type : history.typeRecords())
        types << QString("%1x%2%3:%4")
                     .arg(type.digitCount)
                     .arg(type.practice ? type.multiplierDigits : type.digitCount)
                     .arg(type.practice ? "p" : "")
                     .arg(type.stagesPlayed);
    QCOMPARE(types, (QStringList{"8x8:1", "8x4p:2", "8x8p:1"}));
}

void TestPracticeHistory::timeByPositionKeptAndRecounted()
{
    const StageType type{3, 1, true, 2};
    {
        HistoryDatabase history(m_file);
        QVERIFY(history.store(practiceStage(type, 100, 10000)));
        QVERIFY(history.store(practiceStage(type, 200, 10000)));
        const records::PositionTimes times = history.summary(type).positionTimes;
        // 111 x 22 = 2442, a digit a second: every position 1000 ms, in two answers.
        for (int p = 1; p <= 4; ++p) {
            QCOMPARE(times.answers[std::size_t(p - 1)], std::int64_t(2));
            QCOMPARE(times.averageMs(p), std::optional<std::int64_t>(1000));
        }
        QCOMPARE(times.averageMs(5), std::nullopt);
    }
    const std::string kept = rawValue(m_file, "SELECT position_ms FROM type_figures WHERE practice = 1");
    QVERIFY2(kept.starts_with("2000,2000,2000,2000,0"), kept.c_str());
    // Figures that no longer count every stage are counted again from the
    // keystrokes.
    QCOMPARE(rawValue(m_file, "UPDATE type_figures SET stages = 1, position_ms = '', position_answers = ''"), "none");
    HistoryDatabase history(m_file);
    const records::PositionTimes recounted = history.summary(type).positionTimes;
    QCOMPARE(recounted.answers[0], std::int64_t(2));
    QCOMPARE(recounted.averageMs(4), std::optional<std::int64_t>(1000));
}

void TestPracticeHistory::ladderStep()
{
    {
        HistoryDatabase history(m_file);
        QCOMPARE(history.ladderStep(), std::nullopt);
        QVERIFY(history.store(practiceStage({2, 1, true, 1}, 100, 10000, 2)));
        QVERIFY(history.store(practiceStage({2, 1, true, 2}, 300, 10000, 3)));
        // Stored last but played before: not the newest.
        QVERIFY(history.store(practiceStage({2, 1, true, 1}, 200, 0, 1)));
        QVERIFY(history.store(practiceStage({5, 1, true, 5}, 400, 0)));
        QCOMPARE(history.ladderStep(), std::optional(3));
    }
    records::HistoryKeeper keeper(m_file);
    QCOMPARE(keeper.ladderStep(), std::optional(3));
    keeper.hold(practiceStage({3, 1, true, 2}, 500, 10000, 4));
    QCOMPARE(keeper.ladderStep(), std::optional(4));
}

void TestPracticeHistory::version2IsMigrated()
{
    {
        sqlite3 *db = nullptr;
        sqlite3_open(m_file.c_str(), &db);
        QCOMPARE(sqlite3_exec(db, version2Schema, nullptr, nullptr, nullptr), SQLITE_OK);
        insertRaw(db, stageWith(5, 1, 100, 900, "rudsseerrr"), true);
        insertRaw(db, stageWith(5, 1, 200, 10000, "rrrrrrrrrr"), true);
        QCOMPARE(sqlite3_exec(db,
                              "INSERT INTO type_figures VALUES (5, 1, 2, 10000, 20, 15, 18000, 1, 3, 1, 100, 9, "
                              "'0,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    HistoryDatabase history(m_file);
    QVERIFY(history.isOpen());
    QVERIFY(history.movedAside().empty());
    QCOMPARE(rawValue(m_file, "PRAGMA user_version"), "3");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM stages WHERE practice = 0 AND multiplier_digits = 0"), "2");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM questions WHERE keystrokes IS NULL"), "20");
    // The figures kept, as a competition type's, with no time by position.
    QCOMPARE(rawValue(m_file,
                      "SELECT practice || ' ' || multiplier_digits || ' ' || stages || ' ' || wrong_positions || "
                      "' ' || position_answers FROM type_figures"),
             "0 0 2 0,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 ");
    const records::RecordsSummary records = history.summary(5, 1);
    QCOMPARE(records.stagesPlayed, 2);
    QCOMPARE(records.mistakes.wrongLength, std::int64_t(3));
    QCOMPARE(records.positionTimes.averageMs(1), std::nullopt);
    // Every wrong answer of the first stage waits to be practised: its
    // questions all differ.
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM mistakes"), "6");
    QCOMPARE(rawValue(m_file, "SELECT count(*) FROM mistakes WHERE last_wrong_at = 100 AND rights_in_a_row = 0"), "6");
    // New stages go on from there.
    QVERIFY(history.store(practiceStage({5, 1, true, 5}, 300, 10000)));
    QCOMPARE(history.summary(5, 1).stagesPlayed, 2);
}

QTEST_GUILESS_MAIN(TestPracticeHistory)
#include "tst_practicehistory.moc"
