#include "stage/StageGrids.h"

#include "platform/Numbers.h"
#include "stage/StageLayout.h"
#include "stage/StageRecord.h"

#include <algorithm>
#include <numeric>

namespace stage {

namespace {

constexpr int twipsPerPixel = 15;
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
    : QuestionListGeometry(digitCount, digitCount, questionCount, false)
{}

QuestionListGeometry::QuestionListGeometry(int multiplicandDigits, int multiplierDigits, int blocks, bool verdictRows)
    : m_digitCount(std::max(multiplicandDigits, multiplierDigits)), m_perBand(stage::questionsPerBand(m_digitCount)),
      m_blocks(std::max(blocks, 1)), m_verdictRows(verdictRows)
{}

int QuestionListGeometry::blockRows() const
{
    return m_verdictRows ? 7 : 6;
}

int QuestionListGeometry::bandRows() const
{
    return blockRows() + 1;
}

int QuestionListGeometry::rowCount() const
{
    return bandRows() * bands() + 1;
}

int QuestionListGeometry::colCount() const
{
    return m_perBand * blockCols + 1;
}

std::vector<SizeStep> QuestionListGeometry::rowHeightSteps() const
{
    // Each block's spacers and rule are thin, as are the list's first and
    // last rows; everything else (operands, answer, verdict, the row between
    // bands) is 315.
    std::vector<SizeStep> steps{{-1, 315}, {0, 90}};
    for (int band = 0; band < bands(); ++band) {
        const int r0 = bandRows() * band + 1;
        steps.insert(steps.end(), {{r0, 90}, {r0 + 3, 60}, {r0 + blockRows() - 1, 90}});
    }
    steps.push_back({rowCount() - 1, 90});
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

int QuestionListGeometry::height() const
{
    return pixelsFromTwips(rowHeights());
}

CellAddress QuestionListGeometry::blockOrigin(int question) const
{
    const int band = (question - 1) / m_perBand;
    const int place = (question - 1) % m_perBand;
    return {bandRows() * band + 1, blockCols * place};
}

CellRange QuestionListGeometry::blockArea(int question) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row, o.col + 1, o.row + blockRows() - 1, o.col + 4};
}

CellRange QuestionListGeometry::answerCells(int question) const
{
    const CellAddress o = blockOrigin(question);
    return {o.row + 4, o.col + 2, o.row + 4, o.col + 3};
}

std::optional<CellRange> QuestionListGeometry::verdictCells(int question) const
{
    if (!m_verdictRows)
        return std::nullopt;
    const CellAddress o = blockOrigin(question);
    return CellRange{o.row + 5, o.col + 2, o.row + 5, o.col + 3};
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
    const int last = r0 + blockRows() - 1;
    using colours::frameDark;
    using colours::frameLight;
    return {{
        {{r0, x0, last, x0}, Side::Right, frameLight},
        {{r0, x0 + 1, last, x0 + 1}, Side::Left, frameDark},
        {{r0, x0 + 4, last, x0 + 4}, Side::Right, frameDark},
        {{r0, x0 + 5, last, x0 + 5}, Side::Left, frameLight},
        {{r0 - 1, x0 + 1, r0 - 1, x0 + 4}, Side::Bottom, frameLight},
        {{r0, x0 + 1, r0, x0 + 4}, Side::Top, frameDark},
        {{last, x0 + 1, last, x0 + 4}, Side::Bottom, frameDark},
        {{last + 1, x0 + 1, last + 1, x0 + 4}, Side::Top, frameLight},
        {{r0 + 3, x0 + 2, r0 + 3, x0 + 3}, Side::Top, frameDark},
    }};
}

std::optional<int> QuestionListGeometry::questionAt(int row, int col) const
{
    if (row < 1 || col < 0 || row >= rowCount() || col >= colCount() - 1)
        return std::nullopt;
    if ((row - 1) % bandRows() > blockRows() - 1 || col % blockCols == 0)
        return std::nullopt;
    const int question = (row - 1) / bandRows() * m_perBand + col / blockCols + 1;
    if (question > m_blocks)
        return std::nullopt;
    return question;
}

AnswerGridGeometry::AnswerGridGeometry(int questionFormat, int digitCount, int settingsInnerWidth)
    : AnswerGridGeometry(questionFormat, digitCount, digitCount, settingsInnerWidth)
{}

AnswerGridGeometry::AnswerGridGeometry(int questionFormat, int multiplicandDigits, int multiplierDigits,
                                       int settingsInnerWidth)
    : m_format(questionFormat), m_digits1(multiplicandDigits), m_digits2(multiplierDigits),
      m_windowWidth(settingsInnerWidth)
{}

int AnswerGridGeometry::rowCount() const
{
    return m_format == 2 ? 3 : 7;
}

int AnswerGridGeometry::colCount() const
{
    return m_format == 2 ? 2 * answerCellCount() + 4 : answerCellCount() + 2;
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
    if (m_format == 1) {
        // The columns left of the operands, which hold only answer digits,
        // give what the grid is too wide by, evenly, in whole pixels; the 2
        // pixels of frame, the margins and the operands' columns stay.
        const int answerOnly = answerCellCount() - markCount();
        const int room = widestAnswerGridBesideButtons(m_windowWidth) - 2 - 2 * 6 - markCount() * 34;
        const int pixels = std::clamp(answerOnly > 0 ? room / answerOnly : 34, 22, 34);
        if (pixels < 34)
            for (int c = 1; c <= answerOnly; ++c)
                steps.push_back({c, pixels * twipsPerPixel});
    }
    if (m_format == 2 && m_windowWidth < 1280) {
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
    return m_format == 2 ? answerCellCount() + 3 : 1;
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
        return {1, position + (operand == 1 ? 0 : m_digits1 + 1)};
    return {operand, answerCellCount() - digits(operand) + position};
}

std::optional<CellAddress> AnswerGridGeometry::operandDigitFromUnits(int operand, int i) const
{
    if (i < 0 || i >= digits(operand))
        return std::nullopt;
    return operandDigitCell(operand, digits(operand) - i);
}

CellAddress AnswerGridGeometry::signCell() const
{
    if (m_format == 2)
        return {1, m_digits1 + 1};
    return {2, 1};
}

std::optional<CellAddress> AnswerGridGeometry::equalsCell() const
{
    if (m_format == 2)
        return CellAddress{1, answerCellCount() + 2};
    return std::nullopt;
}

CellRange AnswerGridGeometry::operandArea() const
{
    if (m_format == 2)
        return {1, 1, 1, answerCellCount() + 1};
    return {1, 1, 2, answerCellCount()};
}

std::optional<CellRange> AnswerGridGeometry::ruleCells() const
{
    if (m_format == 2)
        return std::nullopt;
    return CellRange{4, 1, 4, answerCellCount()};
}

}  // namespace stage
