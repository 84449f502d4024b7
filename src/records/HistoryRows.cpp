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

int readFigures(sqlite3 *db, int digitCount, int questionFormat, std::int64_t &stages, MistakeFigures &figures)
{
    Statement row(db,
                  "SELECT stages, unanswered, wrong_length, wrong_digits, thinking_ms_total, thinking_count, "
                  "wrong_positions FROM type_figures WHERE digit_count = ?1 AND question_format = ?2");
    if (!row.prepared())
        return row.prepareCode();
    row.bind(1, std::int64_t{digitCount});
    row.bind(2, std::int64_t{questionFormat});
    stages = 0;
    figures = {};
    const int rc = row.step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    stages = row.integer(0);
    figures.unanswered = row.integer(1);
    figures.wrongLength = row.integer(2);
    figures.wrongDigits = row.integer(3);
    figures.thinkingMsTotal = row.integer(4);
    figures.thinkingCount = row.integer(5);
    positionsFrom(row.text(6), figures);
    return SQLITE_OK;
}

int writeFigures(sqlite3 *db, int digitCount, int questionFormat, std::int64_t stages, const MistakeFigures &figures)
{
    Statement row(db,
                  "INSERT OR REPLACE INTO type_figures (digit_count, question_format, stages, unanswered, "
                  "wrong_length, wrong_digits, thinking_ms_total, thinking_count, wrong_positions) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (!row.prepared())
        return row.prepareCode();
    row.bind(1, std::int64_t{digitCount});
    row.bind(2, std::int64_t{questionFormat});
    row.bind(3, stages);
    row.bind(4, figures.unanswered);
    row.bind(5, figures.wrongLength);
    row.bind(6, figures.wrongDigits);
    row.bind(7, figures.thinkingMsTotal);
    row.bind(8, figures.thinkingCount);
    row.bind(9, positionsText(figures));
    const int rc = row.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int countFigures(sqlite3 *db, int digitCount, int questionFormat, MistakeFigures &figures)
{
    const std::string query = std::string("SELECT ") + questionColumns
        + " FROM stages s JOIN questions q ON q.stage_id = s.id WHERE s.digit_count = ?1 AND s.question_format = ?2";
    Statement rows(db, query.c_str());
    if (!rows.prepared())
        return rows.prepareCode();
    rows.bind(1, std::int64_t{digitCount});
    rows.bind(2, std::int64_t{questionFormat});
    figures = {};
    int rc = SQLITE_OK;
    QuestionHistory question;
    while ((rc = rows.step()) == SQLITE_ROW) {
        readQuestion(rows, 0, question);
        figures.add(question);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace records::rows
