#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

std::optional<std::string> localTimeText(std::int64_t secondsSince1970, const char *format)
{
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return std::nullopt;
    char text[64] = "";
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace platform
