#pragma once

#include "records/History.h"

#include <cstdint>
#include <string>

// Stages for the history benches: the `number`th 7 x 7 stacked stage as a
// trainee plays it, 90 seconds after the one before: ten questions, some
// wrong, timed, and a score that varies from stage to stage.
inline records::StageHistory sampleStage(std::int64_t number)
{
    records::StageHistory played;
    played.playedAt = 1700000000 + number * 90;
    played.digitCount = 7;
    played.questionFormat = 1;
    played.timeLimit = 300;
    played.usedHundredths = 20000 + number % 5000;
    played.rightCount = static_cast<int>(number % 11);
    played.scoreThousandths = 10000 + (number * 7919) % 90000;
    for (int i = 0; i < 10; ++i) {
        records::QuestionHistory question;
        question.multiplicand = std::to_string(1000000 + (number * 31 + i) % 9000000);
        question.multiplier = std::to_string(1000000 + (number * 17 + i * 3) % 9000000);
        question.product = "12345678901234";
        question.right = i < played.rightCount;
        question.answer = question.right ? question.product : "12345678907234";
        question.firstDigitMs = 1000 + i * 2000;
        question.currentMs = 1900 + i * 13;
        played.questions.push_back(question);
    }
    return played;
}
