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
//
// Each question also keeps its keystrokes in the order made: every digit
// typed and every digit erased, with its answer cell and stage time, and
// each time it became the current question, so the time between them can be
// told to a digit.
class QuestionTimes
{
public:
    // A stage time limit of 0: no limit.
    QuestionTimes(int questionCount, int stageTimeLimit);

    struct Keystroke
    {
        // What happened to the answer: '0'..'9' that digit typed, 'x' a
        // digit erased, '>' the question became current (cell 0).
        char key = '>';
        // The answer cell, 1 = the leftmost answer cell.
        int cell = 0;
        std::int64_t ms = 0;  // stage time
        bool operator==(const Keystroke &) const = default;
    };
    static constexpr char erased = 'x';
    static constexpr char becameCurrent = '>';

    // The stage clock starts at `now`.
    void start(double now);
    // `question` (1-based) becomes the current question at `now`.
    void switchTo(int question, double now);
    // Digit `digit` is typed into answer cell `cell` of the current question
    // at `now`.
    void digitTyped(char digit, int cell, double now);
    // The digit in answer cell `cell` of the current question is erased.
    void digitErased(int cell, double now);
    // The stage ends at `now`; later readings change nothing.
    void stop(double now);

    // Milliseconds of stage time; nullopt while no digit has been typed.
    std::optional<std::int64_t> firstDigitMs(int question) const;
    std::int64_t currentMs(int question) const;
    // Stage time at which `question` first became current (0 when it was
    // current before the clock started); nullopt when it never was.
    std::optional<std::int64_t> firstCurrentMs(int question) const;
    int questionCount() const { return int(m_questions.size()); }
    // The question's keystrokes in the order made; empty for no question.
    const std::vector<Keystroke> &keystrokes(int question) const;

private:
    enum class Phase { BeforeClock, Running, Stopped };
    // Stage time at `now`, in milliseconds, from 0 to the limit.
    std::int64_t stageMs(double now) const;
    void closeCurrentSpell(double now);

    void keep(char key, int cell, double now);

    struct Question
    {
        std::optional<std::int64_t> firstDigitMs;
        std::int64_t currentMs = 0;
        std::optional<std::int64_t> firstCurrentMs;
        std::vector<Keystroke> keystrokes;
    };
    std::vector<Question> m_questions;
    std::int64_t m_limitMs;
    Phase m_phase = Phase::BeforeClock;
    double m_start = 0.0;
    int m_current = 0;  // 0: none yet
    std::int64_t m_spellStartMs = 0;  // when the current question became current
};

}  // namespace stage
