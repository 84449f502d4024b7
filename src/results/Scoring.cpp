#include "results/Scoring.h"

#include "platform/Numbers.h"
#include "stage/StageRecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace results {

std::string cleanAnswer(std::string_view typed)
{
    std::string cleaned;
    for (char c : typed) {
        if (c != ' ')
            cleaned.push_back(c);
    }
    cleaned.erase(0, std::min(cleaned.find_first_not_of('0'), cleaned.size()));
    return cleaned;
}

float speedScore(int maxTime, float usedTime)
{
    if (!(usedTime > 0.0f))
        return 10.0f;
    const float raw = static_cast<float>(static_cast<double>(maxTime) / static_cast<double>(usedTime) * 10.0);
    return static_cast<float>(numbers::roundHalfEven(static_cast<double>(raw), 3));
}

StageScore computeScore(platform::XmlElement stageElement)
{
    StageScore result;
    const int limit = numbers::parseInteger(stageElement.attribute("etapSuresi")).value_or(0);
    result.maxTime = std::clamp(limit, int{std::numeric_limits<std::int16_t>::min()},
                                int{std::numeric_limits<std::int16_t>::max()});
    result.usedTime = static_cast<float>(stage::readUsedTime(stageElement.attribute("used_time")).value_or(0.0));

    int correct = 0;
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement question = stageElement.selectChild(stage::questionElementName(q));
        const std::string cleaned = cleanAnswer(question.attribute("cevap"));
        question.setAttribute("cevap", cleaned);
        if (cleaned == question.attribute("dogrucevap"))
            ++correct;
    }
    result.score = correct == stage::questionCount ? speedScore(result.maxTime, result.usedTime)
                                                   : static_cast<float>(correct);
    return result;
}

}  // namespace results
