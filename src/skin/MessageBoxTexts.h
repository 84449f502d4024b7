#pragma once

#include <string>
#include <string_view>

// What a screen reader reads of the Yes/No box beyond its question: when it
// answers by itself. Plain text, for the box's accessible description.
namespace modMsgBox {

// "Answers No by itself in 5 seconds", "... in 1 second": `ticksLeft` ticks
// of `tickInterval` milliseconds, counted up to whole seconds. Empty when no
// tick is left.
std::string autoAnswerText(std::string_view button, int ticksLeft, int tickInterval);

}  // namespace modMsgBox
