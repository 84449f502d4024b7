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

StageScore scoreStage(const std::string &etapSuresi, const std::string &usedTime, int rightCount)
{
    StageScore result;
    const int limit = platform::numbers::parseInteger(etapSuresi).value_or(0);
    result.maxTime = std::clamp(limit, int{std::numeric_limits<std::int16_t>::min()},
                                int{std::numeric_limits<std::int16_t>::max()});
    result.usedTime = stage::readUsedTime(usedTime).value_or(0.0);
    // used_time is written with two decimals: this is its exact count of hundredths.
    result.usedHundredths = std::llround(result.usedTime * 100.0);
    result.scoreThousandths = rightCount == stage::questionCount ? speedScore(result.maxTime, result.usedHundredths)
                                                                 : std::int64_t{1000} * rightCount;
    return result;
}

StageScore computeScore(platform::XmlElement stageElement)
{
    int correct = 0;
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement question = stageElement.selectChild(stage::questionElementName(q));
        const std::string cleaned = cleanAnswer(question.attribute("cevap"));
        question.setAttribute("cevap", cleaned);
        if (cleaned == question.attribute("dogrucevap"))
            ++correct;
    }
    return scoreStage(stageElement.attribute("etapSuresi"), stageElement.attribute("used_time"), correct);
}

}  // namespace results
