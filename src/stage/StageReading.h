#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a screen reader reads of the stage window, as plain texts: each
// question of the question list, and the name of the answer grid, which
// follows the current question.
namespace stage {

// "Question 3: 887 x 905, answer 80"; "..., no answer" before a digit is kept.
// `answer` is the question's cevap (a gap inside stays a space). With a
// practice verdict shown, ", right", or ", wrong, product 802735".
std::string questionItemText(int question, std::string_view multiplicand, std::string_view multiplier,
                             std::string_view answer, std::optional<bool> right = std::nullopt,
                             std::string_view product = {});

// "Answer to question 3: 887 x 905".
std::string answerGridName(int question, std::string_view multiplicand, std::string_view multiplier);

}  // namespace stage
