#include "platform/GridReading.h"

#include "platform/GridControl.h"
#include "platform/ReadableText.h"

namespace platform {

namespace {

bool meet(const CellRange &a, const CellRange &b)
{
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

// A grid with no reading of its own: the table of its cells, each merged
// range read in its first cell.
class CellRows : public ReadableRows
{
public:
    explicit CellRows(const GridControl &grid) : m_grid(grid) {}

    Shape shape() const override { return Shape::Table; }
    int rowCount() const override { return m_grid.rowCount(); }
    int columnCount() const override { return m_grid.colCount(); }
    QString text(int row, int column) const override
    {
        const CellRange merged = m_grid.mergedRange(row, column);
        if (merged.row1 != row || merged.col1 != column)
            return {};
        return m_grid.text(row, column).trimmed();
    }
    QRect cellRect(int row, int column) const override { return m_grid.rangeRect({row, column, row, column}); }

private:
    const GridControl &m_grid;
};

// A grid read as the items its window gives.
class ItemRows : public ReadableRows
{
public:
    ItemRows(GridControl &grid, const GridItems &items) : m_grid(grid), m_items(items) {}

    Shape shape() const override { return m_items.shape; }
    int rowCount() const override { return m_items.count; }
    QString text(int row, int) const override { return m_items.text ? m_items.text(row) : QString(); }
    std::optional<bool> checked(int row) const override
    {
        return m_items.checked ? m_items.checked(row) : std::nullopt;
    }
    int currentRow() const override { return m_items.current ? m_items.current() : -1; }
    bool currentFocused() const override { return m_items.currentFocused; }
    bool choosable(int) const override { return bool(m_items.choose); }
    void choose(int row) override { m_items.choose(row); }
    QRect cellRect(int row, int) const override
    {
        const std::optional<CellRange> cells = m_items.cells ? m_items.cells(row) : std::nullopt;
        return cells ? m_grid.rangeRect(*cells) : QRect();
    }

private:
    GridControl &m_grid;
    const GridItems &m_items;
};

// A range of cells read as one line of editable text, the caret on the
// current cell.
class GridLineAccessible : public TextWidgetAccessible
{
public:
    explicit GridLineAccessible(GridControl &grid) : TextWidgetAccessible(&grid, QAccessible::EditableText) {}

    GridControl &grid() const { return *static_cast<GridControl *>(widget()); }
    QString shownText() const override { return grid().lineText(); }
    int caret() const override { return grid().lineCaret(); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(t);
    }
};

// The widget reads otherwise now: its interface is made anew when next asked.
void forgetInterface(QWidget &widget)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

QString cellsText(const GridControl &grid, const CellRange &cells)
{
    QStringList texts;
    for (int row = cells.row1; row <= cells.row2; ++row) {
        for (int col = cells.col1; col <= cells.col2; ++col) {
            const CellRange merged = grid.mergedRange(row, col);
            const bool shownHere = merged.row1 == row && merged.col1 == col;
            const bool firstOfRange = (merged.row1 < cells.row1 || merged.col1 < cells.col1)
                && row == std::max(merged.row1, cells.row1) && col == std::max(merged.col1, cells.col1);
            const QString text = grid.text(merged.row1, merged.col1).trimmed();
            if ((shownHere || firstOfRange) && !text.isEmpty())
                texts << text;
        }
    }
    return texts.join(' ');
}

void GridControl::readAsItems(GridItems items)
{
    forgetInterface(*this);
    m_line.reset();
    m_items = std::move(items);
    m_reading = std::make_unique<ItemRows>(*this, *m_items);
}

void GridControl::readAsLine(const CellRange &cells)
{
    forgetInterface(*this);
    m_items.reset();
    m_reading.reset();
    m_line = cells;
    m_announcedLine = lineText();
    m_announcedCaret = lineCaret();
}

QAccessibleInterface *GridControl::makeAccessible()
{
    if (m_line)
        return new GridLineAccessible(*this);
    if (!m_reading)
        m_reading = std::make_unique<CellRows>(*this);
    return makeRowsAccessible(*this, *m_reading);
}

QString GridControl::lineText() const
{
    if (!m_line)
        return {};
    QString line;
    for (int col = m_line->col1; col <= m_line->col2; ++col) {
        const QString cell = text(m_line->row1, col);
        line += cell.isEmpty() ? QString(' ') : cell;
    }
    return line;
}

int GridControl::lineCaret() const
{
    if (!m_line || m_row != m_line->row1 || m_col < m_line->col1 || m_col > m_line->col2)
        return 0;
    return m_col - m_line->col1;
}

void GridControl::announceTexts(const CellRange &changed)
{
    if (!readerActive())
        return;
    if (m_line) {
        if (!meet(changed, *m_line))
            return;
        const QString old = std::exchange(m_announcedLine, lineText());
        // Nothing to tell while the grid is not shown; what it holds then
        // is what the next change is told against.
        if (!isVisible())
            return;
        const QString &now = m_announcedLine;
        // Only what differs: the cells typed into, not the whole line.
        int start = 0;
        while (start < old.size() && start < now.size() && old[start] == now[start])
            ++start;
        int end = 0;
        while (end < old.size() - start && end < now.size() - start
               && old[old.size() - 1 - end] == now[now.size() - 1 - end])
            ++end;
        if (start == old.size() && start == now.size())
            return;
        QAccessibleTextUpdateEvent event(this, start, old.mid(start, old.size() - start - end),
                                         now.mid(start, now.size() - start - end));
        QAccessible::updateAccessibility(&event);
        return;
    }
    if (m_items) {
        for (int item = 0; item < m_items->count; ++item) {
            const std::optional<CellRange> cells = m_items->cells ? m_items->cells(item) : std::nullopt;
            if (cells && meet(changed, *cells))
                announceRowText(*this, item);
        }
        return;
    }
    for (int row = changed.row1; row <= changed.row2; ++row)
        announceRowText(*this, row);
}

void GridControl::announceCaret()
{
    if (!m_line || m_inKeystroke || !readerActive())
        return;
    const int caret = lineCaret();
    if (caret == m_announcedCaret)
        return;
    m_announcedCaret = caret;
    // The caret is drawn only while the grid has the focus; a reader takes a
    // caret that moves for the focus itself.
    if (!isVisible() || !hasFocus())
        return;
    QAccessibleTextCursorEvent event(this, caret);
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform
