#include "practice/Ladder.h"

#include <algorithm>

namespace practice {

int onTheLadder(int step)
{
    return std::clamp(step, firstLadderStep, lastLadderStep);
}

LadderStep ladderStep(int step)
{
    // Steps 1, 2 are 2 x 1, 2 x 2; 3, 4 are 3 x 2, 3 x 3; and so on.
    const int s = onTheLadder(step);
    const int multiplicand = (s + 1) / 2 + 1;
    return {multiplicand, s % 2 == 1 ? multiplicand - 1 : multiplicand};
}

std::string ladderStepText(int step)
{
    const LadderStep sizes = ladderStep(step);
    return std::to_string(sizes.multiplicandDigits) + " x " + std::to_string(sizes.multiplierDigits);
}

std::int64_t ladderTargetMs(int step)
{
    const LadderStep sizes = ladderStep(step);
    return std::int64_t{sizes.multiplicandDigits} * sizes.multiplierDigits * msPerDigitPair;
}

int stepAfter(int step, int rightCount, std::int64_t usedHundredths)
{
    const int s = onTheLadder(step);
    // The time used against the target of all ten, in whole milliseconds, so
    // no rounding of an average decides a step.
    const bool inTime = usedHundredths * 10 <= ladderTargetMs(s) * ladderQuestions;
    if (rightCount >= ladderQuestions && inTime)
        return onTheLadder(s + 1);
    if (rightCount < 7)
        return onTheLadder(s - 1);
    return s;
}

}  // namespace practice
