#include "stage/StageSession.h"

#include "stage/AnswerEntry.h"
#include "stage/LeavingStage.h"
#include "stage/StageGrids.h"

#include <vector>

namespace stage {

StageSession::StageSession(const Choices &choices, platform::XmlDocument &stageRecord, const RandomDraws &draws)
    : StageSession(choices, competitionPlan(choices), stageRecord, draws)
{}

StageSession::StageSession(const Choices &choices, const StagePlan &plan, platform::XmlDocument &stageRecord,
                           const RandomDraws &draws)
    : m_choices(choices), m_plan(plan), m_questionsPerBand(stage::questionsPerBand(digitCount())),
      m_questions(generateQuestions(stageRecord, m_plan, draws)),
      m_clocks(choices.concentrationSeconds, m_plan.timeLimit, choices.clockShown),
      m_times(m_plan.questionCount, m_plan.timeLimit), m_verdicts(std::size_t(m_plan.questionCount), Verdict::None)
{
    m_choices.digitCount = digitCount();
}

// ---- the countdown and the stage clock ----------------------------------------

std::optional<std::string> StageSession::activate(double now)
{
    if (m_phase != Phase::Loaded)
        return std::nullopt;
    m_phase = Phase::Playing;
    m_currentQuestion = 1;
    m_times.switchTo(1, now);
    return m_clocks.startConcentration(now);
}

StageSession::CountdownStep StageSession::countdownTick(double now)
{
    const double started = m_clocks.clockStart();
    const StageClocks::CountdownTick tick = m_clocks.countdownTick(now);
    CountdownStep step;
    if (tick.changed)
        step.redraw = tick.text;
    step.ended = tick.ended;
    if (tick.ended) {
        m_times.start(now);
        step.nextLookMs = nextLookMilliseconds(0.0, m_clocks.clockEnd());
    } else {
        step.nextLookMs = nextLookMilliseconds(now - started, m_choices.concentrationSeconds);
    }
    return step;
}

StageSession::ClockStep StageSession::clockTick(double now)
{
    const StageClocks::StageTick tick = m_clocks.stageTick(now);
    ClockStep step;
    step.redraw = tick.redraw;
    step.timeUp = tick.reachedLimit;
    // With a box open, its answer ends the stage.
    if (tick.reachedLimit && !m_asking)
        step.finished = finish(now);
    step.nextLookMs = nextLookMilliseconds(now - m_clocks.clockStart(), m_clocks.clockEnd());
    return step;
}

// ---- answers and the question navigator ---------------------------------------

bool StageSession::takesAnswers() const
{
    // Not in the countdown: the answer grid is hidden under the countdown
    // panel, and what a key changed there would greet the user unseen.
    return m_phase == Phase::Playing && m_clocks.phase() == StageClocks::Phase::Running;
}

platform::XmlElement StageSession::questionElement(int question) const
{
    return m_questions.selectChild(questionElementName(question));
}

bool StageSession::switchTo(int question, double now)
{
    if (!takesAnswers() || question == m_currentQuestion || question < 1 || question > questionCount())
        return false;
    judge(m_currentQuestion);
    m_currentQuestion = question;
    m_times.switchTo(question, now);
    return true;
}

void StageSession::judge(int question)
{
    if (!practice() || question < 1 || question > questionCount())
        return;
    const std::string typed = answer(question);
    Verdict &verdict = m_verdicts[std::size_t(question - 1)];
    if (typed.empty())
        verdict = Verdict::None;
    else
        verdict = answerIsRight(product(question), typed) ? Verdict::Right : Verdict::Wrong;
}

StageSession::Verdict StageSession::verdict(int question) const
{
    if (question < 1 || question > questionCount())
        return Verdict::None;
    return m_verdicts[std::size_t(question - 1)];
}

bool StageSession::digitTyped(char digit, int cell, double now)
{
    if (!takesAnswers())
        return false;
    m_times.digitTyped(digit, cell, now);
    return true;
}

bool StageSession::digitErased(int cell, double now)
{
    if (!takesAnswers())
        return false;
    m_times.digitErased(cell, now);
    return true;
}

bool StageSession::storeAnswer(const std::string &cevap)
{
    if (!takesAnswers())
        return false;
    questionElement(m_currentQuestion).setAttribute("cevap", cevap);
    return true;
}

std::string StageSession::answer(int question) const
{
    return questionElement(question).attribute("cevap");
}

Operands StageSession::operands(int question) const
{
    const platform::XmlElement soru = questionElement(question);
    return {soru.attribute("sayi_1"), soru.attribute("sayi_2")};
}

std::string StageSession::product(int question) const
{
    return questionElement(question).attribute("dogrucevap");
}

bool StageSession::allQuestionsAnswered() const
{
    std::vector<std::string> cevap;
    for (int q = 1; q <= questionCount(); ++q)
        cevap.push_back(answer(q));
    return stage::allQuestionsAnswered(cevap);
}

// ---- leaving the stage ----------------------------------------------------------

std::optional<int> StageSession::confirmationOpened(Leaving question)
{
    if (ended() || m_asking)
        return std::nullopt;
    m_asking = question;
    return autoPressTicks(m_plan.timeLimit, m_clocks.elapsedSeconds());
}

StageSession::Outcome StageSession::confirmationAnswered(bool yes, double now)
{
    if (!m_asking)
        return Outcome::Continue;
    const Leaving question = *m_asking;
    m_asking.reset();
    if (yes && question == Leaving::GoBack)
        return end(Outcome::WentBack) ? Outcome::WentBack : Outcome::Continue;
    // Yes to finishing, or No after the stage clock stopped at the limit
    // behind the box, which left the ending to this answer.
    if (yes || timeIsUp())
        return finish(now) ? Outcome::Finished : Outcome::Continue;
    return Outcome::Continue;
}

bool StageSession::finish(double now)
{
    if (!end(Outcome::Finished))
        return false;
    m_times.stop(now);
    // The question the stage ends on is left too.
    judge(m_currentQuestion);
    const double used = usedTime(stage::elapsedSeconds(m_clocks.clockStart(), now), m_plan.timeLimit);
    m_questions.setAttribute("used_time", usedTimeText(used));
    return true;
}

bool StageSession::end(Outcome outcome)
{
    // The limit and a confirmation may both try to end the stage.
    if (ended())
        return false;
    m_phase = Phase::Over;
    m_outcome = outcome;
    return true;
}

}  // namespace stage
