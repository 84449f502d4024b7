#pragma once

#include "platform/XmlDocument.h"
#include "records/History.h"
#include "results/Scoring.h"
#include "stage/QuestionTimes.h"
#include "stage/StageChoices.h"
#include "stage/StagePlan.h"

#include <cstdint>

namespace records {

// The history's entry for a stage just judged: `stageElement` is the stage
// record's MentalMultiplication element after scoring (every cevap cleaned,
// used_time written), `choices` the settings it was played with, `times` the
// stage window's times per question, `playedAt` seconds since 1970 UTC.
StageHistory storedStage(platform::XmlElement stageElement, const stage::Choices &choices,
                         const results::StageScore &score, const stage::QuestionTimes &times, std::int64_t playedAt);

// What the history needs of a practice stage beyond its session: where its
// questions came from, and on the ladder its step and the step it led to.
struct PracticeOrigin
{
    PracticeSource source = PracticeSource::Random;
    std::optional<int> ladderStep;
    std::optional<int> ladderNext;
};

// The history's entry for a practice stage just ended: `stageElement` holds
// plan.questionCount questions with used_time written, each cevap as typed
// (it is judged here as the competition judges: cleaned); `choices` gives
// the format and entry direction it was played with.
StageHistory storedPracticeStage(platform::XmlElement stageElement, const stage::StagePlan &plan,
                                 const stage::Choices &choices, const stage::QuestionTimes &times,
                                 const PracticeOrigin &origin, std::int64_t playedAt);

}  // namespace records
