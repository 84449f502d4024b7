#include "results/ResultsScreen.h"

#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>

namespace results {

namespace {

int centred(int outer, int inner)
{
    return int(platform::numbers::roundHalfEven((outer - inner) / 2.0));
}

// Whole units and `places` decimals of a count of 10^-places units.
std::string fixedText(std::int64_t units, int places, bool trimZeros, std::string_view separator)
{
    std::int64_t scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    std::string text = units < 0 ? "-" : "";
    text += std::to_string(magnitude / std::uint64_t(scale));
    std::string fraction = std::to_string(magnitude % std::uint64_t(scale));
    fraction.insert(0, std::size_t(places) - fraction.size(), '0');
    if (trimZeros)
        fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty())
        text.append(separator).append(fraction);
    return text;
}

}  // namespace

std::string scoreText(std::int64_t scoreThousandths, std::string_view decimalSeparator)
{
    return fixedText(scoreThousandths, 3, true, decimalSeparator);
}

std::string timeText(double seconds, std::string_view decimalSeparator)
{
    const double hundredths = std::round(platform::numbers::roundHalfEven(seconds, 2) * 100.0);
    return fixedText(std::int64_t(hundredths), 2, false, decimalSeparator);
}

ResultsScreenLayout layoutResultsScreen(int width, int questionGridWidth, int questionGridHeight)
{
    ResultsScreenLayout l;
    l.notice = {24, 34, width - 48, 16};
    l.gScore = {centred(width, ScoreTable::width), 90, ScoreTable::width, ScoreTable::height};
    l.gTumSorular = {centred(width, questionGridWidth), l.gScore.top + l.gScore.height + 80, questionGridWidth,
                     questionGridHeight};
    l.btnFinish = {centred(width, 150), l.gTumSorular.top + l.gTumSorular.height + 50, 150, 50};
    return l;
}

}  // namespace results
