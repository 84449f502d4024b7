#pragma once

#include "platform/XmlDocument.h"
#include "records/History.h"
#include "results/Scoring.h"
#include "stage/QuestionTimes.h"
#include "stage/StageChoices.h"

#include <cstdint>

namespace records {

// The history's entry for a stage just judged: `stageElement` is the stage
// record's MentalMultiplication element after scoring (every cevap cleaned,
// used_time written), `choices` the settings it was played with, `times` the
// stage window's times per question, `playedAt` seconds since 1970 UTC.
StageHistory storedStage(platform::XmlElement stageElement, const stage::Choices &choices,
                         const results::StageScore &score, const stage::QuestionTimes &times, std::int64_t playedAt);

}  // namespace records
