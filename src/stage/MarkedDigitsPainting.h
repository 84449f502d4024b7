#pragma once

#include "stage/AnswerMarks.h"

#include <cstdint>
#include <vector>

class QColor;
class QPainter;
class QRect;

// Drawing a number one digit to a cell with its marks (stage::markedAnswer),
// so a wrong digit is seen at a glance: whatever shows a judged answer draws
// it by these means.
namespace stage {

namespace markColours {
inline constexpr std::uint32_t wrongBack = 0xD00000;  // a wrong digit's cell, solid
inline constexpr std::uint32_t wrongDigit = 0xFFFFFF;  // and its digit
inline constexpr std::uint32_t missingBack = 0xFFD8D8;  // a missing digit's empty cell
inline constexpr std::uint32_t missingEdge = 0xD00000;  // its outline
}  // namespace markColours

// Draws `cells` right-aligned in `area`, each `cellWidth` pixels wide and as
// high as the area, in the painter's font: Plain digits in `ink`, Wrong ones
// in white on a solid red cell, Missing ones as an empty pale cell outlined
// in red. Cells that would begin left of the area are left out, so a number
// too long for it shows its last digits.
void drawMarkedDigits(QPainter &painter, const std::vector<MarkedDigit> &cells, const QRect &area, int cellWidth,
                      const QColor &ink);

}  // namespace stage
