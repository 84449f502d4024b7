#include "results/ReviewGrid.h"

#include "skin/AtlasRegions.h"

#include <algorithm>

namespace results {

namespace {

constexpr int twipsPerPixel = 15;
constexpr int blockCols = 4;  // gap or labels, left margin, content, right margin
constexpr int bandRows = 10;
constexpr int rightMargin = 6;

// What each column gives, at most, when the grid is too wide: down to these.
constexpr int narrowestLabels = 72;  // "QUESTION" at 10 points with the text padding
constexpr int narrowestMargin = 4;
constexpr int narrowestGap = 2;  // the light outer lines of the blocks on each side
constexpr int narrowestContent = 167;  // a twenty-digit product at 9.5 points with the text padding

// `size` (of `count` columns) gives what it can of `excess`, evenly.
void give(int &size, int count, int least, int &excess)
{
    const int each = std::clamp((excess + count - 1) / count, 0, std::max(size - least, 0));
    size -= each;
    excess -= each * count;
}

}  // namespace

ReviewGridGeometry::ReviewGridGeometry(int settingsInnerWidth)
    : m_wide(settingsInnerWidth >= 1280), m_contentWidth(m_wide ? 194 : 168)
{
    // The grid and its control frame stand inside the window's outline.
    const int room = settingsInnerWidth - 2 * atlas::windowInteriorInset - 2 * atlas::frameRingWidth;
    int excess = width() - room;
    give(m_labelWidth, 1, narrowestLabels, excess);
    give(m_marginWidth, 2 * questionsPerBand, narrowestMargin, excess);
    give(m_gapWidth, questionsPerBand - 1, narrowestGap, excess);
    give(m_contentWidth, questionsPerBand, narrowestContent, excess);
}

std::vector<stage::SizeStep> ReviewGridGeometry::rowHeightSteps() const
{
    std::vector<stage::SizeStep> steps{{-1, 20 * twipsPerPixel}};
    for (int row : {0, 1, 7, 9, 11, 17, 19, 20})
        steps.push_back({row, 6 * twipsPerPixel});
    for (int row : {3, 5, 13, 15})
        steps.push_back({row, 4 * twipsPerPixel});
    return steps;
}

std::vector<stage::SizeStep> ReviewGridGeometry::colWidthSteps() const
{
    const int byPlace[blockCols] = {m_gapWidth, m_marginWidth, m_contentWidth, m_marginWidth};
    std::vector<stage::SizeStep> steps;
    for (int c = 0; c < colCount; ++c)
        steps.push_back({c, byPlace[c % blockCols] * twipsPerPixel});
    steps.push_back({0, m_labelWidth * twipsPerPixel});
    steps.push_back({colCount - 1, rightMargin * twipsPerPixel});
    return steps;
}

stage::CellAddress ReviewGridGeometry::blockBase(int question)
{
    const int i = question - 1;
    return {bandRows * (i / questionsPerBand), blockCols * (i % questionsPerBand)};
}

platform::CellRange ReviewGridGeometry::blockArea(int question)
{
    const auto [R, C] = blockBase(question);
    return {R + 1, C + 1, R + 9, C + 3};
}

stage::CellAddress ReviewGridGeometry::operandCell(int question, int operand)
{
    const auto [R, C] = blockBase(question);
    return {R + (operand == 1 ? 2 : 4), C + 2};
}

stage::CellAddress ReviewGridGeometry::productCell(int question)
{
    const auto [R, C] = blockBase(question);
    return {R + 6, C + 2};
}

stage::CellAddress ReviewGridGeometry::answerCell(int question)
{
    const auto [R, C] = blockBase(question);
    return {R + 8, C + 2};
}

std::array<BlockLine, 10> ReviewGridGeometry::frameLines(int question)
{
    using stage::Side;
    const auto [R, C] = blockBase(question);
    const std::uint32_t light = colours::frameLight;
    const std::uint32_t dark = colours::frameDark;
    return {{
        {{R + 1, C, R + 9, C}, Side::Right, light, 1},
        {{R + 1, C + 1, R + 9, C + 1}, Side::Left, dark, 1},
        {{R + 1, C + 3, R + 9, C + 3}, Side::Right, dark, 1},
        {{R + 1, C + 4, R + 9, C + 4}, Side::Left, light, 1},
        {{R, C + 1, R, C + 3}, Side::Bottom, light, 1},
        {{R + 1, C + 1, R + 1, C + 3}, Side::Top, dark, 1},
        {{R + 9, C + 1, R + 9, C + 3}, Side::Bottom, dark, 1},
        {{R + 10, C + 1, R + 10, C + 3}, Side::Top, light, 1},
        {{R + 3, C + 2, R + 3, C + 3}, Side::Top, dark, 1},
        {{R + 5, C + 2, R + 5, C + 3}, Side::Top, dark, 3},
    }};
}

std::array<ReviewGridGeometry::Label, 4> ReviewGridGeometry::labels()
{
    return {{{{6, 0}, "QUESTION"}, {{8, 0}, "ANSWER"}, {{16, 0}, "QUESTION"}, {{18, 0}, "ANSWER"}}};
}

std::string numberDigits(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(text);
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return std::string(text.substr(first));
}

AnswerCellText answerCellText(std::string_view cleaned, std::string_view dogrucevap)
{
    if (cleaned == dogrucevap)
        return {true, " "};
    if (cleaned.empty())
        return {false, " "};
    return {false, numberDigits(cleaned)};
}

}  // namespace results
