#include "stage/StageSession.h"

#include "stage/AnswerEntry.h"
#include "stage/LeavingStage.h"
#include "stage/StageGrids.h"

#include <vector>

namespace stage {

StageSession::StageSession(const Choices &choices, platform::XmlDocument &stageRecord, const RandomDraws &draws)
    : m_choices(choices), m_digitCount(choices.digitCount), m_questionsPerBand(stage::questionsPerBand(m_digitCount)),
      m_stageTimeLimit(stageTimeLimitFor(m_digitCount)),
      m_questions(generateQuestions(stageRecord, m_digitCount, m_stageTimeLimit, draws)),
      m_clocks(choices.concentrationSeconds, m_stageTimeLimit, choices.clockShown),
      m_times(questionCount, m_stageTimeLimit)
{}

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
        step.nextLookMs = nextLookMilliseconds(0.0, m_stageTimeLimit);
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
    step.nextLookMs = nextLookMilliseconds(now - m_clocks.clockStart(), m_stageTimeLimit);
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
    if (!takesAnswers() || question == m_currentQuestion || question < 1 || question > questionCount)
        return false;
    m_currentQuestion = question;
    m_times.switchTo(question, now);
    return true;
}

bool StageSession::digitTyped(double now)
{
    if (!takesAnswers())
        return false;
    m_times.digitTyped(now);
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

bool StageSession::allQuestionsAnswered() const
{
    std::vector<std::string> cevap;
    for (int q = 1; q <= questionCount; ++q)
        cevap.push_back(answer(q));
    return stage::allQuestionsAnswered(cevap);
}

// ---- leaving the stage ----------------------------------------------------------

std::optional<int> StageSession::confirmationOpened(Leaving question)
{
    if (ended() || m_asking)
        return std::nullopt;
    m_asking = question;
    return autoPressTicks(m_stageTimeLimit, m_clocks.elapsedSeconds());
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
    const double used = usedTime(stage::elapsedSeconds(m_clocks.clockStart(), now), m_stageTimeLimit);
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
