#pragma once

#include <optional>
#include <string>
#include <string_view>

// Number conversions that never depend on the user's locale.
namespace platform::numbers {

// Nearest integer, a half going to the even neighbour (294.5 -> 294, 295.5 -> 296).
double roundHalfEven(double value);

// value rounded half-even to `decimals` places. The tie is decided on the
// shortest decimal text of the value, the number a person reads, not on its
// binary approximation: 2.675 gives 2.68, 2.665 gives 2.66, 0.125 gives 0.12.
double roundHalfEven(double value, int decimals);

// Whole decimal number: optional sign, digits, nothing else. Empty, "12a",
// "1.5" and values outside int's range give nullopt.
std::optional<int> parseInteger(std::string_view text);

// Decimal number with "." as the separator (no exponent, no locale).
std::optional<double> parseDecimal(std::string_view text);

// value with at most `decimals` places, trailing zeros and a bare "." dropped:
// 37.52, 120, 45.5. "." is the separator whatever the locale.
std::string formatDecimal(double value, int decimals);

}  // namespace platform::numbers
