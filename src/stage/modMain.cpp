#include "stage/modMain.h"

#include <cstdint>
#include <stdexcept>

namespace modMain {

std::string multiplyDigitStrings(std::string_view first, std::string_view second)
{
    // The longer string, or `first` when both are as long.
    const std::string_view longer = first.size() < second.size() ? second : first;
    const std::string_view shorterRaw = first.size() < second.size() ? first : second;
    const size_t n = longer.size();
    const std::string shorter = std::string(n - shorterRaw.size(), '0') + std::string(shorterRaw);

    for (std::string_view s : {longer, std::string_view(shorter)}) {
        for (char c : s) {
            if (c < '0' || c > '9')
                throw std::invalid_argument("multiplyDigitStrings: not a decimal digit");
        }
    }
    auto digit = [](char c) { return static_cast<std::uint64_t>(c - '0'); };

    if (n == 0)
        return {};

    // Column c (1 = units) adds the digit pairs whose places from the right,
    // counted from 1, add up to c + 1. Written from the units end backwards.
    std::string reversed;
    reversed.reserve(2 * n);
    std::uint64_t carry = 0;
    for (size_t c = 1; c <= 2 * n - 1; ++c) {
        std::uint64_t sum = carry;
        // place i of `longer` (from the right) pairs with place c + 1 - i of `shorter`.
        const size_t lowest = c > n ? c - n + 1 : 1;
        const size_t highest = c < n ? c : n;
        for (size_t i = lowest; i <= highest; ++i)
            sum += digit(longer[n - i]) * digit(shorter[n - (c + 1 - i)]);
        reversed.push_back(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    std::string result;
    if (carry > 0)
        result = std::to_string(carry);
    result.append(reversed.rbegin(), reversed.rend());
    return result;
}

}  // namespace modMain
