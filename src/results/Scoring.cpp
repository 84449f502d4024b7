#include "results/Scoring.h"

#include "platform/Numbers.h"
#include "stage/StageRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace results {

std::int64_t speedScore(int maxTime, std::int64_t usedHundredths)
{
    if (usedHundredths <= 0)
        return 10'000;
    const std::int64_t numerator = std::int64_t{1'000'000} * maxTime;
    std::int64_t quotient = numerator / usedHundredths;
    const std::int64_t twiceRemainder = 2 * (numerator % usedHundredths);
    if (twiceRemainder > usedHundredths || (twiceRemainder == usedHundredths && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

StageScore computeScore(platform::XmlElement stageElement)
{
    StageScore result;
    const int limit = platform::numbers::parseInteger(stageElement.attribute("etapSuresi")).value_or(0);
    result.maxTime = std::clamp(limit, int{std::numeric_limits<std::int16_t>::min()},
                                int{std::numeric_limits<std::int16_t>::max()});
    result.usedTime = stage::readUsedTime(stageElement.attribute("used_time")).value_or(0.0);
    // used_time is written with two decimals: this is its exact count of hundredths.
    const std::int64_t usedHundredths = std::llround(result.usedTime * 100.0);

    int correct = 0;
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement question = stageElement.selectChild(stage::questionElementName(q));
        const std::string cleaned = cleanAnswer(question.attribute("cevap"));
        question.setAttribute("cevap", cleaned);
        if (cleaned == question.attribute("dogrucevap"))
            ++correct;
    }
    result.scoreThousandths
        = correct == stage::questionCount ? speedScore(result.maxTime, usedHundredths) : std::int64_t{1000} * correct;
    return result;
}

}  // namespace results
