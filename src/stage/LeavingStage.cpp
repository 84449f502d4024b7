#include "stage/LeavingStage.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace stage {

int autoPressTicks(int stageTimeLimit, double elapsedSeconds)
{
    const double left = platform::numbers::roundHalfEven(stageTimeLimit - elapsedSeconds);
    return left >= 5 ? 5 : static_cast<int>(left);
}

double usedTime(double elapsedSeconds, int stageTimeLimit)
{
    return std::min(platform::numbers::roundHalfEven(elapsedSeconds, 2), double(stageTimeLimit));
}

}  // namespace stage
