#include "records/History.h"
#include "records/SqliteStatement.h"

#include <utility>

// The history's store and summary queries and its clearing.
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
