#pragma once

#include "platform/XmlDocument.h"
#include "stage/QuestionTimes.h"
#include "stage/StageChoices.h"
#include "stage/StageClocks.h"
#include "stage/StagePlan.h"
#include "stage/StageRecord.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// One stage as a game, without its window: the choices it was started with,
// its plan (a competition's ten N x N products, or a practice stage's), its
// questions in the stage record, the current question, the answers, the two
// clocks, how long each question took and its keystrokes, and every rule of
// how the stage ends. The stage window turns events into calls here and draws
// what comes back; every call that needs the time gets a reading of the
// monotonic clock (`now`, seconds), so a stage plays on a fake clock.
//
// Its life: loaded, then the countdown from the first activation, then the
// stage clock running, then over (finished or left). Answers and question
// switches count only while the stage clock runs. A stage ends once: whatever
// asks to end it afterwards is refused.
//
// A practice stage judges each answered question as the trainee leaves it,
// and again whenever it is left after a change.
namespace stage {

class StageSession
{
public:
    // The competition stage of `choices`: draws ten new questions into
    // `stageRecord`, which must hold the empty template
    // (buildStageRecordTemplate) and outlive the session.
    StageSession(const Choices &choices, platform::XmlDocument &stageRecord, const RandomDraws &draws);
    // A stage of `plan`, played with the entry direction, question format,
    // clock and concentration time of `choices` (its digit count is the
    // plan's). `stageRecord` holds a template of plan.questionCount questions.
    StageSession(const Choices &choices, const StagePlan &plan, platform::XmlDocument &stageRecord,
                 const RandomDraws &draws);

    const Choices &choices() const { return m_choices; }
    const StagePlan &plan() const { return m_plan; }
    bool practice() const { return m_plan.practice; }
    bool rightToLeftEntry() const { return m_choices.entryDirection == EntryDirection::RightToLeft; }
    int questionFormat() const { return m_choices.questionFormat; }
    bool timerEnabled() const { return m_choices.clockShown; }
    int concentrationSeconds() const { return m_choices.concentrationSeconds; }
    // The longer operand's digits: N of a competition's "N x N".
    int digitCount() const { return std::max(m_plan.multiplicandDigits, m_plan.multiplierDigits); }
    int multiplicandDigits() const { return m_plan.multiplicandDigits; }
    int multiplierDigits() const { return m_plan.multiplierDigits; }
    int questionCount() const { return m_plan.questionCount; }
    int questionsPerBand() const { return m_questionsPerBand; }
    // Seconds; 0 for a stage without a limit.
    int stageTimeLimit() const { return m_plan.timeLimit; }
    // The MentalMultiplication element of the stage record.
    platform::XmlElement stageQuestionsElement() const { return m_questions; }
    const StageClocks &clocks() const { return m_clocks; }
    const QuestionTimes &questionTimes() const { return m_times; }

    // ---- the countdown and the stage clock

    // True until the first activation.
    bool firstActivation() const { return m_phase == Phase::Loaded; }
    // The first activation at `now`: question 1 becomes current and the
    // countdown starts; gives its first text. Nothing on later activations.
    std::optional<std::string> activate(double now);

    struct CountdownStep
    {
        std::optional<std::string> redraw;  // the countdown's new text
        bool ended = false;  // the stage clock started at `now`
        // When the countdown's timer looks next; once it ended, when the
        // stage clock's timer looks first.
        int nextLookMs = 0;
    };
    CountdownStep countdownTick(double now);

    struct ClockStep
    {
        std::optional<std::string> redraw;  // the stage clock's new text
        bool timeUp = false;  // the limit was reached on this tick: the clock stops
        bool finished = false;  // ... and ended the stage (no box was open)
        int nextLookMs = 0;
    };
    ClockStep clockTick(double now);

    // The stage clock's time is up; the stage may still wait for the answer
    // of an open box.
    bool timeIsUp() const { return m_clocks.phase() == StageClocks::Phase::TimeUp; }
    // A click on the clock: the other display at its next redraw.
    void toggleShowRemainingTime() { m_clocks.toggleShowRemainingTime(); }
    bool showRemainingTime() const { return m_clocks.showRemainingTime(); }

    // ---- answers and the question navigator

    // Keys that change answers, marks or the current question count: only
    // while the stage clock runs.
    bool takesAnswers() const;
    // 0 before the first activation, then 1 .. questionCount().
    int currentQuestion() const { return m_currentQuestion; }
    // `question` becomes current at `now`; false when nothing changed (the
    // same question, or answers are not taken). A practice stage judges the
    // question left.
    bool switchTo(int question, double now);
    // Digit `digit` typed into answer cell `cell` (1 = the leftmost) of the
    // current question at `now`; false when refused.
    bool digitTyped(char digit, int cell, double now);
    // The digit in answer cell `cell` of the current question erased at `now`.
    bool digitErased(int cell, double now);
    // The current question's answer (cevap) is now `cevap`; false when refused.
    bool storeAnswer(const std::string &cevap);
    std::string answer(int question) const;
    // The question's operands and product, as the stage record holds them.
    Operands operands(int question) const;
    std::string product(int question) const;
    bool allQuestionsAnswered() const;

    // What a practice stage shows of an answer: nothing until the question is
    // left with an answer in it, then whether it was right, until the answer
    // is emptied. A competition stage judges nothing while it runs.
    enum class Verdict { None, Right, Wrong };
    Verdict verdict(int question) const;

    // ---- leaving the stage

    enum class Leaving { GoBack, Finish };
    enum class Outcome { Continue, Finished, WentBack };

    // The box asking to leave may open: the seconds after which it answers
    // No by itself (0 or less: never). nullopt when the stage is over or a
    // box is already open, since a second box would run inside the first
    // one's loop and its Yes would end the stage under the first box.
    std::optional<int> confirmationOpened(Leaving question);
    // The open box was answered at `now`. Yes finishes or leaves as asked;
    // No goes on, unless the time ran out behind the box: then it finishes.
    Outcome confirmationAnswered(bool yes, double now);
    bool askingToLeave() const { return m_asking.has_value(); }

    bool ended() const { return m_phase == Phase::Over; }
    // Continue while the stage is not over.
    Outcome outcome() const { return m_outcome; }

private:
    enum class Phase { Loaded, Playing, Over };
    platform::XmlElement questionElement(int question) const;
    // Writes used_time; false when the stage was already over.
    bool finish(double now);
    bool end(Outcome outcome);

    void judge(int question);

    Choices m_choices;
    StagePlan m_plan;
    int m_questionsPerBand;
    platform::XmlElement m_questions;
    StageClocks m_clocks;
    QuestionTimes m_times;
    Phase m_phase = Phase::Loaded;
    Outcome m_outcome = Outcome::Continue;
    int m_currentQuestion = 0;
    std::optional<Leaving> m_asking;  // the question of the open box
    std::vector<Verdict> m_verdicts;
};

}  // namespace stage
