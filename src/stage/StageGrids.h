#pragma once

#include "platform/CellRange.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The shapes of the stage window's two grids, the question list gTumSorular
// and the answer grid gSoru: their rows and columns, sizes in twips (15 to the
// pixel), and which cell holds what. The window builds its grid controls from
// these; nothing here touches a widget.
namespace stage {

// Colours the stage grids use, as 0xRRGGBB.
namespace colours {
inline constexpr std::uint32_t frameLight = 0xE0E0E0;
inline constexpr std::uint32_t frameDark = 0x808080;
inline constexpr std::uint32_t blockBack = 0xD7E5F8;  // blockBackColour
inline constexpr std::uint32_t currentBlockBack = 0xE5F980;  // currentBlockBackColour
inline constexpr std::uint32_t currentBlockText = 0x010101;
inline constexpr std::uint32_t listAnswerBack = 0x83ABE3;
inline constexpr std::uint32_t currentListAnswerBack = 0xF7FFD8;
inline constexpr std::uint32_t answerCellBack = 0xC5D6ED;  // the window's background
inline constexpr std::uint32_t cursorCellBack = 0xD7E5F8;  // also an operand column under a guide mark
inline constexpr std::uint32_t formatTwoSign = 0xFF0000;
}  // namespace colours

struct CellAddress
{
    int row = 0;
    int col = 0;
    bool operator==(const CellAddress &) const = default;
};

using platform::CellRange;

// One size setting as the set-up makes it: row or column `index` (-1 for all
// of them) becomes `twips` high or wide. Later settings win.
struct SizeStep
{
    int index = 0;
    int twips = 0;
    bool operator==(const SizeStep &) const = default;
};

// The sizes that `count` rows or columns end with after `steps`, in order;
// indexes outside 0..count-1 are skipped.
std::vector<int> appliedSizes(int count, const std::vector<SizeStep> &steps);

// round(sum of `twips` / 15 + extra), halves to the even neighbour.
int pixelsFromTwips(const std::vector<int> &twips, double extraPixels = 0.0);

enum class Side { Left, Top, Right, Bottom };

// One 1-pixel frame line: the `side` edge of every cell of `range`.
struct FrameLine
{
    CellRange range;
    Side side = Side::Left;
    std::uint32_t colour = 0;
    bool operator==(const FrameLine &) const = default;
};

// 5 blocks per band up to 8 digits, 4 beyond.
int questionsPerBand(int digitCount);

// The question list: framed blocks, ten for a competition stage, in bands of
// questionsPerBand. Question q (1..blocks) lies in band b = (q - 1) / perBand
// at position k = (q - 1) % perBand; its block starts at row 7b + 1, column
// 5k. From there the rows are a spacer, operand 1, operand 2 with the sign,
// the rule, the answer and a spacer; the columns a gap, a margin, the sign,
// the number and a margin. The number column is as wide as the longer
// operand needs; the band's width follows the longer operand too.
//
// A practice list also has a verdict row under each answer (band rows 8,
// block rows 7): where a wrong answer's right product is shown.
class QuestionListGeometry
{
public:
    // Ten blocks of two N-digit operands: the competition's list.
    explicit QuestionListGeometry(int digitCount);
    QuestionListGeometry(int multiplicandDigits, int multiplierDigits, int blocks, bool verdictRows);

    // The longer operand's digits.
    int digitCount() const { return m_digitCount; }
    int questionsPerBand() const { return m_perBand; }
    int blocks() const { return m_blocks; }
    int bands() const { return (m_blocks + m_perBand - 1) / m_perBand; }
    bool hasVerdictRows() const { return m_verdictRows; }
    int rowCount() const;  // 15 for two bands, 22 for three (a band more each with verdict rows)
    int colCount() const;  // perBand * 5 + 1

    // In the order the grid gets them: every row 315, then the thin rows.
    std::vector<SizeStep> rowHeightSteps() const;
    // Every column by its place in a block, then column 0 and the last one.
    std::vector<SizeStep> colWidthSteps() const;
    std::vector<int> rowHeights() const { return appliedSizes(rowCount(), rowHeightSteps()); }
    std::vector<int> colWidths() const { return appliedSizes(colCount(), colWidthSteps()); }
    // questionListWidth: the columns' width in whole pixels; the rows'
    // height likewise.
    int width() const;
    int height() const;

    CellAddress blockOrigin(int question) const;  // (R0, X0)
    CellRange blockArea(int question) const;  // rows R0..R0+5, columns X0+1..X0+4
    CellRange answerCells(int question) const;  // (R0+4, X0+2..X0+3)
    // The verdict row's cells under the answer, (R0+5, X0+2..X0+3); nullopt
    // without verdict rows.
    std::optional<CellRange> verdictCells(int question) const;
    CellAddress operandCell(int question, int operand) const;  // operand 1 or 2, number column
    CellAddress signCell(int question) const;  // the "x" beside operand 2

    // The block's nine frame lines in drawing order: the four upright lines
    // (left outside, left, right, right outside), the four level ones (top
    // outside, top, bottom, bottom outside) and the rule under operand 2.
    // The outer line of each pair is light, the inner one dark.
    std::array<FrameLine, 9> frameLines(int question) const;

    // The question whose block area holds the cell; nullopt for gap columns,
    // spacer rows, margins and the empty places of a last, short band.
    std::optional<int> questionAt(int row, int col) const;

private:
    // Rows from a band's first to the next band's; rows of a block.
    int bandRows() const;
    int blockRows() const;

    int m_digitCount;
    int m_perBand;
    int m_blocks;
    bool m_verdictRows;
};

// The answer grid of one question format: 1 operands stacked, 2 on one line.
// With operands of A and B digits (N and N in a competition), the A + B
// answer cells lie on one row, from the first to the last answer column.
// Stacked, both operands stand right-aligned over the answer's last columns;
// on one line, operand 1 comes first, then the sign, operand 2, "=" and the
// answer. Format 2 on a settings window narrower than 1280 pixels narrows
// columns 9, 18 and 19 onwards so the grid fits. Format 1 in a window too
// narrow for BACK and FINISH beside the panel inside its outline (10 x 10 on
// 1024 pixels) narrows the columns left of the operands, which hold only
// answer digits, just enough for them (never below 22 pixels); the operands'
// columns and their guide marks keep their 34 pixels.
class AnswerGridGeometry
{
public:
    AnswerGridGeometry(int questionFormat, int digitCount, int settingsInnerWidth = 1280);
    AnswerGridGeometry(int questionFormat, int multiplicandDigits, int multiplierDigits, int settingsInnerWidth);

    int questionFormat() const { return m_format; }
    int multiplicandDigits() const { return m_digits1; }
    int multiplierDigits() const { return m_digits2; }
    // The guide marks, one per digit column of the longer operand.
    int markCount() const { return std::max(m_digits1, m_digits2); }
    int answerCellCount() const { return m_digits1 + m_digits2; }
    int rowCount() const;  // 7 or 3
    int colCount() const;  // A + B + 2 or 2(A + B) + 4

    // In the order the grid gets them: everything 510, the narrow-screen
    // rule (format 2), then the margins.
    std::vector<SizeStep> rowHeightSteps() const;
    std::vector<SizeStep> colWidthSteps() const;
    std::vector<int> rowHeights() const { return appliedSizes(rowCount(), rowHeightSteps()); }
    std::vector<int> colWidths() const { return appliedSizes(colCount(), colWidthSteps()); }
    // answerGridWidth and answerGridHeight: the cells plus 2 pixels of frame.
    int width() const;
    int height() const;

    int answerRow() const;  // 5 or 1
    int firstAnswerColumn() const;  // 1 or 2N + 3
    int lastAnswerColumn() const;  // 2N or 4N + 2
    CellRange answerCells() const;
    bool isAnswerCell(int row, int col) const;
    // The cell of digit `position` (1 = leftmost) of operand 1 or 2.
    CellAddress operandDigitCell(int operand, int position) const;
    // The cell of operand 1's or 2's digit `i` counted from its units digit
    // (0 = units); nullopt when the operand is shorter.
    std::optional<CellAddress> operandDigitFromUnits(int operand, int i) const;
    CellAddress signCell() const;  // "x": (2, 1) or (1, A + 1)
    std::optional<CellAddress> equalsCell() const;  // "=" at (1, A + B + 2), format 2 only
    // The operand digits (and in format 2 the sign between them), whose
    // backgrounds the guide marks set and a new question clears.
    CellRange operandArea() const;
    // Format 1's rule: the top edge of row 4 over the digit columns.
    std::optional<CellRange> ruleCells() const;

private:
    int digits(int operand) const { return operand == 1 ? m_digits1 : m_digits2; }

    int m_format;
    int m_digits1;
    int m_digits2;
    int m_windowWidth;
};

}  // namespace stage
