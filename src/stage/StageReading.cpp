#include "stage/StageReading.h"

namespace stage {

namespace {

std::string question(int number, std::string_view multiplicand, std::string_view multiplier)
{
    return "question " + std::to_string(number) + ": " + std::string(multiplicand) + " x " + std::string(multiplier);
}

}  // namespace

std::string questionItemText(int number, std::string_view multiplicand, std::string_view multiplier,
                             std::string_view answer, std::optional<bool> right, std::string_view product)
{
    std::string text = "Q" + question(number, multiplicand, multiplier).substr(1);
    text += answer.empty() ? ", no answer" : ", answer " + std::string(answer);
    if (right)
        text += *right ? ", right" : ", wrong, product " + std::string(product);
    return text;
}

std::string answerGridName(int number, std::string_view multiplicand, std::string_view multiplier)
{
    return "Answer to " + question(number, multiplicand, multiplier);
}

}  // namespace stage
