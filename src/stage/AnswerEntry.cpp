#include "stage/AnswerEntry.h"

#include "platform/GridCodes.h"

#include <algorithm>

namespace stage {

namespace {

// The lowest index in [from, to) whose flag is `value`.
std::optional<int> lowest(const std::vector<bool> &flags, int from, int to, bool value = true)
{
    for (int i = from; i < to; ++i)
        if (flags[std::size_t(i)] == value)
            return i;
    return std::nullopt;
}

// The highest index in [from, to) whose flag is set.
std::optional<int> highest(const std::vector<bool> &flags, int from, int to)
{
    for (int i = to - 1; i >= from; --i)
        if (flags[std::size_t(i)])
            return i;
    return std::nullopt;
}

// How many flags in [from, to] are set.
int countSet(const std::vector<bool> &flags, int from, int to)
{
    int count = 0;
    for (int i = std::max(from, 0); i <= to && i < int(flags.size()); ++i)
        count += flags[std::size_t(i)] ? 1 : 0;
    return count;
}

}  // namespace

AnswerText answerFromCells(const std::vector<std::string> &cells)
{
    AnswerText answer;
    for (const std::string &cell : cells)
        answer.listText += cell.empty() ? std::string(" ") : cell;
    const auto first = answer.listText.find_first_not_of(' ');
    if (first != std::string::npos)
        answer.cevap = answer.listText.substr(first, answer.listText.find_last_not_of(' ') - first + 1);
    return answer;
}

std::string cleanAnswer(std::string_view typed)
{
    std::string cleaned;
    for (char c : typed) {
        if (c != ' ')
            cleaned.push_back(c);
    }
    cleaned.erase(0, std::min(cleaned.find_first_not_of('0'), cleaned.size()));
    return cleaned;
}

bool answerIsRight(std::string_view product, std::string_view typed)
{
    return !product.empty() && cleanAnswer(typed) == product;
}

int acceptedCharacter(int code)
{
    if ((code >= '0' && code <= '9') || code == 8 || code == 10 || code == 13)
        return code;
    return 0;
}

int cursorAfterDigit(const AnswerGridGeometry &grid, bool rightToLeftEntry, int editedColumn)
{
    if (rightToLeftEntry)
        return editedColumn > grid.firstAnswerColumn() ? editedColumn - 1 : editedColumn;
    return editedColumn < grid.lastAnswerColumn() ? editedColumn + 1 : editedColumn;
}

EditorCommand editorCommand(int keyCode, int questionFormat)
{
    switch (keyCode) {
    case platform::GridKey::KeypadMultiply:
        return EditorCommand::ToggleGuideMark;
    case platform::GridKey::KeypadDivide:
        return questionFormat == 2 ? EditorCommand::SelectDigitPair : EditorCommand::None;
    case platform::GridKey::KeypadPlus:
        return EditorCommand::NextQuestion;
    case platform::GridKey::KeypadMinus:
        return EditorCommand::PreviousQuestion;
    case platform::GridKey::Left:
        return EditorCommand::CursorLeft;
    case platform::GridKey::Right:
        return EditorCommand::CursorRight;
    case platform::GridKey::Enter:
        return EditorCommand::Enter;
    default:
        return EditorCommand::None;
    }
}

std::optional<int> arrowTarget(const AnswerGridGeometry &grid, EditorCommand arrow, int editedColumn,
                               std::string_view editorText)
{
    if (editorText.empty())
        return std::nullopt;
    if (arrow == EditorCommand::CursorLeft && editedColumn > grid.firstAnswerColumn())
        return editedColumn - 1;
    if (arrow == EditorCommand::CursorRight && editedColumn < grid.lastAnswerColumn())
        return editedColumn + 1;
    return std::nullopt;
}

std::optional<int> switchTarget(EditorCommand command, int currentQuestion, int questions)
{
    const int lastQuestion = questions;
    switch (command) {
    case EditorCommand::NextQuestion:
        if (currentQuestion < lastQuestion)
            return currentQuestion + 1;
        return std::nullopt;
    case EditorCommand::PreviousQuestion:
        if (currentQuestion > 1)
            return currentQuestion - 1;
        return std::nullopt;
    case EditorCommand::Enter:
        return currentQuestion % lastQuestion + 1;
    default:
        return std::nullopt;
    }
}

bool allQuestionsAnswered(std::span<const std::string> cevap)
{
    return std::none_of(cevap.begin(), cevap.end(), [](const std::string &text) { return text.empty(); });
}

ReloadedAnswer reloadAnswer(const AnswerGridGeometry &grid, bool rightToLeftEntry, std::string_view cevap)
{
    const int first = grid.firstAnswerColumn();
    const int last = grid.lastAnswerColumn();
    const int cellCount = last - first + 1;
    ReloadedAnswer reloaded{std::vector<std::string>(std::size_t(cellCount)), 0};
    const int length = int(cevap.size());

    for (int p = 1; p <= length; ++p) {
        const char c = cevap[std::size_t(p - 1)];
        const int col = rightToLeftEntry ? last - length + p : first + p - 1;
        // A text longer than the answer row never comes from typing; its
        // surplus has no cell to go to.
        if (c != ' ' && col >= first && col <= last)
            reloaded.cells[std::size_t(col - first)] = std::string(1, c);
    }

    if (rightToLeftEntry) {
        const auto start = cevap.find_first_not_of(' ');
        const int typed = start == std::string_view::npos ? 0 : length - int(start);
        reloaded.cursorColumn = typed >= cellCount ? last : last - typed;
    } else {
        const auto end = cevap.find_last_not_of(' ');
        const int typed = end == std::string_view::npos ? 0 : int(end) + 1;
        reloaded.cursorColumn = typed >= cellCount ? first : first + typed;
    }
    return reloaded;
}

void toggleGuideMark(std::vector<bool> &marks, int index)
{
    const int n = int(marks.size());
    if (index >= 0) {
        if (index < n)
            marks[std::size_t(index)] = !marks[std::size_t(index)];
        return;
    }
    if (n == 0)
        return;
    if (marks.back()) {
        if (const auto set = lowest(marks, 0, n))
            marks[std::size_t(*set)] = false;
    } else if (const auto clear = lowest(marks, 0, n, false)) {
        marks[std::size_t(*clear)] = true;
    }
}

std::vector<CellRange> guideHighlightCells(const AnswerGridGeometry &grid, const std::vector<bool> &marks)
{
    std::vector<CellRange> cells;
    for (int i = 0; i < int(marks.size()); ++i) {
        if (!marks[std::size_t(i)])
            continue;
        if (grid.questionFormat() == 2) {
            for (int operand : {1, 2})
                if (const std::optional<CellAddress> cell = grid.operandDigitFromUnits(operand, i))
                    cells.push_back({cell->row, cell->col, cell->row, cell->col});
        } else {
            const int col = grid.answerCellCount() - i;
            cells.push_back({1, col, 2, col});
        }
    }
    return cells;
}

std::vector<bool> visibleDigitCircles(const std::vector<bool> &marks)
{
    return visibleDigitCircles(marks, int(marks.size()), int(marks.size()));
}

std::vector<bool> visibleDigitCircles(const std::vector<bool> &marks, int multiplicandDigits, int multiplierDigits)
{
    const int a = multiplicandDigits;
    const int b = multiplierDigits;
    std::vector<bool> visible(std::size_t(a + b), false);
    for (int i = 0; i < int(marks.size()); ++i) {
        if (!marks[std::size_t(i)])
            continue;
        if (i < a)
            visible[std::size_t(a - 1 - i)] = true;
        if (i < b)
            visible[std::size_t(a + b - 1 - i)] = true;
    }
    return visible;
}

std::optional<std::vector<bool>> selectDigitPair(int index, const std::vector<bool> &visible,
                                                 const std::vector<bool> &filled)
{
    return selectDigitPair(index, visible, filled, int(visible.size()) / 2);
}

std::optional<std::vector<bool>> selectDigitPair(int index, const std::vector<bool> &visible,
                                                 const std::vector<bool> &filled, int multiplicandDigits)
{
    const int n = multiplicandDigits;
    const int all = int(visible.size());
    const int first1 = lowest(visible, 0, n).value_or(0);
    const int last2 = highest(visible, n, all).value_or(0);

    if (index < 0) {
        const auto last1 = highest(visible, 0, n);
        if (!last1)
            return std::nullopt;
        std::optional<int> selected;
        for (int i = 0; i < n && !selected; ++i)
            if (visible[std::size_t(i)] && filled[std::size_t(i)])
                selected = i;
        if (selected == last1)
            index = *lowest(visible, 0, n);
        else
            index = *lowest(visible, selected ? *selected + 1 : 0, n);
    }
    if (index >= all)
        return std::nullopt;

    std::vector<bool> result(visible.size(), false);
    result[std::size_t(index)] = true;

    std::optional<int> partner;
    if (index >= n) {
        // The k-th visible circle of operand 2 from the right ...
        int k = countSet(visible, index, last2);
        for (int i = 0; i < n && k > 0; ++i)
            if (visible[std::size_t(i)] && --k == 0)
                partner = i;
    } else {
        // ... and the k-th visible circle of operand 1 from the left.
        int k = countSet(visible, first1, index);
        for (int i = last2; i >= n && k > 0; --i)
            if (visible[std::size_t(i)] && --k == 0)
                partner = i;
    }
    if (partner)
        result[std::size_t(*partner)] = true;
    return result;
}

}  // namespace stage
