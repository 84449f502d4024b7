#pragma once

#include "stage/StageGrids.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The rules of typing an answer into the answer grid, switching questions,
// and the two working aids (guide marks and digit circles), as plain
// functions over cell texts and flags. The stage window reads its grid and
// boxes into these values and applies what comes back.
//
// With operands of A and B digits (N and N in a competition): answer cells
// are given left to right, A + B of them, each "" or one digit. Guide marks
// are max(A, B) flags, mark i standing for the operand digits i counted from
// the units digit. Digit circles (format 2) are A + B flags: circle k < A
// under operand 1's digit in column k + 1, circle A + k under operand 2's
// digit k + 1.
namespace stage {

// The answer as the cells give it: each digit, and a space for each empty
// cell. The list shows `listText` as it is; `cevap` is stored without the
// spaces at its ends (a gap inside stays a space).
struct AnswerText
{
    std::string listText;
    std::string cevap;
    bool operator==(const AnswerText &) const = default;
};
AnswerText answerFromCells(const std::vector<std::string> &cells);

// The typed answer with every space removed, then every leading "0":
// "0012 340" gives "12340", "000" and "" give "". An answer is right when
// its cleaned text is the product's.
std::string cleanAnswer(std::string_view typed);
bool answerIsRight(std::string_view product, std::string_view typed);

// The character the editor may take: digits (48-57), Backspace (8), 10 and
// 13 pass; anything else becomes 0, which discards it.
int acceptedCharacter(int code);

// Where the cursor goes after a digit typed on `editedColumn`: one answer
// cell on in the entry direction, or nowhere past the last cell.
int cursorAfterDigit(const AnswerGridGeometry &grid, bool rightToLeftEntry, int editedColumn);

// What a key pressed in the open editor does (codes as the grid reports
// them: keypad * 106, / 111, + 107, - 109; Left 37, Right 39, Enter 13).
enum class EditorCommand {
    None,
    ToggleGuideMark,  // keypad *
    SelectDigitPair,  // keypad /, format 2 only
    NextQuestion,  // keypad +
    PreviousQuestion,  // keypad -
    CursorLeft,
    CursorRight,
    Enter,  // finish when every question is answered, else the next question
};
EditorCommand editorCommand(int keyCode, int questionFormat);

// The column an arrow key moves the cursor to: only when the editor holds a
// digit, and never off the answer cells. nullopt: the cursor stays.
std::optional<int> arrowTarget(const AnswerGridGeometry &grid, EditorCommand arrow, int editedColumn,
                               std::string_view editorText);

// The question a switching command goes to from `currentQuestion` of
// `questions` (ten in a competition): keypad + stops at the last and keypad -
// at 1; Enter goes round from the last to 1. nullopt when nothing changes
// (or the command does not switch).
std::optional<int> switchTarget(EditorCommand command, int currentQuestion, int questions = 10);

// True when no cevap is "".
bool allQuestionsAnswered(std::span<const std::string> cevap);

// A question's answer cells rebuilt from its cevap, and the cursor column.
// Right to left the text is aligned on the last answer column, left to right
// on the first; a space is an empty cell. The cursor goes where typing
// continues: just before the typed digits in the entry direction, or on the
// last answer column (right to left) / first (left to right) when all 2N
// cells are taken.
struct ReloadedAnswer
{
    std::vector<std::string> cells;  // left to right, 2N
    int cursorColumn = 0;
    bool operator==(const ReloadedAnswer &) const = default;
};
ReloadedAnswer reloadAnswer(const AnswerGridGeometry &grid, bool rightToLeftEntry, std::string_view cevap);

// A click on mark `index` (>= 0) flips it. A negative index is the keypad
// step: while the highest mark (N - 1) is clear the lowest clear mark is set,
// once it is set the lowest set mark is cleared, so repeated presses grow
// the marks from the units digit to all N and then shrink them from the
// units side.
void toggleGuideMark(std::vector<bool> &marks, int index);

// The operand cells to highlight for the set marks (after clearing the
// grid's operandArea()): format 1 both operand rows of column A + B - i,
// format 2 the units-side digit i of each operand that has one.
std::vector<CellRange> guideHighlightCells(const AnswerGridGeometry &grid, const std::vector<bool> &marks);

// Format 2: the circles shown for the set marks, under the marked digits of
// both operands (A + B flags; operands of N digits when not given).
std::vector<bool> visibleDigitCircles(const std::vector<bool> &marks);
std::vector<bool> visibleDigitCircles(const std::vector<bool> &marks, int multiplicandDigits, int multiplierDigits);

// The filled circles after a click on circle `index` (>= 0) or a keypad step
// (index < 0), which moves the selection to the next visible circle of
// operand 1, round from its last to its first. The k-th visible circle of
// operand 1 from the left pairs with the k-th visible circle of operand 2
// from the right, whichever of the two is chosen; without a partner only the
// chosen circle is filled. nullopt when the keypad finds no visible circle
// (nothing changes). The first `multiplicandDigits` circles are operand 1's
// (half of them when not given).
std::optional<std::vector<bool>> selectDigitPair(int index, const std::vector<bool> &visible,
                                                 const std::vector<bool> &filled);
std::optional<std::vector<bool>> selectDigitPair(int index, const std::vector<bool> &visible,
                                                 const std::vector<bool> &filled, int multiplicandDigits);

}  // namespace stage
