#include "practice/PracticeStage.h"

#include "practice/Ladder.h"
#include "records/StageAnalysis.h"

#include <algorithm>
#include <cstdio>

namespace practice {

namespace {

// "12.3" seconds with one decimal for `ms`, rounded half up.
std::string secondsText(std::int64_t ms, std::string_view separator)
{
    const std::int64_t tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + std::string(separator) + std::to_string(tenths % 10);
}

// "01:23.45" for hundredths of a second; minutes past 99 in full.
std::string clockText(std::int64_t hundredths, std::string_view separator)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld%.*s%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), int(separator.size()), separator.data(),
                  static_cast<long long>(hundredths % 100));
    return text;
}

std::string verdictText(const records::QuestionHistory &question)
{
    switch (records::answerKind(question)) {
    case records::AnswerKind::Right:
        return "right";
    case records::AnswerKind::Unanswered:
        return "not answered";
    case records::AnswerKind::Emptied:
        return "emptied";
    case records::AnswerKind::WrongLength:
    case records::AnswerKind::WrongDigits:
        break;
    }
    return "wrong";
}

}  // namespace

LadderStep practiceSizes(const PracticeChoices &choices, int step)
{
    if (choices.source == Source::Ladder)
        return ladderStep(step);
    return {choices.multiplicandDigits, choices.multiplierDigits};
}

std::optional<PracticeStart> practiceStart(const PracticeChoices &choices, const stage::Choices &screen,
                                           const std::vector<records::Mistake> &mistakes, int step)
{
    const LadderStep sizes = practiceSizes(choices, step);
    PracticeStart start;
    stage::StagePlan &plan = start.plan;
    plan.practice = true;
    plan.multiplicandDigits = sizes.multiplicandDigits;
    plan.multiplierDigits = sizes.multiplierDigits;
    plan.questionCount = choices.questionCount;
    plan.timeLimit = choices.limitMinutes * 60;
    switch (choices.source) {
    case Source::Random:
        start.origin.source = records::PracticeSource::Random;
        break;
    case Source::Mistakes:
        if (mistakes.empty())
            return std::nullopt;
        start.origin.source = records::PracticeSource::Mistakes;
        plan.questionCount = std::min(choices.questionCount, int(mistakes.size()));
        for (int q = 0; q < plan.questionCount; ++q)
            plan.givenQuestions.push_back(mistakes[std::size_t(q)].operands);
        break;
    case Source::Ladder:
        start.origin.source = records::PracticeSource::Ladder;
        start.origin.ladderStep = onTheLadder(step);
        plan.questionCount = ladderQuestions;
        break;
    }
    start.played = screen;
    start.played.digitCount = std::max(sizes.multiplicandDigits, sizes.multiplierDigits);
    start.played.entryDirection = choices.entryDirection;
    if (plan.answerCells() > maxOneLineCells)
        start.played.questionFormat = 1;
    return start;
}

records::StageHistory endedPracticeStage(platform::XmlElement stageElement, const PracticeStart &start,
                                         const stage::QuestionTimes &times, std::int64_t playedAt)
{
    records::StageHistory stage
        = records::storedPracticeStage(stageElement, start.plan, start.played, times, start.origin, playedAt);
    if (stage.ladderStep)
        stage.ladderNext = stepAfter(*stage.ladderStep, stage.rightCount, stage.usedHundredths);
    return stage;
}

PracticeResultTexts practiceResultTexts(const records::StageHistory &stage, std::string_view separator)
{
    PracticeResultTexts texts;
    texts.right = std::to_string(stage.rightCount) + " of " + std::to_string(stage.questions.size()) + " right";
    texts.timeUsed = "Time used: " + clockText(stage.usedHundredths, separator)
        + (stage.timeLimit > 0 ? " of " + clockText(std::int64_t{stage.timeLimit} * 100, separator).substr(0, 5)
                               : std::string(" (no limit)"));
    if (stage.ladderStep && stage.ladderNext) {
        auto step = [&](int s) {
            return ladderStepText(s) + " (target " + secondsText(ladderTargetMs(s), separator) + " s)";
        };
        texts.ladder = "Ladder: " + step(*stage.ladderStep) + " -> " + step(*stage.ladderNext);
    }
    int number = 0;
    for (const records::QuestionHistory &question : stage.questions) {
        texts.questions.push_back({std::to_string(++number), question.multiplicand + " x " + question.multiplier,
                                   question.product, question.answer.empty() ? "-" : question.answer,
                                   verdictText(question), secondsText(question.currentMs, separator) + " s"});
    }
    return texts;
}

}  // namespace practice
