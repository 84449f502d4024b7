#include "stage/AnswerMarks.h"

#include <algorithm>

namespace stage {

std::vector<MarkedDigit> markedAnswer(std::string_view product, std::string_view answer)
{
    std::vector<MarkedDigit> cells;
    if (answer.empty())
        return cells;
    const std::size_t positions = std::max(product.size(), answer.size());
    cells.reserve(positions);
    for (std::size_t p = positions; p >= 1; --p) {
        const char typed = digitFromUnits(answer, p);
        const char right = digitFromUnits(product, p);
        const DigitMark mark = typed == '\0' ? DigitMark::Missing
            : typed == right                 ? DigitMark::Plain
                                             : DigitMark::Wrong;
        cells.push_back({typed, mark});
    }
    return cells;
}

std::vector<MarkedDigit> unmarkedDigits(std::string_view number)
{
    std::vector<MarkedDigit> cells;
    cells.reserve(number.size());
    for (const char c : number)
        cells.push_back({c, DigitMark::Plain});
    return cells;
}

}  // namespace stage
