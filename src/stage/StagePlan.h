#pragma once

#include "stage/StageChoices.h"

#include <string>
#include <vector>

// What a stage is made of: the size of each operand, how many questions, the
// time limit, and whether it is a practice stage. A competition stage is ten
// N x N products under the limit of its digit count; a practice stage may
// have operands of different sizes (8 x 4, 2 x 1), 5, 10 or 20 questions, no
// limit at all, and questions chosen for it (the trainee's mistakes) instead
// of drawn.
namespace stage {

// Two operands as decimal digits, multiplicand first.
struct Operands
{
    std::string multiplicand;
    std::string multiplier;
    bool operator==(const Operands &) const = default;
};

struct StagePlan
{
    static constexpr int maxDigits = 10;
    static constexpr int maxQuestions = 20;

    int multiplicandDigits = 8;  // 1..10
    int multiplierDigits = 8;  // 1..10
    int questionCount = 10;  // 1..20
    int timeLimit = 900;  // seconds; 0: no limit
    bool practice = false;
    // The questions to ask, in order; empty: drawn at random. Each must have
    // the plan's operand sizes.
    std::vector<Operands> givenQuestions;

    bool hasLimit() const { return timeLimit > 0; }
    // The most digits a product can have: the answer grid's cells.
    int answerCells() const { return multiplicandDigits + multiplierDigits; }
    bool operator==(const StagePlan &) const = default;
};

// The competition stage of `choices`: ten N x N products under the limit of
// N digits.
StagePlan competitionPlan(const Choices &choices);

}  // namespace stage
