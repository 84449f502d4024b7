#include "skin/MessageBoxTexts.h"

#include <algorithm>

namespace modMsgBox {

std::string autoAnswerText(std::string_view button, int ticksLeft, int tickInterval)
{
    if (ticksLeft <= 0)
        return {};
    const long long milliseconds = static_cast<long long>(ticksLeft) * std::max(tickInterval, 0);
    const long long seconds = (milliseconds + 999) / 1000;
    return "Answers " + std::string(button) + " by itself in " + std::to_string(seconds)
        + (seconds == 1 ? " second" : " seconds");
}

}  // namespace modMsgBox
