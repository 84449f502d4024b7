#include "stage/StageClocks.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// The last two characters of "0" followed by the number: 5 -> "05", 60 -> "60".
std::string twoDigits(long long value)
{
    const std::string text = "0" + std::to_string(value);
    return text.substr(text.size() - 2);
}

}  // namespace

std::string clockText(double seconds)
{
    if (seconds < 0)
        return "00:00";
    const auto whole = static_cast<long long>(platform::numbers::roundHalfEven(seconds));
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}

std::string initialClockText(int stageTimeLimit)
{
    const int seconds = stageTimeLimit % 60;
    return twoDigits((stageTimeLimit - seconds) / 60) + ":" + twoDigits(seconds);
}

double elapsedSeconds(double start, double now)
{
    return platform::numbers::roundHalfEven(now - start, 2);
}

CountdownText countdownText(int concentrationSeconds, double elapsed)
{
    const double remaining = platform::numbers::roundHalfEven(concentrationSeconds - elapsed, 2);
    if (remaining > 0)
        return {twoDigits(static_cast<long long>(platform::numbers::roundHalfEven(remaining))), false};
    return {"00", true};
}

int nextLookMilliseconds(double elapsed, int end)
{
    constexpr double tick = 0.010;
    const double fraction = elapsed - std::floor(elapsed);
    const double toChange = fraction < 0.485 ? 0.485 - fraction : fraction < 0.515 ? 0.0 : 1.485 - fraction;
    const double toEnd = end - 0.005 - elapsed - tick;
    return int(std::max(1000 * tick, std::round(1000 * std::min(toChange, toEnd))));
}

StageClocks::StageClocks(int concentrationSeconds, int stageTimeLimit, bool timerEnabled)
    : m_concentrationSeconds(concentrationSeconds), m_stageTimeLimit(stageTimeLimit), m_timerEnabled(timerEnabled),
      m_showRemainingTime(hasLimit())
{}

int StageClocks::clockEnd() const
{
    // A day: nextLookMilliseconds never looks further ahead than 1.5 s.
    return hasLimit() ? m_stageTimeLimit : 24 * 60 * 60;
}

std::optional<std::string> StageClocks::initialClockDisplay() const
{
    if (!m_timerEnabled)
        return std::nullopt;
    return initialClockText(m_stageTimeLimit);
}

std::string StageClocks::startConcentration(double now)
{
    m_phase = Phase::Countdown;
    m_clockStart = now;
    m_countdownText = twoDigits(m_concentrationSeconds);
    return m_countdownText;
}

StageClocks::CountdownTick StageClocks::countdownTick(double now)
{
    if (m_phase != Phase::Countdown)
        return {m_countdownText, false, false};
    const CountdownText next = countdownText(m_concentrationSeconds, now - m_clockStart);
    CountdownTick tick{next.text, next.text != m_countdownText, next.ended};
    m_countdownText = next.text;
    if (next.ended) {
        m_phase = Phase::Running;
        m_clockStart = now;
    }
    return tick;
}

StageClocks::StageTick StageClocks::stageTick(double now)
{
    if (m_phase != Phase::Running)
        return {m_elapsedSeconds, std::nullopt, false};
    m_elapsedSeconds = stage::elapsedSeconds(m_clockStart, now);

    StageTick tick{m_elapsedSeconds, std::nullopt, false};
    std::string text;
    if (hasLimit() && m_elapsedSeconds >= m_stageTimeLimit) {
        text = clockText(m_stageTimeLimit);
        m_phase = Phase::TimeUp;
        tick.reachedLimit = true;
    } else {
        text = clockText(m_elapsedSeconds);
    }
    // The elapsed-time text decides when to redraw, in either display, so
    // both change together once a second.
    if (text != m_lastClockText && m_timerEnabled) {
        tick.redraw = m_showRemainingTime ? clockText(m_stageTimeLimit - m_elapsedSeconds) : text;
        m_lastClockText = text;
    }
    return tick;
}

}  // namespace stage
