#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// `secondsSince1970` in the local time zone as strftime's `format` writes it
// (at most 63 bytes); nullopt when the system cannot convert the time.
std::optional<std::string> localTimeText(std::int64_t secondsSince1970, const char *format);

}  // namespace platform
