#pragma once

#include "platform/CellRange.h"

#include <array>
#include <string>
#include <string_view>

// What a screen reader reads of the results window, as plain texts and
// cells: the score table's three labels, and each question of the review.
namespace results {

// The score table read as three labels: "SCORE" with the score, and each
// time's caption with its value.
inline constexpr std::array<platform::CellRange, 3> scoreLabels{{{0, 0, 1, 0}, {0, 1, 0, 2}, {1, 1, 1, 2}}};

// "Question 3: 887 x 905 = 802735, answer 802735, right"; a wrong answer
// "..., answer 80, wrong", none "..., no answer, wrong". `cleaned` is the
// answer as scoring left it in cevap, right when it is `dogrucevap` (the
// review's tick); numbers read as the review shows them.
std::string reviewItemText(int question, std::string_view multiplicand, std::string_view multiplier,
                           std::string_view dogrucevap, std::string_view cleaned);

}  // namespace results
