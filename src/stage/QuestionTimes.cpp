#include "stage/QuestionTimes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

QuestionTimes::QuestionTimes(int questionCount, int stageTimeLimit)
    : m_questions(std::size_t(std::max(questionCount, 0))),
      m_limitMs(stageTimeLimit > 0 ? std::int64_t(stageTimeLimit) * 1000 : std::numeric_limits<std::int64_t>::max())
{}

std::int64_t QuestionTimes::stageMs(double now) const
{
    if (m_phase == Phase::BeforeClock)
        return 0;
    const auto ms = std::int64_t(std::llround((now - m_start) * 1000.0));
    return std::clamp<std::int64_t>(ms, 0, m_limitMs);
}

void QuestionTimes::closeCurrentSpell(double now)
{
    if (m_current < 1 || m_current > questionCount())
        return;
    const std::int64_t end = stageMs(now);
    m_questions[std::size_t(m_current - 1)].currentMs += std::max<std::int64_t>(end - m_spellStartMs, 0);
    m_spellStartMs = end;
}

void QuestionTimes::start(double now)
{
    if (m_phase != Phase::BeforeClock)
        return;
    m_phase = Phase::Running;
    m_start = now;
    m_spellStartMs = 0;
}

void QuestionTimes::switchTo(int question, double now)
{
    if (m_phase == Phase::Stopped)
        return;
    closeCurrentSpell(now);
    m_current = question;
    m_spellStartMs = stageMs(now);
    if (question >= 1 && question <= questionCount()) {
        std::optional<std::int64_t> &first = m_questions[std::size_t(question - 1)].firstCurrentMs;
        if (!first)
            first = m_spellStartMs;
        keep(becameCurrent, 0, now);
    }
}

void QuestionTimes::keep(char key, int cell, double now)
{
    if (m_phase == Phase::Stopped || m_current < 1 || m_current > questionCount())
        return;
    m_questions[std::size_t(m_current - 1)].keystrokes.push_back({key, cell, stageMs(now)});
}

void QuestionTimes::digitTyped(char digit, int cell, double now)
{
    if (m_phase == Phase::Stopped || m_current < 1 || m_current > questionCount())
        return;
    std::optional<std::int64_t> &first = m_questions[std::size_t(m_current - 1)].firstDigitMs;
    if (!first)
        first = stageMs(now);
    keep(digit, cell, now);
}

void QuestionTimes::digitErased(int cell, double now)
{
    keep(erased, cell, now);
}

void QuestionTimes::stop(double now)
{
    if (m_phase == Phase::Stopped)
        return;
    closeCurrentSpell(now);
    m_phase = Phase::Stopped;
}

std::optional<std::int64_t> QuestionTimes::firstDigitMs(int question) const
{
    if (question < 1 || question > questionCount())
        return std::nullopt;
    return m_questions[std::size_t(question - 1)].firstDigitMs;
}

std::optional<std::int64_t> QuestionTimes::firstCurrentMs(int question) const
{
    if (question < 1 || question > questionCount())
        return std::nullopt;
    return m_questions[std::size_t(question - 1)].firstCurrentMs;
}

const std::vector<QuestionTimes::Keystroke> &QuestionTimes::keystrokes(int question) const
{
    static const std::vector<Keystroke> none;
    if (question < 1 || question > questionCount())
        return none;
    return m_questions[std::size_t(question - 1)].keystrokes;
}

std::int64_t QuestionTimes::currentMs(int question) const
{
    if (question < 1 || question > questionCount())
        return 0;
    return m_questions[std::size_t(question - 1)].currentMs;
}

}  // namespace stage
