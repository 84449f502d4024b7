#include "records/HistoryRows.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace records::rows {

using sql::Statement;

StageHistory stageFrom(const Statement &row, int first)
{
    StageHistory stage;
    stage.playedAt = row.integer(first);
    stage.digitCount = static_cast<int>(row.integer(first + 1));
    stage.questionFormat = static_cast<int>(row.integer(first + 2));
    stage.entryDirection = static_cast<int>(row.integer(first + 3));
    stage.timeLimit = static_cast<int>(row.integer(first + 4));
    stage.usedHundredths = row.integer(first + 5);
    stage.rightCount = static_cast<int>(row.integer(first + 6));
    stage.scoreThousandths = row.integer(first + 7);
    return stage;
}

void readQuestion(const Statement &row, int first, QuestionHistory &question)
{
    auto optional = [&](int column) {
        return row.isNull(column) ? std::nullopt : std::optional<std::int64_t>(row.integer(column));
    };
    question.multiplicand.assign(row.view(first));
    question.multiplier.assign(row.view(first + 1));
    question.product.assign(row.view(first + 2));
    question.answer.assign(row.view(first + 3));
    question.right = row.integer(first + 4) != 0;
    question.firstDigitMs = optional(first + 5);
    question.currentMs = row.integer(first + 6);
    question.firstCurrentMs = optional(first + 7);
}

QuestionHistory questionFrom(const Statement &row, int first)
{
    QuestionHistory question;
    readQuestion(row, first, question);
    return question;
}

namespace {

// wrong_positions: the count of each position from the units, comma
// separated ("0,3,1,..."), all maxPositions of them.
std::string positionsText(const MistakeFigures &figures)
{
    std::string text;
    for (const std::int64_t count : figures.byPosition) {
        if (!text.empty())
            text += ',';
        text += std::to_string(count);
    }
    return text;
}

// Counts past maxPositions, or that are not numbers, are left out: another
// program's row costs a wrong figure at worst, never the records.
void positionsFrom(std::string_view text, MistakeFigures &figures)
{
    std::size_t position = 0;
    const char *at = text.data();
    const char *end = text.data() + text.size();
    while (at < end && position < figures.byPosition.size()) {
        std::int64_t count = 0;
        const auto parsed = std::from_chars(at, end, count);
        if (parsed.ec == std::errc())
            figures.byPosition[position] = count;
        ++position;
        at = std::find(parsed.ptr, end, ',');
        if (at < end)
            ++at;
    }
}

}  // namespace

int readFigures(sqlite3 *db, int digitCount, int questionFormat, TypeFigures &type)
{
    Statement row(db,
                  "SELECT stages, best_thousandths, questions, questions_right, current_ms_total, unanswered, "
                  "wrong_length, wrong_digits, thinking_ms_total, thinking_count, wrong_positions FROM type_figures "
                  "WHERE digit_count = ?1 AND question_format = ?2");
    if (!row.prepared())
        return row.prepareCode();
    row.bind(1, std::int64_t{digitCount});
    row.bind(2, std::int64_t{questionFormat});
    type = {};
    const int rc = row.step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    type.stages = row.integer(0);
    type.bestThousandths = row.integer(1);
    type.questions = row.integer(2);
    type.questionsRight = row.integer(3);
    type.currentMsTotal = row.integer(4);
    MistakeFigures &figures = type.figures;
    figures.unanswered = row.integer(5);
    figures.wrongLength = row.integer(6);
    figures.wrongDigits = row.integer(7);
    figures.thinkingMsTotal = row.integer(8);
    figures.thinkingCount = row.integer(9);
    positionsFrom(row.text(10), figures);
    return SQLITE_OK;
}

int writeFigures(sqlite3 *db, int digitCount, int questionFormat, const TypeFigures &type)
{
    Statement row(db,
                  "INSERT OR REPLACE INTO type_figures (digit_count, question_format, stages, best_thousandths, "
                  "questions, questions_right, current_ms_total, unanswered, wrong_length, wrong_digits, "
                  "thinking_ms_total, thinking_count, wrong_positions) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    if (!row.prepared())
        return row.prepareCode();
    const MistakeFigures &figures = type.figures;
    row.bind(1, std::int64_t{digitCount});
    row.bind(2, std::int64_t{questionFormat});
    row.bind(3, type.stages);
    row.bind(4, type.bestThousandths);
    row.bind(5, type.questions);
    row.bind(6, type.questionsRight);
    row.bind(7, type.currentMsTotal);
    row.bind(8, figures.unanswered);
    row.bind(9, figures.wrongLength);
    row.bind(10, figures.wrongDigits);
    row.bind(11, figures.thinkingMsTotal);
    row.bind(12, figures.thinkingCount);
    row.bind(13, positionsText(figures));
    const int rc = row.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void TypeFigures::add(const StageHistory &stage)
{
    bestThousandths = stages == 0 ? stage.scoreThousandths : std::max(bestThousandths, stage.scoreThousandths);
    ++stages;
    for (const QuestionHistory &question : stage.questions) {
        ++questions;
        questionsRight += question.right ? 1 : 0;
        currentMsTotal += question.currentMs;
        figures.add(question);
    }
}

int countFigures(sqlite3 *db, int digitCount, int questionFormat, TypeFigures &type)
{
    type = {};
    Statement stages(db,
                     "SELECT count(*), coalesce(max(score_thousandths), 0), coalesce(sum(question_count), 0), "
                     "coalesce(sum(questions_right), 0), coalesce(sum(current_ms_total), 0) FROM stages "
                     "WHERE digit_count = ?1 AND question_format = ?2");
    const std::string query = std::string("SELECT ") + questionColumns
        + " FROM stages s JOIN questions q ON q.stage_id = s.id WHERE s.digit_count = ?1 AND s.question_format = ?2";
    Statement rows(db, query.c_str());
    if (!stages.prepared())
        return stages.prepareCode();
    if (!rows.prepared())
        return rows.prepareCode();
    stages.bind(1, std::int64_t{digitCount});
    stages.bind(2, std::int64_t{questionFormat});
    int rc = stages.step();
    if (rc != SQLITE_ROW)
        return rc;
    type.stages = stages.integer(0);
    type.bestThousandths = stages.integer(1);
    type.questions = stages.integer(2);
    type.questionsRight = stages.integer(3);
    type.currentMsTotal = stages.integer(4);
    rows.bind(1, std::int64_t{digitCount});
    rows.bind(2, std::int64_t{questionFormat});
    QuestionHistory question;
    while ((rc = rows.step()) == SQLITE_ROW) {
        readQuestion(rows, 0, question);
        type.figures.add(question);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace records::rows
