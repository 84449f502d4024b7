#pragma once

#include "stage/StageGrids.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The results window's review grid gTumSorular: 21 x 21 cells holding the ten
// questions as framed blocks in two bands of five, each with both operands,
// the correct product and the user's answer. Sizes in twips, 15 to the pixel.
// Nothing here touches a widget: the results window builds its grid from it.
namespace results {

namespace colours {
inline constexpr std::uint32_t gridBack = 0x97BCEE;
inline constexpr std::uint32_t blockBack = 0xD7E5F8;
inline constexpr std::uint32_t productBack = 0x83ABE3;
inline constexpr std::uint32_t answerBack = 0xE5EFFB;
inline constexpr std::uint32_t answerText = 0xFF0000;
inline constexpr std::uint32_t frameLight = 0xE0E0E0;
inline constexpr std::uint32_t frameDark = 0x808080;
}  // namespace colours

// One frame line of a block: the `side` edge of every cell of `range`,
// `width` pixels wide.
struct BlockLine
{
    platform::CellRange range;
    stage::Side side = stage::Side::Left;
    std::uint32_t colour = 0;
    int width = 1;
    bool operator==(const BlockLine &) const = default;
};

// Question q (1..10) lies in band b = (q - 1) / 5 at place k = (q - 1) % 5;
// its block's base row is R = 10 b and base column C = 4 k. The block covers
// rows R + 1 .. R + 9 and columns C + 1 .. C + 3, with its numbers in column
// C + 2: operand 1 on row R + 2, operand 2 on R + 4, the product on R + 6 and
// the answer on R + 8. Column 0 holds the row labels.
class ReviewGridGeometry
{
public:
    static constexpr int rowCount = 21;
    static constexpr int colCount = 21;
    static constexpr int questionsPerBand = 5;

    // The content columns are 194 pixels wide on a settings window at least
    // 1280 pixels wide inside, else 168. The results window is as wide as the
    // settings window; where even the narrow grid and its control frame would
    // not fit inside its outline (1034 + 2 x 4 pixels, 17 pixels in from
    // either side, in a 1024 window), columns give just the pixels it is too
    // wide by, evenly, in this order: the label column down to what
    // "QUESTION" needs (72), the blocks' inner margins down to 4, the gaps
    // between the blocks down to the 2 pixels of their two light lines, and
    // last the content columns down to what a twenty-digit product needs
    // (167). A 1024 window: labels 72, margins 4, gaps 6, content 168.
    explicit ReviewGridGeometry(int settingsInnerWidth);

    bool wide() const { return m_wide; }
    int contentWidthPixels() const { return m_contentWidth; }
    int labelWidthPixels() const { return m_labelWidth; }
    int marginWidthPixels() const { return m_marginWidth; }
    int gapWidthPixels() const { return m_gapWidth; }
    double fontPoints() const { return m_wide ? 10.5 : 9.5; }
    static constexpr double labelPoints = 10.0;

    // In the order the grid gets them: every row 300, then the 6- and
    // 4-pixel rows; every column by its place in a block, then column 0 and
    // the last one.
    std::vector<stage::SizeStep> rowHeightSteps() const;
    std::vector<stage::SizeStep> colWidthSteps() const;
    std::vector<int> rowHeights() const { return stage::appliedSizes(rowCount, rowHeightSteps()); }
    std::vector<int> colWidths() const { return stage::appliedSizes(colCount, colWidthSteps()); }
    // questionGridWidth and questionGridHeight: 1164 (or 1034, 982 in a
    // 1024 window) x 244.
    int width() const { return stage::pixelsFromTwips(colWidths()); }
    int height() const { return stage::pixelsFromTwips(rowHeights()); }

    static stage::CellAddress blockBase(int question);  // (R, C)
    static platform::CellRange blockArea(int question);  // rows R+1..R+9, columns C+1..C+3
    static stage::CellAddress operandCell(int question, int operand);  // operand 1 or 2
    static stage::CellAddress productCell(int question);  // (R+6, C+2)
    static stage::CellAddress answerCell(int question);  // (R+8, C+2)

    // The ten frame lines of a block in drawing order: outer left, inner
    // left, inner right, outer right, outer top, inner top, inner bottom,
    // outer bottom, the line under operand 1 and the 3-pixel product line.
    // The outer lines are light and lie in the neighbouring cells, the inner
    // ones dark, which gives the block an engraved edge.
    static std::array<BlockLine, 10> frameLines(int question);

    // The row labels in column 0.
    struct Label
    {
        stage::CellAddress cell;
        const char *text;
    };
    static std::array<Label, 4> labels();

private:
    bool m_wide;
    int m_contentWidth;
    int m_labelWidth = 80;
    int m_marginWidth = 6;
    int m_gapWidth = 12;
};

// What the answer cell of a question shows.
struct AnswerCellText
{
    bool tick = false;  // the green tick, centred, over a " " text
    std::string text;  // " " for a tick or no answer; else the answer, in red
    bool operator==(const AnswerCellText &) const = default;
};

// `cleaned` is the answer as scoring left it in cevap. Equal to `dogrucevap`
// as text: the tick. Else a number is shown as its digits without leading
// zeros, any other text unchanged, and no answer as " ".
AnswerCellText answerCellText(std::string_view cleaned, std::string_view dogrucevap);

// A number's text without its leading zeros ("0" for zeros only); any text
// that is not all digits comes back unchanged. Exact for any length.
std::string numberDigits(std::string_view text);

}  // namespace results
