#include "stage/StageRecord.h"

#include "platform/Numbers.h"
#include "stage/modMain.h"

#include <algorithm>
#include <memory>
#include <random>

namespace stage {

std::string questionElementName(int question)
{
    return "Soru_" + std::to_string(question);
}

int stageTimeLimitFor(int digitCount)
{
    static constexpr int limits[] = {120, 225, 360, 510, 690, 900, 1140, 1410};
    if (digitCount < 3 || digitCount > 10)
        return 0;
    return limits[digitCount - 3];
}

void buildStageRecordTemplate(platform::XmlDocument &stageRecord)
{
    stageRecord.clear();
    stageRecord.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    platform::XmlElement questions = stageRecord.appendElement("Kalvoret").appendChild("MentalMultiplication");
    for (int q = 1; q <= questionCount; ++q) {
        platform::XmlElement question = questions.appendChild(questionElementName(q));
        for (const char *name : {"sayi_1", "sayi_2", "dogrucevap", "cevap"})
            question.setAttribute(name, "");
    }
}

RandomDraws newStageDraws()
{
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    auto engine = std::make_shared<std::mt19937_64>(seed);
    // 53 random bits scaled into [0, 1): never 1.0, which some
    // uniform_real_distribution implementations can return.
    return [engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; };
}

namespace {

char drawDigit(const RandomDraws &draw, int lowest)
{
    const int span = 10 - lowest;
    const int value = static_cast<int>(span * draw()) + lowest;
    // A source that breaks its promise of [0, 1) must not make a non-digit.
    return static_cast<char>('0' + std::clamp(value, lowest, 9));
}

}  // namespace

platform::XmlElement generateQuestions(platform::XmlDocument &stageRecord, int digitCount, int stageTimeLimit,
                                       const RandomDraws &draw)
{
    platform::XmlElement questions = stageRecord.selectChild("Kalvoret").selectChild("MentalMultiplication");
    questions.setAttribute("etapSuresi", std::to_string(stageTimeLimit));
    for (int q = 1; q <= questionCount; ++q) {
        platform::XmlElement question = questions.selectChild(questionElementName(q));
        std::string product = "1";
        for (int j = 1; j <= 2; ++j) {
            std::string operand;
            for (int k = 1; k <= digitCount; ++k)
                operand.push_back(drawDigit(draw, k == 1 || k == digitCount ? 1 : 0));
            product = modMain::multiplyDigitStrings(product, operand);
            product.erase(0, std::min(product.find_first_not_of('0'), product.size()));
            question.setAttribute("sayi_" + std::to_string(j), operand);
        }
        question.setAttribute("dogrucevap", product);
        question.setAttribute("cevap", "");
    }
    return questions;
}

std::string usedTimeText(double seconds)
{
    return platform::numbers::formatDecimal(seconds, 2);
}

std::optional<double> readUsedTime(const std::string &text)
{
    return platform::numbers::parseDecimal(text);
}

}  // namespace stage
