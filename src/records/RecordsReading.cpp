#include "records/RecordsReading.h"

#include "records/RecordsScreen.h"
#include "results/ResultsScreen.h"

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
    const std::vector<bool> marked = differingDigits(product, answer);
    std::vector<int> positions;
    for (std::size_t i = marked.size(); i-- > 0;)
        if (marked[i])
            positions.push_back(int(answer.size() - i));
    std::string text;
    if (!positions.empty())
        text = (positions.size() == 1 ? "Wrong digit at position " : "Wrong digits at positions ") + listed(positions)
            + " from the units";
    if (answer.size() != product.size()) {
        if (!text.empty())
            text += ". ";
        text += "The answer has " + std::to_string(answer.size()) + " digits, the product "
            + std::to_string(product.size());
    }
    return text;
}

}  // namespace records
