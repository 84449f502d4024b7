#pragma once

#include "records/History.h"

#include <QTest>

#include <filesystem>
#include <sqlite3.h>
#include <string>

// Stages and raw files for the history's tests.

// A stage of ten questions whose answers `kinds` tells, one letter each:
// r right, u unanswered, e emptied ("00" typed), s one digit short,
// d one digit wrong at the tens. Question i becomes current at i * 1000 and
// its first digit comes 300 + i ms later.
inline records::StageHistory stageWith(int digitCount, int questionFormat, std::int64_t playedAt, std::int64_t score,
                                       const std::string &kinds)
{
    records::StageHistory stage;
    stage.playedAt = playedAt;
    stage.digitCount = digitCount;
    stage.questionFormat = questionFormat;
    stage.entryDirection = static_cast<int>(playedAt % 2);
    stage.timeLimit = 60 * digitCount;
    stage.usedHundredths = 1000 + playedAt % 997;
    stage.scoreThousandths = score;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        records::QuestionHistory q;
        q.multiplicand = std::to_string(101 + i);
        q.multiplier = std::to_string(230 + playedAt % 50);
        q.product = std::to_string((101 + i) * (230 + playedAt % 50));
        const char kind = kinds[i];
        q.right = kind == 'r';
        q.answer = kind == 'r' ? q.product : kind == 's' ? q.product.substr(1) : "";
        if (kind == 'd') {
            q.answer = q.product;
            char &tens = q.answer[q.answer.size() - 2];
            tens = tens == '9' ? '0' : static_cast<char>(tens + 1);
        }
        const auto at = static_cast<std::int64_t>(i) * 1000;
        q.firstCurrentMs = at;
        if (kind != 'u')
            q.firstDigitMs = at + 300 + static_cast<std::int64_t>(i);
        q.currentMs = 900;
        stage.rightCount += q.right ? 1 : 0;
        stage.questions.push_back(q);
    }
    return stage;
}

// Writes `stage` into `db` with SQL of the test's own, as another program
// (or an older version of this one, without first_current_ms) would.
inline void insertRaw(sqlite3 *db, const records::StageHistory &stage, bool withFirstCurrent)
{
    std::int64_t right = 0;
    std::int64_t current = 0;
    for (const records::QuestionHistory &q : stage.questions) {
        right += q.right ? 1 : 0;
        current += q.currentMs;
    }
    const std::string insertStage
        = "INSERT INTO stages (played_at, digit_count, question_format, entry_direction, time_limit, "
          "used_hundredths, right_count, score_thousandths, question_count, questions_right, current_ms_total) "
          "VALUES ("
        + std::to_string(stage.playedAt) + "," + std::to_string(stage.digitCount) + ","
        + std::to_string(stage.questionFormat) + "," + std::to_string(stage.entryDirection) + ","
        + std::to_string(stage.timeLimit) + "," + std::to_string(stage.usedHundredths) + ","
        + std::to_string(stage.rightCount) + "," + std::to_string(stage.scoreThousandths) + ","
        + std::to_string(stage.questions.size()) + "," + std::to_string(right) + "," + std::to_string(current) + ")";
    QCOMPARE(sqlite3_exec(db, insertStage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string id = std::to_string(sqlite3_last_insert_rowid(db));
    auto orNull
        = [](const std::optional<std::int64_t> &value) { return value ? std::to_string(*value) : std::string("NULL"); };
    int position = 0;
    for (const records::QuestionHistory &q : stage.questions) {
        const std::string insertQuestion = std::string("INSERT INTO questions (stage_id, position, multiplicand, "
                                                       "multiplier, product, answer, right, first_digit_ms, current_ms")
            + (withFirstCurrent ? ", first_current_ms" : "") + ") VALUES (" + id + "," + std::to_string(++position)
            + ",'" + q.multiplicand + "','" + q.multiplier + "','" + q.product + "','" + q.answer + "',"
            + (q.right ? "1" : "0") + "," + orNull(q.firstDigitMs) + "," + std::to_string(q.currentMs)
            + (withFirstCurrent ? "," + orNull(q.firstCurrentMs) : "") + ")";
        QCOMPARE(sqlite3_exec(db, insertQuestion.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
}
