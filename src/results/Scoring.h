#pragma once

#include "platform/XmlDocument.h"

#include <string>
#include <string_view>

namespace results {

// The typed answer with every space removed, then every leading "0":
// "0012 340" gives "12340", "000" and "" give "".
std::string cleanAnswer(std::string_view typed);

struct StageScore
{
    int maxTime = 0;        // etapSuresi, whole seconds
    float usedTime = 0.0f;  // used_time, seconds
    float score = 0.0f;     // correct answers 0..9, or the speed score of a complete stage
};

// The speed score of a stage with all ten answers right: 10 x maxTime /
// usedTime, kept in single precision and rounded half-even to three decimals
// (limit 120 s, 95.5 s used: 12.565). A time used that is not positive cannot
// come from a played stage; it scores 10, the floor of a complete stage.
float speedScore(int maxTime, float usedTime);

// Judges the stage in `stageElement` (the record's MentalMultiplication
// element): replaces every cevap with its cleaned answer, counts those equal
// to dogrucevap as text, and turns ten out of ten into the speed score.
StageScore computeScore(platform::XmlElement stageElement);

}  // namespace results
