#pragma once

#include <optional>
#include <string>

// The stage's two clocks: the concentration countdown and the stage clock,
// as texts computed from readings of a monotonic clock (platform/
// MonotonicClock.h). The window's 10 ms timers only decide when to look; each
// tick passes the current reading and draws what comes back.
namespace stage {

// "mm:ss" for a number of seconds: rounded to a whole second, halves to the
// even neighbour (0.5 is 00:00, 1.5 is 00:02); negative is 00:00. Each field
// is the last two digits of its number.
std::string clockText(double seconds);

// The clock before the stage clock runs: the limit, whole minutes and seconds.
std::string initialClockText(int stageTimeLimit);

// The elapsed seconds between two readings, rounded half-even to two decimals.
double elapsedSeconds(double start, double now);

// The countdown's two digits `elapsed` seconds into a countdown of
// `concentrationSeconds`: the time left, rounded to two decimals and then to
// a whole second (halves to even), so "05" turns "04" at 0.5 s; "00" once
// nothing is left, which is also when the countdown ends.
struct CountdownText
{
    std::string text;
    bool ended = false;
    bool operator==(const CountdownText &) const = default;
};
CountdownText countdownText(int concentrationSeconds, double elapsed);

// How long the window's timer may sleep before it must look at the clock
// again, `elapsed` seconds into a countdown or stage clock that ends at `end`
// seconds. The shown whole second changes only as the elapsed time passes a
// half second (between 0.495 and 0.515 past a whole second, after the two
// roundings) and the run ends at end - 0.005; near those moments the answer
// is the 10 ms tick, between them the timer sleeps until just before the
// next one. Looking every 10 ms all along shows the same, at a hundred
// wake-ups a second.
int nextLookMilliseconds(double elapsed, int end);

// The clocks of one stage: loaded, then the countdown, then the stage clock
// running, then time up at the limit. Ticks outside their phase do nothing.
// A stage without a limit (0) never runs out of time; its clock shows the
// time used only.
class StageClocks
{
public:
    enum class Phase { Loaded, Countdown, Running, TimeUp };

    StageClocks(int concentrationSeconds, int stageTimeLimit, bool timerEnabled);

    bool hasLimit() const { return m_stageTimeLimit > 0; }
    // When a run of the stage clock ends for nextLookMilliseconds: the
    // limit, or far beyond any stage without one.
    int clockEnd() const;

    Phase phase() const { return m_phase; }

    // The clock box's text before the stage clock runs; nothing to draw when
    // the timer is not shown.
    std::optional<std::string> initialClockDisplay() const;

    // Starts the countdown at `now` and gives its first text ("05" for 5).
    std::string startConcentration(double now);

    struct CountdownTick
    {
        std::string text;
        bool changed = false;  // differs from the text last given: repaint
        bool ended = false;  // the countdown is over and the stage clock starts at `now`
    };
    CountdownTick countdownTick(double now);

    struct StageTick
    {
        double elapsedSeconds = 0.0;
        std::optional<std::string> redraw;  // the clock box's new text, when it changes
        bool reachedLimit = false;  // time is up on this tick: end the stage
    };
    // Redraws the box only when the elapsed time passes a whole second (and
    // only when the timer is shown), then in the chosen display: the time
    // left, or the time used. After the limit nothing changes any more.
    StageTick stageTick(double now);

    // A click on the clock: the other display, seen at the next redraw.
    // Without a limit there is only the time used.
    void toggleShowRemainingTime() { m_showRemainingTime = hasLimit() && !m_showRemainingTime; }
    bool showRemainingTime() const { return m_showRemainingTime; }

    // When the running countdown, later the stage clock, started.
    double clockStart() const { return m_clockStart; }
    // The stage time used so far (two decimals), 0 until the stage clock runs.
    double elapsedSeconds() const { return m_elapsedSeconds; }

private:
    int m_concentrationSeconds;
    int m_stageTimeLimit;
    bool m_timerEnabled;
    bool m_showRemainingTime;
    Phase m_phase = Phase::Loaded;
    double m_clockStart = 0.0;
    double m_elapsedSeconds = 0.0;
    std::string m_countdownText;
    std::string m_lastClockText;
};

}  // namespace stage
