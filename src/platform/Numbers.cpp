#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace platform::numbers {

double roundHalfEven(double value)
{
    // std::nearbyint honours the current rounding mode, which is
    // round-to-nearest-even unless somebody changed it; do it by hand instead.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Shortest text that reads back as `value`: its digits are the decimal
    // number the value stands for, so ties are decided on them.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return value;
    std::string text(buffer, end);
    const auto point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= static_cast<size_t>(decimals))
        return value;

    const bool negative = text.front() == '-';
    std::string digits = text.substr(negative ? 1 : 0);
    const auto dot = digits.find('.');
    std::string kept = digits.substr(0, dot) + digits.substr(dot + 1, decimals);
    const std::string rest = digits.substr(dot + 1 + decimals);

    bool up;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] < '5') {
        up = false;
    } else {
        const bool moreAfterFive = rest.find_first_not_of('0', 1) != std::string::npos;
        up = moreAfterFive || ((kept.back() - '0') % 2 == 1);
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    kept.insert(kept.size() - decimals, ".");
    double result = 0.0;
    std::from_chars(kept.data(), kept.data() + kept.size(), result);
    return negative ? -result : result;
}

std::optional<int> parseInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(std::string_view text)
{
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatDecimal(double value, int decimals)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, roundHalfEven(value, decimals),
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string text(buffer, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

}  // namespace platform::numbers
