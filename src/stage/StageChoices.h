#pragma once

// The five choices a stage is played with, as the settings screen offers
// them and settings.xml keeps them.
namespace stage {

enum class EntryDirection {
    RightToLeft,
    LeftToRight,
};

struct Choices
{
    EntryDirection entryDirection = EntryDirection::RightToLeft;
    int digitCount = 8;  // N of the question type "N x N", 3..10
    int questionFormat = 1;  // 1 operands stacked, 2 on one line
    bool clockShown = true;  // "Timer is enabled :"
    int concentrationSeconds = 60;  // one of the concentration list's entries

    bool operator==(const Choices &) const = default;
};

}  // namespace stage
