#pragma once

// The numbers of leaving a stage: how long a confirmation may wait before it
// answers itself, and the time used that the stage record keeps.
namespace stage {

// The ticks (of a second each) after which a confirmation answers No by
// itself: the time left, rounded to whole seconds (halves to the even
// neighbour), at most 5. 0 or less when no whole second is left: then the
// box waits for the user. A stage without a limit (0) always waits 5.
int autoPressTicks(int stageTimeLimit, double elapsedSeconds);

// The time used as the stage record keeps it: the elapsed seconds rounded
// half-even to two decimals, never more than the limit (when there is one).
double usedTime(double elapsedSeconds, int stageTimeLimit);

}  // namespace stage
