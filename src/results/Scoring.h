#pragma once

#include "platform/XmlDocument.h"
#include "stage/AnswerEntry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace results {

// The answers are judged as the answer entry cleans them.
using stage::cleanAnswer;

struct StageScore
{
    int maxTime = 0;  // etapSuresi, whole seconds
    double usedTime = 0.0;  // used_time, seconds with two decimals
    std::int64_t usedHundredths = 0;  // used_time's exact count of hundredths
    std::int64_t scoreThousandths = 0;  // the score x 1000, exact

    // Correct answers 0..9, or the speed score of a complete stage, which has
    // at most three decimals.
    double score() const { return static_cast<double>(scoreThousandths) / 1000.0; }
};

// The speed score of a stage with all ten answers right, in thousandths:
// 10 x maxTime / usedTime rounded half-even to three decimals (limit 120 s,
// 95.5 s used: 12565). The time used has two decimals, so the quotient is
// taken exactly in whole numbers, 10^6 x maxTime / usedHundredths, and never
// lands a thousandth off as a binary fraction can. A time used that is not
// positive cannot come from a played stage; it scores 10, the floor of a
// complete stage.
std::int64_t speedScore(int maxTime, std::int64_t usedHundredths);

// The score of a stage with `rightCount` right answers out of ten, from the
// texts of its etapSuresi and used_time: the count itself, or with all ten
// right the speed score. The one place the time used becomes a number.
StageScore scoreStage(const std::string &etapSuresi, const std::string &usedTime, int rightCount);

// Judges the stage in `stageElement` (the record's MentalMultiplication
// element): replaces every cevap with its cleaned answer, counts those equal
// to dogrucevap as text, and scores the count (scoreStage).
StageScore computeScore(platform::XmlElement stageElement);

}  // namespace results
