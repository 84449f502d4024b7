#pragma once

#include "practice/Ladder.h"
#include "practice/PracticeChoices.h"
#include "records/History.h"
#include "records/StoredStage.h"
#include "stage/StageChoices.h"
#include "stage/StagePlan.h"

#include <optional>
#include <string>
#include <vector>

// A practice stage from the trainee's choices: what it asks and how, and
// what it led to.
namespace practice {

struct PracticeStart
{
    stage::StagePlan plan;
    // The entry direction, format, clock and countdown it is played with.
    stage::Choices played;
    records::PracticeOrigin origin;
};

// The operand sizes a stage of `choices` is played at: the ladder's step
// for the ladder, else the chosen sizes.
LadderStep practiceSizes(const PracticeChoices &choices, int ladderStep);

// The most cells a product may have for the operands to stand on one line:
// wider answer grids do not fit a window.
inline constexpr int maxOneLineCells = 16;

// The stage START plays, or nullopt when the choices offer none (my mistakes
// with none waiting at the chosen size). `screen` gives the settings
// screen's question format (stacked when the operands would not fit on one
// line), clock and concentration time; `mistakes` those waiting at the
// chosen size, newest first; `ladderStep` the trainee's step.
std::optional<PracticeStart> practiceStart(const PracticeChoices &choices, const stage::Choices &screen,
                                           const std::vector<records::Mistake> &mistakes, int ladderStep);

// The history's entry for a practice stage of `start` just ended:
// `stageElement` holds its questions with used_time written, `times` its
// question times and keystrokes; on the ladder, the step it leads to.
records::StageHistory endedPracticeStage(platform::XmlElement stageElement, const PracticeStart &start,
                                         const stage::QuestionTimes &times, std::int64_t playedAt);

// What the practice results show of a stage the history keeps: its right
// answers, its time, each question's time, and on the ladder its step
// before and after.
struct PracticeResultTexts
{
    std::string right;  // "7 of 10 right"
    std::string timeUsed;  // "Time used: 01:23.45 of 05:00", or "... (no limit)"
    std::string ladder;  // "Ladder: 3 x 2 (target 8.4 s) -> 3 x 3 (target 12.6 s)", or empty
    // One line per question: its number, operands, product, answer, verdict
    // and time.
    std::vector<std::vector<std::string>> questions;
};
PracticeResultTexts practiceResultTexts(const records::StageHistory &stage, std::string_view decimalSeparator);

}  // namespace practice
