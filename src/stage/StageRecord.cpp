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

StagePlan competitionPlan(const Choices &choices)
{
    StagePlan plan;
    plan.multiplicandDigits = choices.digitCount;
    plan.multiplierDigits = choices.digitCount;
    plan.questionCount = questionCount;
    plan.timeLimit = stageTimeLimitFor(choices.digitCount);
    return plan;
}

void buildStageRecordTemplate(platform::XmlDocument &stageRecord, int questions)
{
    stageRecord.clear();
    stageRecord.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    platform::XmlElement stage = stageRecord.appendElement("Kalvoret").appendChild("MentalMultiplication");
    for (int q = 1; q <= questions; ++q) {
        platform::XmlElement question = stage.appendChild(questionElementName(q));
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

std::string drawOperand(const RandomDraws &draw, int digits)
{
    std::string operand;
    for (int k = 1; k <= digits; ++k)
        operand.push_back(drawDigit(draw, k == 1 || k == digits ? 1 : 0));
    return operand;
}

}  // namespace

platform::XmlElement generateQuestions(platform::XmlDocument &stageRecord, int digitCount, int stageTimeLimit,
                                       const RandomDraws &draw)
{
    StagePlan plan;
    plan.multiplicandDigits = digitCount;
    plan.multiplierDigits = digitCount;
    plan.questionCount = questionCount;
    plan.timeLimit = stageTimeLimit;
    return generateQuestions(stageRecord, plan, draw);
}

platform::XmlElement generateQuestions(platform::XmlDocument &stageRecord, const StagePlan &plan,
                                       const RandomDraws &draw)
{
    platform::XmlElement questions = stageRecord.selectChild("Kalvoret").selectChild("MentalMultiplication");
    questions.setAttribute("etapSuresi", std::to_string(plan.timeLimit));
    for (int q = 1; q <= plan.questionCount; ++q) {
        platform::XmlElement question = questions.selectChild(questionElementName(q));
        Operands operands;
        if (std::size_t(q) <= plan.givenQuestions.size()) {
            operands = plan.givenQuestions[std::size_t(q - 1)];
        } else {
            operands.multiplicand = drawOperand(draw, plan.multiplicandDigits);
            operands.multiplier = drawOperand(draw, plan.multiplierDigits);
        }
        question.setAttribute("sayi_1", operands.multiplicand);
        question.setAttribute("sayi_2", operands.multiplier);
        question.setAttribute("dogrucevap", productOf(operands.multiplicand, operands.multiplier));
        question.setAttribute("cevap", "");
    }
    return questions;
}

std::string productOf(std::string_view multiplicand, std::string_view multiplier)
{
    std::string product = modMain::multiplyDigitStrings(multiplicand, multiplier);
    product.erase(0, std::min(product.find_first_not_of('0'), product.size() - 1));
    return product;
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
