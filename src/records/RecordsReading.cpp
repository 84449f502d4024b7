#include "records/RecordsReading.h"

#include "records/RecordsScreen.h"
#include "results/ResultsScreen.h"
#include "stage/AnswerMarks.h"

namespace records {

namespace {

// "1", "1 and 3", "1, 3 and 4".
std::string listed(const std::vector<int> &numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace

std::vector<std::string> plotRowTexts(const std::vector<ScorePoint> &scores, std::size_t index,
                                      std::int64_t lastTenAverage, std::string_view decimalSeparator)
{
    if (index >= scores.size())
        return {};
    const ScorePoint &stage = scores[index];
    return {std::to_string(index + 1), dateText(stage.playedAt),
            results::scoreText(stage.scoreThousandths, decimalSeparator),
            results::scoreText(lastTenAverage, decimalSeparator)};
}

std::string wrongDigitsText(const std::string &product, const std::string &answer)
{
    if (answer.empty() || answer == product)
        return {};
    // The cells as the review marks them, from the units up.
    const std::vector<stage::MarkedDigit> cells = stage::markedAnswer(product, answer);
    std::vector<int> wrong;
    std::vector<int> missing;
    for (std::size_t position = 1; position <= cells.size(); ++position) {
        const stage::DigitMark mark = cells[cells.size() - position].mark;
        if (mark == stage::DigitMark::Wrong)
            wrong.push_back(int(position));
        else if (mark == stage::DigitMark::Missing)
            missing.push_back(int(position));
    }
    std::string text;
    if (!wrong.empty())
        text = (wrong.size() == 1 ? "Wrong digit at position " : "Wrong digits at positions ") + listed(wrong)
            + " from the units";
    if (!missing.empty()) {
        if (!text.empty())
            text += ". ";
        text += (missing.size() == 1 ? "No digit at position " : "No digits at positions ") + listed(missing);
    }
    return text;
}

}  // namespace records
