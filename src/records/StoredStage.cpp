#include "records/StoredStage.h"

#include "stage/StageRecord.h"

#include <cmath>

namespace records {

StageHistory storedStage(platform::XmlElement stageElement, const stage::Choices &choices,
                         const results::StageScore &score, const stage::QuestionTimes &times, std::int64_t playedAt)
{
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.digitCount = choices.digitCount;
    stage.questionFormat = choices.questionFormat;
    stage.entryDirection = choices.entryDirection == stage::EntryDirection::RightToLeft ? 0 : 1;
    stage.timeLimit = score.maxTime;
    // used_time has two decimals: this is its exact count of hundredths.
    stage.usedHundredths = std::llround(score.usedTime * 100.0);
    stage.scoreThousandths = score.scoreThousandths;
    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::XmlElement soru = stageElement.selectChild(stage::questionElementName(q));
        QuestionHistory question;
        question.multiplicand = soru.attribute("sayi_1");
        question.multiplier = soru.attribute("sayi_2");
        question.product = soru.attribute("dogrucevap");
        question.answer = soru.attribute("cevap");
        question.right = question.answer == question.product;
        question.firstDigitMs = times.firstDigitMs(q);
        question.currentMs = times.currentMs(q);
        question.firstCurrentMs = times.firstCurrentMs(q);
        stage.rightCount += question.right ? 1 : 0;
        stage.questions.push_back(std::move(question));
    }
    return stage;
}

}  // namespace records
