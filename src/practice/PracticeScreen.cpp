#include "practice/PracticeScreen.h"

#include "practice/Ladder.h"

#include <algorithm>

namespace practice {

namespace {

constexpr std::array<const char *, 2> entryRows = {"right to left", "left to right"};
constexpr std::array<Source, 3> sources = {Source::Random, Source::Mistakes, Source::Ladder};
constexpr std::array<const char *, 3> sourceRows = {"random draws", "my mistakes", "the ladder"};

std::string secondsText(std::int64_t ms, std::string_view separator)
{
    const std::int64_t tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + std::string(separator) + std::to_string(tenths % 10) + " s";
}

std::string sizeText(int multiplicand, int multiplier)
{
    return std::to_string(multiplicand) + " x " + std::to_string(multiplier);
}

template<typename T, std::size_t N>
int indexOf(const std::array<T, N> &values, T value)
{
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? 0 : int(it - values.begin());
}

}  // namespace

std::vector<std::string> choiceRows(ChoiceList list)
{
    std::vector<std::string> rows;
    switch (list) {
    case Multiplicand:
    case Multiplier:
        for (int digits = 1; digits <= stage::StagePlan::maxDigits; ++digits)
            rows.push_back(std::to_string(digits) + (digits == 1 ? " digit" : " digits"));
        break;
    case Questions:
        for (const int count : questionCounts)
            rows.push_back(std::to_string(count));
        break;
    case Limit:
        for (const int minutes : limitMinutes)
            rows.push_back(minutes == 0 ? "none" : std::to_string(minutes) + " min");
        break;
    case Entry:
        rows.assign(entryRows.begin(), entryRows.end());
        break;
    case From:
        rows.assign(sourceRows.begin(), sourceRows.end());
        break;
    case choiceListCount:
        break;
    }
    return rows;
}

int choiceRow(ChoiceList list, const PracticeChoices &choices)
{
    switch (list) {
    case Multiplicand:
        return choices.multiplicandDigits - 1;
    case Multiplier:
        return choices.multiplierDigits - 1;
    case Questions:
        return indexOf(questionCounts, choices.questionCount);
    case Limit:
        return indexOf(limitMinutes, choices.limitMinutes);
    case Entry:
        return choices.entryDirection == stage::EntryDirection::RightToLeft ? 0 : 1;
    case From:
        return indexOf(sources, choices.source);
    case choiceListCount:
        break;
    }
    return 0;
}

PracticeChoices withChoice(ChoiceList list, int row, PracticeChoices choices)
{
    const int rows = int(choiceRows(list).size());
    if (row < 0 || row >= rows)
        return choices;
    switch (list) {
    case Multiplicand:
        choices.multiplicandDigits = row + 1;
        break;
    case Multiplier:
        choices.multiplierDigits = row + 1;
        break;
    case Questions:
        choices.questionCount = questionCounts[std::size_t(row)];
        break;
    case Limit:
        choices.limitMinutes = limitMinutes[std::size_t(row)];
        break;
    case Entry:
        choices.entryDirection = row == 0 ? stage::EntryDirection::RightToLeft : stage::EntryDirection::LeftToRight;
        break;
    case From:
        choices.source = sources[std::size_t(row)];
        break;
    case choiceListCount:
        break;
    }
    return choices;
}

records::ListColumns mistakeColumns()
{
    return {{96, 96}, {"Size", "Waiting"}, {false, true}};
}

std::vector<std::string> mistakeRowTexts(const records::MistakeCount &count)
{
    return {sizeText(count.multiplicandDigits, count.multiplierDigits), std::to_string(count.count)};
}

records::ListColumns ladderColumns()
{
    return {{56, 96, 144}, {"Step", "Size", "Target a question"}, {true, false, true}};
}

std::vector<std::string> ladderRowTexts(int step, std::string_view decimalSeparator)
{
    return {std::to_string(step), ladderStepText(step), secondsText(ladderTargetMs(step), decimalSeparator)};
}

StartLine startLine(const PracticeChoices &choices, std::int64_t waiting, int ladderStep,
                    std::string_view decimalSeparator)
{
    const std::string limit
        = choices.limitMinutes == 0 ? "no time limit" : "a limit of " + std::to_string(choices.limitMinutes) + " min";
    const std::string size = sizeText(choices.multiplicandDigits, choices.multiplierDigits);
    switch (choices.source) {
    case Source::Random:
        return {"START plays " + std::to_string(choices.questionCount) + " products of " + size + " drawn at random, "
                + limit + "."};
    case Source::Mistakes:
        if (waiting <= 0)
            return {"No mistakes wait at " + size + ": choose a size from the list of mistakes, or another source.",
                    false};
        return {"START plays " + std::to_string(std::min<std::int64_t>(waiting, choices.questionCount))
                + " of your mistakes at " + size + ", the newest first, " + limit + "."};
    case Source::Ladder:
        break;
    }
    return {"START plays ten products of " + ladderStepText(ladderStep) + ", step " + std::to_string(ladderStep)
            + " of the ladder (target " + secondsText(ladderTargetMs(ladderStep), decimalSeparator) + " a question), "
            + limit + "."};
}

PracticeScreenLayout layoutPracticeScreen(int width, int height)
{
    constexpr int side = 24;
    constexpr int gap = 14;
    constexpr int title = PracticeScreenLayout::titleHeight;
    constexpr int row = records::listRowHeight;
    PracticeScreenLayout l;
    l.notice = {side, 34, width - 2 * side, 16};

    // Each list as high as its caption and ten rows: the digit lists show
    // every row.
    const int choicesTop = l.notice.top + l.notice.height + 6 + title;
    const int choicesHeight = row + 10 * row + 2;
    int left = side;
    for (std::size_t i = 0; i < choiceLists.size(); ++i) {
        l.choices[i] = {left, choicesTop, choiceLists[i].width, choicesHeight};
        left += choiceLists[i].width + gap;
    }
    l.startLine = {side, choicesTop + choicesHeight + 10, width - 2 * side, 18};

    // Buttons of the stage's size, whose pictures are drawn for it.
    constexpr int buttonWidth = 150;
    constexpr int buttonHeight = 50;
    const int buttonsTop = height - 24 - buttonHeight;
    const int lowerTop = l.startLine.top + l.startLine.height + 10 + title;
    const int lowerHeight = std::max(buttonsTop - 16 - lowerTop, 3 * row);
    const int mistakesWidth = 240;
    l.mistakes = {side, lowerTop, mistakesWidth, lowerHeight};
    l.ladder = {side + mistakesWidth + 3 * gap, lowerTop, 320, lowerHeight};

    const int buttonsLeft = (width - (2 * buttonWidth + 24)) / 2;
    l.btnStart = {buttonsLeft, buttonsTop, buttonWidth, buttonHeight};
    l.btnFinish = {buttonsLeft + buttonWidth + 24, buttonsTop, buttonWidth, buttonHeight};
    return l;
}

}  // namespace practice
