#pragma once

#include "platform/PixelRect.h"
#include "practice/PracticeChoices.h"
#include "records/History.h"
#include "records/RecordsScreen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The practice window's parts as texts and pixels, widget-free: the six
// lists the trainee chooses from, the mistakes waiting by size, the ladder,
// the line saying what START plays, and START and FINISH.
namespace practice {

// The choice lists, left to right, and the order Tab takes.
enum ChoiceList { Multiplicand, Multiplier, Questions, Limit, Entry, From, choiceListCount };

struct ChoiceListShape
{
    const char *title;
    int width;
};
inline constexpr std::array<ChoiceListShape, choiceListCount> choiceLists{{
    {"Multiplicand digits", 120},
    {"Multiplier digits", 120},
    {"Questions", 80},
    {"Time limit", 96},
    {"Type the answer from", 128},
    {"Questions from", 128},
}};

// Each list's rows, and which row the choices make current.
std::vector<std::string> choiceRows(ChoiceList list);
int choiceRow(ChoiceList list, const PracticeChoices &choices);
// The choices with row `row` of `list` chosen.
PracticeChoices withChoice(ChoiceList list, int row, PracticeChoices choices);

// The list of mistakes waiting by size, and of the ladder's steps.
records::ListColumns mistakeColumns();
std::vector<std::string> mistakeRowTexts(const records::MistakeCount &count);
records::ListColumns ladderColumns();
std::vector<std::string> ladderRowTexts(int step, std::string_view decimalSeparator);

// What START plays with `choices`, in words; or, for my mistakes with none
// waiting at the chosen size, that there is nothing to play (`offered`
// false). `waiting` is how many wait at the chosen size, `ladderStep` the
// trainee's step.
struct StartLine
{
    std::string text;
    bool offered = true;
};
StartLine startLine(const PracticeChoices &choices, std::int64_t waiting, int ladderStep,
                    std::string_view decimalSeparator);

struct PracticeScreenLayout
{
    static constexpr int titleHeight = 16;
    static constexpr const char *mistakesTitle = "My mistakes, by size (Enter practises them)";
    static constexpr const char *noMistakesTitle = "My mistakes: none waits";
    static constexpr const char *ladderTitle = "The ladder and each step's target (yours is marked)";
    platform::PixelRect notice;  // the history's trouble, when there is any
    std::array<platform::PixelRect, choiceListCount> choices;
    platform::PixelRect startLine;
    platform::PixelRect mistakes;
    platform::PixelRect ladder;
    platform::PixelRect btnStart;
    platform::PixelRect btnFinish;
};

// layoutPracticeScreen for a window of `width` x `height` pixels (1024 x 743
// at the least): the notice's line at the top, the six choice lists in a row
// under it (as high as the longest list), the line of what START plays, then
// the mistakes list on the left and the ladder on the right down to the
// buttons, START and FINISH (150 x 50, as the stage's) centred at the bottom. Every list has
// its title in the 16 pixels above it.
PracticeScreenLayout layoutPracticeScreen(int width, int height);

}  // namespace practice
