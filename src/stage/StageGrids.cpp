#include "stage/StageGrids.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <numeric>

namespace stage {

namespace {

constexpr int twipsPerPixel = 15;
constexpr int bandRows = 7;  // six block rows and the row before the next band
constexpr int blockCols = 5;  // gap, margin, sign, number, margin

}  // namespace

std::vector<int> appliedSizes(int count, const std::vector<SizeStep> &steps)
{
    std::vector<int> sizes(std::size_t(std::max(count, 0)), 0);
    for (const SizeStep &step : steps) {
        if (step.index == -1)
            std::fill(sizes.begin(), sizes.end(), step.twips);
        else if (step.index >= 0 && step.index < count)
            sizes[std::size_t(step.index)] = step.twips;
    }
    return sizes;
}

int pixelsFromTwips(const std::vector<int> &twips, double extraPixels)
{
    const long total = std::accumulate(twips.begin(), twips.end(), 0L);
    return int(platform::numbers::roundHalfEven(double(total) / twipsPerPixel + extraPixels));
}

int questionsPerBand(int digitCount)
{
    return digitCount <= 8 ? 5 : 4;
}

QuestionListGeometry::QuestionListGeometry(int digitCount)
    : m_digitCount(digitCount), m_perBand(stage::questionsPerBand(digitCount))
{}

int QuestionListGeometry::rowCount() const
{
    return m_digitCount <= 8 ? 15 : 22;
}

int QuestionListGeometry::colCount() const
{
    return m_perBand * blockCols + 1;
}

std::vector<SizeStep> QuestionListGeometry::rowHeightSteps() const
{
    std::vector<SizeStep> steps{{-1, 315}, {0, 90}, {1, 90}, {4, 60}, {6, 90}, {8, 90}};
    if (m_digitCount >= 9)
        steps.insert(steps.end(), {{11, 60}, {13, 90}, {15, 90}});
    const int rows = rowCount();
    steps.insert(steps.end(), {{rows - 4, 60}, {rows - 2, 90}, {rows - 1, 90}});
    return steps;
}

std::vector<SizeStep> QuestionListGeometry::colWidthSteps() const
{
    const int byPlace[blockCols] = {180, 90, 360, m_digitCount * 272, 90};
    std::vector<SizeStep> steps;
    const int cols = colCount();
    for (int c = 0; c < cols; ++c)
        steps.push_back({c, byPlace[c % blockCols]});
    steps.push_back({0, 90});
    steps.push_back({cols - 1, 90});
    return steps;
}

int QuestionListGeometry::width() const
{
    return pixelsFromTwips(colWidths());
}

CellAddress QuestionListGeometry::blockOrigin(int question) const
{
    const int band = (question - 1) / m_perBand;
    const int place = (question - 1) % m_perBand;
    return {bandRows * band + 1, blockCols * place};
}

CellRange QuestionListGeometry::blockArea(int question) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row, o.col + 1, o.row + 5, o.col + 4};
}

CellRange QuestionListGeometry::answerCells(int question) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row + 4, o.col + 2, o.row + 4, o.col + 3};
}

CellAddress QuestionListGeometry::operandCell(int question, int operand) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row + operand, o.col + 3};
}

CellAddress QuestionListGeometry::signCell(int question) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row + 2, o.col + 2};
}

std::array<FrameLine, 9> QuestionListGeometry::frameLines(int question) const
{
    const auto [r0, x0] = blockOrigin(question);
    using colours::frameDark;
    using colours::frameLight;
    return {{
        {{r0, x0, r0 + 5, x0}, Side::Right, frameLight},
        {{r0, x0 + 1, r0 + 5, x0 + 1}, Side::Left, frameDark},
        {{r0, x0 + 4, r0 + 5, x0 + 4}, Side::Right, frameDark},
        {{r0, x0 + 5, r0 + 5, x0 + 5}, Side::Left, frameLight},
        {{r0 - 1, x0 + 1, r0 - 1, x0 + 4}, Side::Bottom, frameLight},
        {{r0, x0 + 1, r0, x0 + 4}, Side::Top, frameDark},
        {{r0 + 5, x0 + 1, r0 + 5, x0 + 4}, Side::Bottom, frameDark},
        {{r0 + 6, x0 + 1, r0 + 6, x0 + 4}, Side::Top, frameLight},
        {{r0 + 3, x0 + 2, r0 + 3, x0 + 3}, Side::Top, frameDark},
    }};
}

std::optional<int> QuestionListGeometry::questionAt(int row, int col) const
{
    if (row < 1 || col < 0 || row >= rowCount() || col >= colCount() - 1)
        return std::nullopt;
    if ((row - 1) % bandRows > 5 || col % blockCols == 0)
        return std::nullopt;
    const int question = (row - 1) / bandRows * m_perBand + col / blockCols + 1;
    if (question > 10)
        return std::nullopt;
    return question;
}

AnswerGridGeometry::AnswerGridGeometry(int questionFormat, int digitCount, int settingsInnerWidth)
    : m_format(questionFormat), m_digitCount(digitCount), m_narrow(settingsInnerWidth < 1280)
{}

int AnswerGridGeometry::rowCount() const
{
    return m_format == 2 ? 3 : 7;
}

int AnswerGridGeometry::colCount() const
{
    return m_format == 2 ? 4 * m_digitCount + 4 : 2 * m_digitCount + 2;
}

std::vector<SizeStep> AnswerGridGeometry::rowHeightSteps() const
{
    if (m_format == 2)
        return {{-1, 510}, {0, 90}, {2, 90}};
    return {{-1, 510}, {0, 90}, {3, 90}, {4, 90}, {6, 90}};
}

std::vector<SizeStep> AnswerGridGeometry::colWidthSteps() const
{
    const int cols = colCount();
    std::vector<SizeStep> steps{{-1, 510}};
    if (m_format == 2 && m_narrow) {
        // Fixed indexes, whatever N: only the columns the grid has.
        for (int c : {9, 18})
            if (c < cols)
                steps.push_back({c, 330});
        for (int c = 19; c < cols; ++c)
            steps.push_back({c, 330});
    }
    steps.push_back({0, 90});
    steps.push_back({cols - 1, 90});
    return steps;
}

int AnswerGridGeometry::width() const
{
    return pixelsFromTwips(colWidths(), 2.0);
}

int AnswerGridGeometry::height() const
{
    return pixelsFromTwips(rowHeights(), 2.0);
}

int AnswerGridGeometry::answerRow() const
{
    return m_format == 2 ? 1 : 5;
}

int AnswerGridGeometry::firstAnswerColumn() const
{
    return m_format == 2 ? 2 * m_digitCount + 3 : 1;
}

int AnswerGridGeometry::lastAnswerColumn() const
{
    return colCount() - 2;
}

CellRange AnswerGridGeometry::answerCells() const
{
    return {answerRow(), firstAnswerColumn(), answerRow(), lastAnswerColumn()};
}

bool AnswerGridGeometry::isAnswerCell(int row, int col) const
{
    return row == answerRow() && col >= firstAnswerColumn() && col <= lastAnswerColumn();
}

CellAddress AnswerGridGeometry::operandDigitCell(int operand, int position) const
{
    if (m_format == 2)
        return {1, position + (operand - 1) * (m_digitCount + 1)};
    return {operand, m_digitCount + position};
}

CellAddress AnswerGridGeometry::signCell() const
{
    if (m_format == 2)
        return {1, m_digitCount + 1};
    return {2, 1};
}

std::optional<CellAddress> AnswerGridGeometry::equalsCell() const
{
    if (m_format == 2)
        return CellAddress{1, 2 * m_digitCount + 2};
    return std::nullopt;
}

CellRange AnswerGridGeometry::operandArea() const
{
    if (m_format == 2)
        return {1, 1, 1, 2 * m_digitCount + 1};
    return {1, 1, 2, 2 * m_digitCount};
}

std::optional<CellRange> AnswerGridGeometry::ruleCells() const
{
    if (m_format == 2)
        return std::nullopt;
    return CellRange{4, 1, 4, 2 * m_digitCount};
}

}  // namespace stage
