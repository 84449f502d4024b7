#include "results/ResultsReading.h"

#include "results/ReviewGrid.h"

namespace results {

std::string reviewItemText(int question, std::string_view multiplicand, std::string_view multiplier,
                           std::string_view dogrucevap, std::string_view cleaned)
{
    std::string text = "Question " + std::to_string(question) + ": " + std::string(multiplicand) + " x "
        + std::string(multiplier) + " = " + numberDigits(dogrucevap);
    if (cleaned.empty())
        return text + ", no answer, wrong";
    return text + ", answer " + numberDigits(cleaned) + (cleaned == dogrucevap ? ", right" : ", wrong");
}

}  // namespace results
