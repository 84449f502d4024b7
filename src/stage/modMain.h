#pragma once

#include <string>
#include <string_view>

namespace modMain {

// The product of two numbers written as decimal digit strings, worked column
// by column as in long multiplication, so operands of any length multiply
// exactly (a 20-digit product does not fit a 64-bit integer).
//
// The shorter input is padded on the left with "0" to the length n of the
// longer one; the result has exactly 2n - 1 digits when the product is below
// 10^(2n - 1), else 2n, with its leading zeros kept ("1" x "123" gives
// "00123"). Two empty inputs give ""; one empty input counts as n zeros.
// Throws std::invalid_argument for a character that is not a decimal digit.
std::string multiplyDigitStrings(std::string_view first, std::string_view second);

}  // namespace modMain
