#include "platform/MonotonicClock.h"

namespace platform {

SteadyClock::SteadyClock() : m_origin(std::chrono::steady_clock::now()) {}

double SteadyClock::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
}

}  // namespace platform
