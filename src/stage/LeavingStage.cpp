#include "stage/LeavingStage.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace stage {

int autoPressTicks(int stageTimeLimit, double elapsedSeconds)
{
    if (stageTimeLimit <= 0)
        return 5;
    const double left = platform::numbers::roundHalfEven(stageTimeLimit - elapsedSeconds);
    return left >= 5 ? 5 : static_cast<int>(left);
}

double usedTime(double elapsedSeconds, int stageTimeLimit)
{
    const double used = platform::numbers::roundHalfEven(elapsedSeconds, 2);
    return stageTimeLimit > 0 ? std::min(used, double(stageTimeLimit)) : used;
}

}  // namespace stage
