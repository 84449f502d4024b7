#pragma once

#include "platform/MonotonicClock.h"

// A monotonic clock that moves only when the test says so, in whole
// milliseconds so a long run of 10 ms steps carries no rounding drift.
class FakeMonotonicClock final : public platform::MonotonicClock
{
public:
    explicit FakeMonotonicClock(long long startMilliseconds = 0) : m_milliseconds(startMilliseconds) {}

    double seconds() const override { return double(m_milliseconds) / 1000.0; }
    void advance(long long milliseconds) { m_milliseconds += milliseconds; }
    long long milliseconds() const { return m_milliseconds; }

private:
    long long m_milliseconds;
};
