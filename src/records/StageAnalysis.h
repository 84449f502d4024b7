#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace records {

struct QuestionHistory;

// What became of one question, as the records tell a trainee.
enum class AnswerKind {
    Right,
    Unanswered,  // no digit was ever typed
    Emptied,  // digits were typed, none is left once cleaned ("00", or erased)
    WrongLength,  // an answer with more or fewer digits than the product
    WrongDigits,  // as many digits as the product, some of them wrong
};
AnswerKind answerKind(const QuestionHistory &question);

// Product positions are counted from the units: position 1 is the units
// digit. A product of two 10-digit numbers has 20 digits, and the answer grid
// takes as many.
inline constexpr int maxPositions = 20;

// The positions (1 = units, ascending) that the answer's marks
// (stage::markedAnswer) show wrong or missing: where `answer` differs from
// `product`, the two aligned on their units digits, a position where only one
// of them has a digit counting as wrong. Positions past maxPositions are left
// out. Empty for an empty answer.
std::vector<int> wrongPositions(std::string_view product, std::string_view answer);

// The time from the question first becoming current to its first digit,
// never below 0; nullopt unless both are known.
std::optional<std::int64_t> thinkingMs(const QuestionHistory &question);

// The wrong answers of many stages, and the thinking time of every question.
struct MistakeFigures
{
    std::int64_t unanswered = 0;  // Unanswered
    std::int64_t wrongLength = 0;  // WrongLength and Emptied
    std::int64_t wrongDigits = 0;  // WrongDigits
    // How many wrong answers (WrongLength and WrongDigits) have position p
    // wrong, at [p - 1].
    std::array<std::int64_t, maxPositions> byPosition{};
    std::int64_t thinkingMsTotal = 0;
    std::int64_t thinkingCount = 0;

    std::int64_t wrongQuestions() const { return unanswered + wrongLength + wrongDigits; }
    // Counts `question` in.
    void add(const QuestionHistory &question);

    bool operator==(const MistakeFigures &) const = default;
};

}  // namespace records
