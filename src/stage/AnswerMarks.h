#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// An answer shown beside its product with the wrong digits marked: which
// digit cells are marked and why. The two numbers are aligned on their units
// digits, as a product is written; widget-free, for any window that shows a
// judged answer digit by digit.
namespace stage {

// The digit of `digits` at position `p` (1 = units), '\0' where it has none.
inline char digitFromUnits(std::string_view digits, std::size_t p)
{
    return p >= 1 && p <= digits.size() ? digits[digits.size() - p] : '\0';
}

enum class DigitMark {
    Plain,  // the product has this digit here
    Wrong,  // another digit, or one the product has no place for
    Missing,  // the product has a digit here, the answer none (a too-short answer)
};

struct MarkedDigit
{
    char digit = '\0';  // '\0' for a Missing cell
    DigitMark mark = DigitMark::Plain;
    bool operator==(const MarkedDigit &) const = default;
};

// The answer's cells, left to right, one per position from the higher of the
// two numbers' leading positions down to the units: each of the answer's
// digits Plain or Wrong, and a Missing cell at each place the product has a
// digit and the answer has none. An empty answer has no cell (nothing of it
// can be compared: the caller says in words that none was given).
std::vector<MarkedDigit> markedAnswer(std::string_view product, std::string_view answer);

// The digits of `number`, left to right, none marked: a number drawn by the
// same means as a marked answer beside it.
std::vector<MarkedDigit> unmarkedDigits(std::string_view number);

}  // namespace stage
