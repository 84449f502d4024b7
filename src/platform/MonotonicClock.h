#pragma once

#include <chrono>

// The time reading the stage clocks run on: seconds that only ever move
// forward at the rate of real time, whatever happens to the wall clock
// (midnight, a change of the system time). The origin is arbitrary; only
// differences of two readings mean anything. Tests hand the stage a fake.
namespace platform {

class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    virtual double seconds() const = 0;
};

// The machine's steady clock, counted from when this object was made.
class SteadyClock final : public MonotonicClock
{
public:
    SteadyClock();
    double seconds() const override;

private:
    std::chrono::steady_clock::time_point m_origin;
};

}  // namespace platform
