#include "records/HistoryRows.h"

#include "records/KeystrokeCodec.h"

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
    stage.practice = row.integer(first + 8) != 0;
    stage.multiplierDigits = static_cast<int>(row.integer(first + 9));
    if (!row.isNull(first + 10))
        stage.source = practiceSourceNamed(row.view(first + 10));
    if (!row.isNull(first + 11))
        stage.ladderStep = static_cast<int>(row.integer(first + 11));
    if (!row.isNull(first + 12))
        stage.ladderNext = static_cast<int>(row.integer(first + 12));
    return stage;
}

void bindType(sql::Statement &statement, const StageType &type)
{
    statement.bind(1, std::int64_t{type.practice ? 1 : 0});
    statement.bind(2, std::int64_t{type.digitCount});
    statement.bind(3, std::int64_t{type.practice ? type.multiplierDigits : 0});
    statement.bind(4, std::int64_t{type.questionFormat});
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
    // Damaged keystrokes cost their own figures only, never the question.
    keystrokes::decodeInto(row.blob(first + 8), question.keystrokes);
}

QuestionHistory questionFrom(const Statement &row, int first)
{
    QuestionHistory question;
    readQuestion(row, first, question);
    return question;
}

namespace {

using Positions = std::array<std::int64_t, maxPositions>;

// wrong_positions, position_ms and position_answers: a figure for each
// position from the units, comma separated ("0,3,1,..."), all maxPositions
// of them.
std::string positionsText(const Positions &positions)
{
    std::string text;
    for (const std::int64_t count : positions) {
        if (!text.empty())
            text += ',';
        text += std::to_string(count);
    }
    return text;
}

// Figures past maxPositions, or that are not numbers, are left out: another
// program's row costs a wrong figure at worst, never the records. An empty
// text (a row from before the figure was kept) leaves zeros.
void positionsFrom(std::string_view text, Positions &positions)
{
    std::size_t position = 0;
    const char *at = text.data();
    const char *end = text.data() + text.size();
    while (at < end && position < positions.size()) {
        std::int64_t count = 0;
        const auto parsed = std::from_chars(at, end, count);
        if (parsed.ec == std::errc())
            positions[position] = count;
        ++position;
        at = std::find(parsed.ptr, end, ',');
        if (at < end)
            ++at;
    }
}

}  // namespace

int readFigures(sqlite3 *db, const StageType &stageType, TypeFigures &type)
{
    const std::string query = std::string("SELECT stages, best_thousandths, questions, questions_right, "
                                          "current_ms_total, unanswered, wrong_length, wrong_digits, "
                                          "thinking_ms_total, thinking_count, wrong_positions, position_ms, "
                                          "position_answers FROM type_figures WHERE ")
        + typeIs;
    Statement row(db, query.c_str());
    if (!row.prepared())
        return row.prepareCode();
    bindType(row, stageType);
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
    positionsFrom(row.text(10), figures.byPosition);
    positionsFrom(row.text(11), type.positionTimes.ms);
    positionsFrom(row.text(12), type.positionTimes.answers);
    return SQLITE_OK;
}

int writeFigures(sqlite3 *db, const StageType &stageType, const TypeFigures &type)
{
    Statement row(db,
                  "INSERT OR REPLACE INTO type_figures (practice, digit_count, multiplier_digits, question_format, "
                  "stages, best_thousandths, questions, questions_right, current_ms_total, unanswered, wrong_length, "
                  "wrong_digits, thinking_ms_total, thinking_count, wrong_positions, position_ms, position_answers) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    if (!row.prepared())
        return row.prepareCode();
    const MistakeFigures &figures = type.figures;
    bindType(row, stageType);
    row.bind(5, type.stages);
    row.bind(6, type.bestThousandths);
    row.bind(7, type.questions);
    row.bind(8, type.questionsRight);
    row.bind(9, type.currentMsTotal);
    row.bind(10, figures.unanswered);
    row.bind(11, figures.wrongLength);
    row.bind(12, figures.wrongDigits);
    row.bind(13, figures.thinkingMsTotal);
    row.bind(14, figures.thinkingCount);
    row.bind(15, positionsText(figures.byPosition));
    row.bind(16, positionsText(type.positionTimes.ms));
    row.bind(17, positionsText(type.positionTimes.answers));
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
        positionTimes.add(question, stage.entryDirection, stage.answerCells());
    }
}

int countFigures(sqlite3 *db, const StageType &stageType, TypeFigures &type)
{
    type = {};
    const std::string stagesQuery
        = std::string("SELECT count(*), coalesce(max(score_thousandths), 0), coalesce(sum(question_count), 0), "
                      "coalesce(sum(questions_right), 0), coalesce(sum(current_ms_total), 0) FROM stages WHERE ")
        + typeIs;
    Statement stages(db, stagesQuery.c_str());
    // Each question with what places its keystrokes: the stage's entry
    // direction and answer cells.
    const std::string query = std::string("SELECT ") + questionColumns
        + ", s.entry_direction, s.digit_count + CASE WHEN s.multiplier_digits > 0 THEN s.multiplier_digits "
          "ELSE s.digit_count END FROM stages s JOIN questions q ON q.stage_id = s.id WHERE s.practice = ?1 "
          "AND s.digit_count = ?2 AND s.multiplier_digits = ?3 AND s.question_format = ?4";
    Statement rows(db, query.c_str());
    if (!stages.prepared())
        return stages.prepareCode();
    if (!rows.prepared())
        return rows.prepareCode();
    bindType(stages, stageType);
    int rc = stages.step();
    if (rc != SQLITE_ROW)
        return rc;
    type.stages = stages.integer(0);
    type.bestThousandths = stages.integer(1);
    type.questions = stages.integer(2);
    type.questionsRight = stages.integer(3);
    type.currentMsTotal = stages.integer(4);
    bindType(rows, stageType);
    QuestionHistory question;
    while ((rc = rows.step()) == SQLITE_ROW) {
        readQuestion(rows, 0, question);
        type.figures.add(question);
        type.positionTimes.add(question, static_cast<int>(rows.integer(9)), static_cast<int>(rows.integer(10)));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace records::rows
