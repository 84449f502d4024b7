#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace stage {

// How long each question of a stage took: the stage time at which its first
// digit was typed, and the total time it was the current question. Fed with
// readings of the same monotonic clock as the stage clock (seconds), so the
// times add up to the time used. Time counts only while the stage clock runs:
// a question current during the countdown starts counting when the clock
// starts, and a digit typed before that counts as typed at stage time 0. A
// stage never counts past its limit, even when the box asking to finish
// keeps it open longer.
class QuestionTimes
{
public:
    QuestionTimes(int questionCount, int stageTimeLimit);

    // The stage clock starts at `now`.
    void start(double now);
    // `question` (1-based) becomes the current question at `now`.
    void switchTo(int question, double now);
    // A digit is typed into the current question at `now`.
    void digitTyped(double now);
    // The stage ends at `now`; later readings change nothing.
    void stop(double now);

    // Milliseconds of stage time; nullopt while no digit has been typed.
    std::optional<std::int64_t> firstDigitMs(int question) const;
    std::int64_t currentMs(int question) const;
    // Stage time at which `question` first became current (0 when it was
    // current before the clock started); nullopt when it never was.
    std::optional<std::int64_t> firstCurrentMs(int question) const;
    int questionCount() const { return int(m_questions.size()); }

private:
    enum class Phase { BeforeClock, Running, Stopped };
    // Stage time at `now`, in milliseconds, from 0 to the limit.
    std::int64_t stageMs(double now) const;
    void closeCurrentSpell(double now);

    struct Question
    {
        std::optional<std::int64_t> firstDigitMs;
        std::int64_t currentMs = 0;
        std::optional<std::int64_t> firstCurrentMs;
    };
    std::vector<Question> m_questions;
    std::int64_t m_limitMs;
    Phase m_phase = Phase::BeforeClock;
    double m_start = 0.0;
    int m_current = 0;  // 0: none yet
    std::int64_t m_spellStartMs = 0;  // when the current question became current
};

}  // namespace stage
