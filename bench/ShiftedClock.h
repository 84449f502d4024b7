#pragma once

#include "platform/MonotonicClock.h"

// The steady clock, moved forward on demand: the stage clocks run on real
// time, but a bench need not wait through the countdown or minutes of a
// stage to get past them.
class ShiftedClock final : public platform::MonotonicClock
{
public:
    double seconds() const override { return m_steady.seconds() + m_shift; }
    void shift(double seconds) { m_shift += seconds; }

private:
    platform::SteadyClock m_steady;
    double m_shift = 0.0;
};
