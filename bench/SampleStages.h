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

// The same stage with the keystrokes a trainee makes: each question becomes
// current, then its product's digits are typed from the last answer cell
// leftwards, about 1.3 s apart, with one digit in ten erased and typed
// again.
inline records::StageHistory sampleStageWithKeystrokes(std::int64_t number)
{
    records::StageHistory played = sampleStage(number);
    const int cells = played.answerCells();
    std::int64_t ms = 0;
    for (records::QuestionHistory &question : played.questions) {
        question.keystrokes.push_back({'>', 0, ms});
        const std::string typed = question.answer.empty() ? question.product : question.answer;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const int cell = cells - static_cast<int>(i);
            const char digit = typed[typed.size() - 1 - i];
            ms += 1100 + (number * 13 + static_cast<std::int64_t>(i) * 97) % 400;
            question.keystrokes.push_back({digit, cell, ms});
            if ((number + static_cast<std::int64_t>(i)) % 10 == 0) {
                ms += 600;
                question.keystrokes.push_back({'x', cell, ms});
                ms += 500;
                question.keystrokes.push_back({digit, cell, ms});
            }
        }
    }
    return played;
}
