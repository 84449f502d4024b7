#include "records/StoredStage.h"

#include "stage/AnswerEntry.h"
#include "stage/StageRecord.h"

#include <cmath>

namespace records {

namespace {

// The question's operands, product, typed answer and times; judged by its
// caller.
QuestionHistory questionOf(platform::XmlElement stageElement, int q, const stage::QuestionTimes &times)
{
    const platform::XmlElement soru = stageElement.selectChild(stage::questionElementName(q));
    QuestionHistory question;
    question.multiplicand = soru.attribute("sayi_1");
    question.multiplier = soru.attribute("sayi_2");
    question.product = soru.attribute("dogrucevap");
    question.answer = soru.attribute("cevap");
    question.firstDigitMs = times.firstDigitMs(q);
    question.currentMs = times.currentMs(q);
    question.firstCurrentMs = times.firstCurrentMs(q);
    question.keystrokes = times.keystrokes(q);
    return question;
}

}  // namespace

std::int64_t practiceScore(int rightCount, int questions)
{
    if (questions <= 0)
        return 0;
    const std::int64_t tenThousandths = std::int64_t{rightCount} * 10000;
    return (2 * tenThousandths + questions) / (2 * questions);
}

StageHistory storedStage(platform::XmlElement stageElement, const stage::Choices &choices,
                         const results::StageScore &score, const stage::QuestionTimes &times, std::int64_t playedAt)
{
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.digitCount = choices.digitCount;
    stage.questionFormat = choices.questionFormat;
    stage.entryDirection = choices.entryDirection == stage::EntryDirection::RightToLeft ? 0 : 1;
    stage.timeLimit = score.maxTime;
    stage.usedHundredths = score.usedHundredths;
    stage.scoreThousandths = score.scoreThousandths;
    for (int q = 1; q <= stage::questionCount; ++q) {
        QuestionHistory question = questionOf(stageElement, q, times);
        question.right = question.answer == question.product;
        stage.rightCount += question.right ? 1 : 0;
        stage.questions.push_back(std::move(question));
    }
    return stage;
}

StageHistory storedPracticeStage(platform::XmlElement stageElement, const stage::StagePlan &plan,
                                 const stage::Choices &choices, const stage::QuestionTimes &times,
                                 const PracticeOrigin &origin, std::int64_t playedAt)
{
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.practice = true;
    stage.digitCount = plan.multiplicandDigits;
    stage.multiplierDigits = plan.multiplierDigits;
    stage.questionFormat = choices.questionFormat;
    stage.entryDirection = choices.entryDirection == stage::EntryDirection::RightToLeft ? 0 : 1;
    stage.timeLimit = plan.timeLimit;
    const std::optional<double> used = stage::readUsedTime(stageElement.attribute("used_time"));
    stage.usedHundredths = std::llround(used.value_or(0.0) * 100.0);
    stage.source = origin.source;
    stage.ladderStep = origin.ladderStep;
    stage.ladderNext = origin.ladderNext;
    for (int q = 1; q <= plan.questionCount; ++q) {
        QuestionHistory question = questionOf(stageElement, q, times);
        question.answer = stage::cleanAnswer(question.answer);
        question.right = question.answer == question.product;
        stage.rightCount += question.right ? 1 : 0;
        stage.questions.push_back(std::move(question));
    }
    stage.scoreThousandths = practiceScore(stage.rightCount, plan.questionCount);
    return stage;
}

}  // namespace records
