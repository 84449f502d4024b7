#include "records/History.h"
#include "records/HistoryRows.h"
#include "records/KeystrokeCodec.h"
#include "records/SqliteStatement.h"
#include "stage/StageRecord.h"

#include <algorithm>
#include <map>
#include <utility>

// The history's store, the records' queries and its clearing.
namespace records {

using sql::execute;
using sql::isBusy;
using sql::Statement;

namespace {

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

// The stage stored under `id` with its questions in order; nullopt with
// `rc` SQLITE_OK when there is none, or with the error's code.
std::optional<StageHistory> readStage(sqlite3 *db, std::int64_t id, int &rc)
{
    const std::string stageQuery = std::string("SELECT ") + rows::stageColumns + " FROM stages WHERE id = ?1";
    Statement stageRow(db, stageQuery.c_str());
    const std::string questionQuery
        = std::string("SELECT ") + rows::questionColumns + " FROM questions WHERE stage_id = ?1 ORDER BY position";
    Statement questions(db, questionQuery.c_str());
    if (!stageRow.prepared() || !questions.prepared()) {
        rc = sqlite3_errcode(db);
        return std::nullopt;
    }
    stageRow.bind(1, id);
    rc = stageRow.step();
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        return std::nullopt;
    }
    StageHistory stage = rows::stageFrom(stageRow, 0);
    questions.bind(1, id);
    while ((rc = questions.step()) == SQLITE_ROW)
        stage.questions.push_back(rows::questionFrom(questions, 0));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    rc = SQLITE_OK;
    return stage;
}

// The mistakes to practise after `stage`, stored under `stageId`: each
// product it got wrong (or left unanswered) goes to the top of the list with
// no rights since; one a practice stage got right counts a right in a row,
// and the second in a row takes it off the list (a competition stage's right
// answer counts nothing). A product asked twice in one stage counts once,
// wrong if either answer was.
int keepMistakes(sqlite3 *db, const StageHistory &stage, std::int64_t stageId)
{
    std::map<std::pair<std::string, std::string>, bool> products;
    for (const QuestionHistory &question : stage.questions) {
        auto [it, added] = products.try_emplace({question.multiplicand, question.multiplier}, true);
        it->second = it->second && question.right;
    }
    // An update of a product already waiting, not a new row: the count of
    // its size stays.
    Statement wrong(db,
                    "INSERT INTO mistakes (multiplicand, multiplier, last_wrong_at, last_wrong_stage, rights_in_a_row) "
                    "VALUES (?1, ?2, ?3, ?4, 0) ON CONFLICT DO UPDATE SET last_wrong_at = excluded.last_wrong_at, "
                    "last_wrong_stage = excluded.last_wrong_stage, rights_in_a_row = 0");
    Statement right(db,
                    "UPDATE mistakes SET rights_in_a_row = rights_in_a_row + 1 "
                    "WHERE multiplicand = ?1 AND multiplier = ?2");
    Statement learnt(db, "DELETE FROM mistakes WHERE multiplicand = ?1 AND multiplier = ?2 AND rights_in_a_row >= 2");
    if (!wrong.prepared() || !right.prepared() || !learnt.prepared())
        return sqlite3_errcode(db);
    for (const auto &[operands, allRight] : products) {
        if (!allRight) {
            wrong.bind(1, operands.first);
            wrong.bind(2, operands.second);
            wrong.bind(3, stage.playedAt);
            wrong.bind(4, stageId);
            if (const int rc = wrong.step(); rc != SQLITE_DONE)
                return rc;
            wrong.reset();
        } else if (stage.practice) {
            for (Statement *statement : {&right, &learnt}) {
                statement->bind(1, operands.first);
                statement->bind(2, operands.second);
                if (const int rc = statement->step(); rc != SQLITE_DONE)
                    return rc;
                statement->reset();
            }
        }
    }
    return SQLITE_OK;
}

}  // namespace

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
                              "questions_right, current_ms_total, practice, multiplier_digits, practice_source, "
                              "ladder_step, ladder_next) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        Statement insertQuestion(m_db,
                                 "INSERT INTO questions (stage_id, position, multiplicand, multiplier, product, "
                                 "answer, right, first_digit_ms, current_ms, first_current_ms, keystrokes) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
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
        const StageType type = StageType::of(stage);
        insertStage.bind(12, std::int64_t{type.practice ? 1 : 0});
        insertStage.bind(13, std::int64_t{type.multiplierDigits});
        if (stage.practice && stage.source)
            insertStage.bind(14, std::string(practiceSourceName(*stage.source)));
        insertStage.bind(15, stage.ladderStep ? std::optional<std::int64_t>(*stage.ladderStep) : std::nullopt);
        insertStage.bind(16, stage.ladderNext ? std::optional<std::int64_t>(*stage.ladderNext) : std::nullopt);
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
            insertQuestion.bind(10, question.firstCurrentMs);
            insertQuestion.bindBlob(11, keystrokes::encode(question.keystrokes));
            if (insertQuestion.step() != SQLITE_DONE)
                return fail("storing a question");
            insertQuestion.reset();
        }
        // The type's figures, in the same transaction: they always count
        // exactly the stages stored.
        rows::TypeFigures figures;
        if (rows::readFigures(m_db, type, figures) != SQLITE_OK)
            return fail("reading the type's figures");
        figures.add(stage);
        if (rows::writeFigures(m_db, type, figures) != SQLITE_OK)
            return fail("storing the type's figures");
        if (keepMistakes(m_db, stage, stageId) != SQLITE_OK)
            return fail("keeping the mistakes");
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
    return summary(StageType{digitCount, questionFormat});
}

RecordsSummary HistoryDatabase::summary(const StageType &type)
{
    followTheFile();
    RecordsSummary records;
    if (!m_db)
        return records;
    auto failed = [&](const char *what) {
        readFailed(what);
        return RecordsSummary{};
    };
    const rows::ReadTransaction reading(m_db);
    if (!reading.begun())
        return failed("beginning");
    // Prepared, and given the type as ?1 to ?4.
    auto ofTheType = [&](Statement &statement) {
        if (!statement.prepared())
            return false;
        rows::bindType(statement, type);
        return true;
    };

    // The plot's every score, and nothing more: each column read from a
    // stage costs on a long history.
    const std::string scoresQuery = std::string("SELECT played_at, score_thousandths FROM stages WHERE ") + rows::typeIs
        + " ORDER BY played_at, id";
    Statement scores(m_db, scoresQuery.c_str());
    if (!ofTheType(scores))
        return failed("scores");
    int rc = SQLITE_OK;
    while ((rc = scores.step()) == SQLITE_ROW) {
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

    const std::string lastQuery
        = std::string("SELECT id FROM stages WHERE ") + rows::typeIs + " ORDER BY played_at DESC, id DESC LIMIT 1";
    Statement last(m_db, lastQuery.c_str());
    if (!ofTheType(last) || last.step() != SQLITE_ROW)
        return failed("last stage");
    records.lastStageId = last.integer(0);
    records.lastStage = readStage(m_db, records.lastStageId, rc);
    if (!records.lastStage)
        return failed("last stage's questions");

    rows::TypeFigures figures;
    if (rows::readFigures(m_db, type, figures) != SQLITE_OK)
        return failed("the type's figures");
    if (figures.stages != records.stagesPlayed || figures.bestThousandths != records.best->scoreThousandths) {
        // Figures that do not count the stages there are (a file from before
        // they were kept, stages another program wrote): counted again from
        // the questions, and kept when the file lets us write at once. In
        // this read's snapshot, so they count exactly its stages; a write
        // that cannot be had at once, or a snapshot another program has
        // since written past, leaves them to be counted another time.
        if (rows::countFigures(m_db, type, figures) != SQLITE_OK)
            return failed("counting the type's figures");
        rows::writeFigures(m_db, type, figures);
    }
    records.mistakes = figures.figures;
    records.positionTimes = figures.positionTimes;
    if (figures.questions > 0) {
        records.shareRight = static_cast<double>(figures.questionsRight) / static_cast<double>(figures.questions);
        records.averageQuestionMs = roundedQuotient(figures.currentMsTotal, figures.questions);
    }
    if (records.mistakes.thinkingCount > 0)
        records.averageThinkingMs = roundedQuotient(records.mistakes.thinkingMsTotal, records.mistakes.thinkingCount);
    return records;
}

std::vector<StageListEntry> HistoryDatabase::stageList(int digitCount, int questionFormat, int offset, int count)
{
    return stageList(StageType{digitCount, questionFormat}, offset, count);
}

std::vector<StageListEntry> HistoryDatabase::stageList(const StageType &type, int offset, int count)
{
    followTheFile();
    std::vector<StageListEntry> list;
    if (!m_db || count <= 0)
        return list;
    const rows::ReadTransaction reading(m_db);
    const std::string query = std::string("SELECT id, played_at, score_thousandths, right_count, used_hundredths, "
                                          "time_limit, entry_direction FROM stages WHERE ")
        + rows::typeIs + " ORDER BY played_at DESC, id DESC LIMIT ?5 OFFSET ?6";
    Statement page(m_db, query.c_str());
    if (!reading.begun() || !page.prepared()) {
        readFailed("the list of stages");
        return list;
    }
    rows::bindType(page, type);
    page.bind(5, std::int64_t{count});
    page.bind(6, std::int64_t{std::max(offset, 0)});
    int rc = SQLITE_OK;
    while ((rc = page.step()) == SQLITE_ROW)
        list.push_back({page.integer(0), page.integer(1), page.integer(2), static_cast<int>(page.integer(3)),
                        page.integer(4), static_cast<int>(page.integer(5)), static_cast<int>(page.integer(6))});
    if (rc != SQLITE_DONE) {
        readFailed("the list of stages");
        list.clear();
    }
    return list;
}

std::optional<StageHistory> HistoryDatabase::stage(std::int64_t id)
{
    followTheFile();
    if (!m_db)
        return std::nullopt;
    const rows::ReadTransaction reading(m_db);
    int rc = reading.begun() ? SQLITE_OK : sqlite3_errcode(m_db);
    std::optional<StageHistory> stored = rc == SQLITE_OK ? readStage(m_db, id, rc) : std::nullopt;
    if (rc != SQLITE_OK)
        readFailed("a stage");
    return stored;
}

std::vector<TypeRecord> HistoryDatabase::typeRecords()
{
    followTheFile();
    std::vector<TypeRecord> types;
    if (!m_db)
        return types;
    const rows::ReadTransaction reading(m_db);
    // The stages and best score of each type come from its figures while
    // they count every stage there is (each store keeps them so); otherwise
    // (a file from before they were kept, stages another program wrote) from
    // a pass over every stage.
    // Competition types first, practice types after them.
    Statement kept(m_db,
                   "SELECT practice, digit_count, multiplier_digits, question_format, stages, best_thousandths, "
                   "(SELECT count(*) FROM stages) - (SELECT total(stages) FROM type_figures) FROM type_figures "
                   "ORDER BY practice, digit_count, multiplier_digits, question_format");
    Statement counted(m_db,
                      "SELECT practice, digit_count, multiplier_digits, question_format, count(*), "
                      "max(score_thousandths) FROM stages GROUP BY practice, digit_count, multiplier_digits, "
                      "question_format ORDER BY practice, digit_count, multiplier_digits, question_format");
    const std::string lastTenQuery = std::string("SELECT played_at, score_thousandths FROM stages WHERE ")
        + rows::typeIs + " ORDER BY played_at DESC, id DESC LIMIT 10";
    Statement lastTen(m_db, lastTenQuery.c_str());
    if (!reading.begun() || !kept.prepared() || !counted.prepared() || !lastTen.prepared()) {
        readFailed("the table of types");
        return types;
    }
    // Both give a type's kind, digit counts, format, stages and best score first.
    auto typeFrom = [](const Statement &row) {
        TypeRecord type;
        type.practice = row.integer(0) != 0;
        type.digitCount = static_cast<int>(row.integer(1));
        type.multiplierDigits = static_cast<int>(row.integer(2));
        type.questionFormat = static_cast<int>(row.integer(3));
        type.stagesPlayed = static_cast<int>(row.integer(4));
        type.bestThousandths = row.integer(5);
        return type;
    };
    int rc = SQLITE_OK;
    bool whole = true;
    while ((rc = kept.step()) == SQLITE_ROW) {
        whole = whole && kept.integer(6) == 0;
        types.push_back(typeFrom(kept));
    }
    if (rc == SQLITE_DONE && (!whole || types.empty())) {
        types.clear();
        while ((rc = counted.step()) == SQLITE_ROW)
            types.push_back(typeFrom(counted));
    }
    for (TypeRecord &type : types) {
        if (rc != SQLITE_DONE)
            break;
        rows::bindType(lastTen, type.type());
        std::int64_t sum = 0;
        std::int64_t count = 0;
        while ((rc = lastTen.step()) == SQLITE_ROW) {
            if (count++ == 0)
                type.lastPlayedAt = lastTen.integer(0);
            sum += lastTen.integer(1);
        }
        lastTen.reset();
        type.lastTenAverageThousandths = roundedQuotient(sum, std::max<std::int64_t>(count, 1));
    }
    if (rc != SQLITE_DONE) {
        readFailed("the table of types");
        types.clear();
    }
    return types;
}

std::vector<Mistake> HistoryDatabase::mistakes(int multiplicandDigits, int multiplierDigits, int count)
{
    followTheFile();
    std::vector<Mistake> list;
    if (!m_db || count <= 0)
        return list;
    Statement rows(m_db,
                   "SELECT multiplicand, multiplier, last_wrong_at, rights_in_a_row FROM mistakes "
                   "WHERE length(multiplicand) = ?1 AND length(multiplier) = ?2 "
                   "ORDER BY last_wrong_at DESC, last_wrong_stage DESC LIMIT ?3");
    if (!rows.prepared()) {
        readFailed("the mistakes");
        return list;
    }
    rows.bind(1, std::int64_t{multiplicandDigits});
    rows.bind(2, std::int64_t{multiplierDigits});
    rows.bind(3, std::int64_t{count});
    int rc = SQLITE_OK;
    while ((rc = rows.step()) == SQLITE_ROW) {
        Mistake mistake{{rows.text(0), rows.text(1)}, {}, rows.integer(2), static_cast<int>(rows.integer(3))};
        // The table keeps the operands alone.
        mistake.product = stage::productOf(mistake.operands.multiplicand, mistake.operands.multiplier);
        list.push_back(std::move(mistake));
    }
    if (rc != SQLITE_DONE) {
        readFailed("the mistakes");
        list.clear();
    }
    return list;
}

std::vector<MistakeCount> HistoryDatabase::mistakeCounts()
{
    followTheFile();
    std::vector<MistakeCount> counts;
    if (!m_db)
        return counts;
    Statement rows(m_db,
                   "SELECT multiplicand_digits, multiplier_digits, waiting FROM mistake_sizes "
                   "WHERE waiting > 0 ORDER BY multiplicand_digits, multiplier_digits");
    if (!rows.prepared()) {
        readFailed("the mistakes");
        return counts;
    }
    int rc = SQLITE_OK;
    while ((rc = rows.step()) == SQLITE_ROW)
        counts.push_back({static_cast<int>(rows.integer(0)), static_cast<int>(rows.integer(1)), rows.integer(2)});
    if (rc != SQLITE_DONE) {
        readFailed("the mistakes");
        counts.clear();
    }
    return counts;
}

std::optional<int> HistoryDatabase::ladderStep()
{
    followTheFile();
    if (!m_db)
        return std::nullopt;
    Statement newest(m_db,
                     "SELECT ladder_next FROM stages WHERE ladder_next IS NOT NULL "
                     "ORDER BY played_at DESC, id DESC LIMIT 1");
    if (!newest.prepared()) {
        readFailed("the ladder");
        return std::nullopt;
    }
    const int rc = newest.step();
    if (rc == SQLITE_ROW)
        return static_cast<int>(newest.integer(0));
    if (rc != SQLITE_DONE)
        readFailed("the ladder");
    return std::nullopt;
}

void HistoryDatabase::readFailed(const char *what) const
{
    report(std::string("kalvoret: could not read the training history (") + what + ": " + sqlite3_errmsg(m_db) + ")");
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
    if (execute(m_db,
                "BEGIN IMMEDIATE; DELETE FROM questions; DELETE FROM stages; DELETE FROM type_figures; "
                "DELETE FROM mistakes; DELETE FROM mistake_sizes; COMMIT")
        == SQLITE_OK) {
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
