#pragma once

#include "stage/StageRecord.h"

#include <cmath>

// Steps for fixedDraws: each spreads the draws evenly over [0, 1).
inline constexpr double goldenStep = 0.6180339887;
inline constexpr double goldenStepSquared = 0.3819660113;

// Draws that walk through [0, 1) by `step` the same way in every run.
inline stage::RandomDraws fixedDraws(double step = goldenStepSquared)
{
    return [step, i = 0]() mutable { return std::fmod(step * ++i, 1.0); };
}
