#pragma once

#include <cstdint>
#include <string>

// The ladder: steps of operand sizes from 2 x 1 up to 10 x 10, each one digit
// more than the last on one operand (2 x 1, 2 x 2, 3 x 2, 3 x 3, 4 x 3, ...),
// climbed ten questions at a time. Each step has a target time per question:
// its digit pairs (multiplicand digits x multiplier digits) at 1.4 s each,
// the pace of the competition's 900 s for ten 8 x 8 products.
namespace practice {

struct LadderStep
{
    int multiplicandDigits = 2;
    int multiplierDigits = 1;
    bool operator==(const LadderStep &) const = default;
};

inline constexpr int firstLadderStep = 1;
inline constexpr int lastLadderStep = 18;
inline constexpr int ladderQuestions = 10;
inline constexpr std::int64_t msPerDigitPair = 1400;

// The sizes of step `step` (1 = 2 x 1 .. 18 = 10 x 10), clamped to the
// ladder.
LadderStep ladderStep(int step);
// A step number from 1 to 18 kept elsewhere (a damaged file, another
// program's history) brought onto the ladder.
int onTheLadder(int step);
// "3 x 2".
std::string ladderStepText(int step);
// The target time per question of a step, in milliseconds.
std::int64_t ladderTargetMs(int step);

// The step after a ladder stage of ten questions played at `step`: all ten
// right with an average time (`usedHundredths` over the ten) at or under the
// target moves one step up; fewer than seven right one step down, never below
// the first; anything else stays.
int stepAfter(int step, int rightCount, std::int64_t usedHundredths);

}  // namespace practice
