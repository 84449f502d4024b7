#include "platform/ReadableRows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>

namespace platform {

namespace {

class RowCell;

// A widget's rows as a reader reads them. Its children are its cells, made
// when first asked for and kept (a reader follows an object by its id), in
// the order of the rows; the widget's own child widgets (a scroll bar, the
// labels the rows are drawn with) are not shown to the reader.
class RowsAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    RowsAccessible(QWidget &widget, ReadableRows &rows) : QAccessibleWidget(&widget, roleOf(rows.shape())), m_rows(rows)
    {
        m_announcedCurrent = rows.currentRow();
    }
    ~RowsAccessible() override { forgetCells(); }

    ReadableRows &rows() const { return m_rows; }
    QWidget &widgetRef() const { return *widget(); }
    bool isTable() const { return m_rows.shape() == ReadableRows::Shape::Table; }
    int columns() const { return std::max(m_rows.columnCount(), 1); }

    // The cell's interface, kept; null outside the rows.
    QAccessibleInterface *cell(int row, int column) const;
    void forgetCells();

    // The current row the reader was last told of.
    int m_announcedCurrent = -1;

    static QAccessible::Role roleOf(ReadableRows::Shape shape)
    {
        switch (shape) {
        case ReadableRows::Shape::Table:
            return QAccessible::Table;
        case ReadableRows::Shape::List:
            return QAccessible::List;
        case ReadableRows::Shape::Labels:
            return QAccessible::Grouping;
        case ReadableRows::Shape::Buttons:
            return QAccessible::ToolBar;
        }
        return QAccessible::Client;
    }

    // ---- QAccessibleInterface

    int childCount() const override { return m_rows.rowCount() * columns(); }
    QAccessibleInterface *child(int index) const override
    {
        return index < 0 ? nullptr : cell(index / columns(), index % columns());
    }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const int row = m_rows.rowAt(local);
        if (row < 0)
            return nullptr;
        for (int column = 0; column < columns(); ++column)
            if (m_rows.cellRect(row, column).contains(local))
                return cell(row, column);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return m_rows.summary();
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int current = m_rows.currentRow();
        return widget()->hasFocus() && current >= 0 ? cell(current, 0) : nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && isTable())
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- QAccessibleTableInterface

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override { return cell(row, column); }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return m_rows.rowCount(); }
    int selectedCellCount() const override { return m_rows.currentRow() >= 0 ? columns() : 0; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const int current = m_rows.currentRow();
        for (int column = 0; current >= 0 && column < columns(); ++column)
            cells << cell(current, column);
        return cells;
    }
    QString columnDescription(int column) const override { return m_rows.columnCaption(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return m_rows.currentRow() >= 0 ? 1 : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int current = m_rows.currentRow();
        return current >= 0 ? QList<int>{current} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == m_rows.currentRow(); }
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    ReadableRows &m_rows;
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

// One cell of a widget's rows: a table cell, a list item, a label or a push
// button, reading its row from the rows each time it is asked.
class RowCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface
{
public:
    RowCell(const RowsAccessible &table, int row, int column) : m_table(table), m_row(row), m_column(column) {}

    int row() const { return m_row; }
    int column() const { return m_column; }
    const RowsAccessible &owner() const { return m_table; }
    ReadableRows &rows() const { return m_table.rows(); }

    bool isCurrent() const { return m_row == rows().currentRow(); }
    bool countsAsFocused() const { return isCurrent() && (m_table.widgetRef().hasFocus() || rows().currentFocused()); }

    // ---- QAccessibleInterface

    bool isValid() const override { return m_row < rows().rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table.window(); }
    QAccessibleInterface *parent() const override { return const_cast<RowsAccessible *>(&m_table); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return rows().text(m_row, m_column);
        if (t == QAccessible::Description)
            return rows().description(m_row, m_column);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QRect local = isValid() ? rows().cellRect(m_row, m_column) : QRect();
        if (local.isEmpty())
            return {};
        return QRect(m_table.widgetRef().mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        switch (rows().shape()) {
        case ReadableRows::Shape::Table:
            return QAccessible::Cell;
        case ReadableRows::Shape::List:
            return QAccessible::ListItem;
        case ReadableRows::Shape::Labels:
            return QAccessible::StaticText;
        case ReadableRows::Shape::Buttons:
            return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QWidget &widget = m_table.widgetRef();
        s.invisible = !widget.isVisible();
        s.offscreen = rect().isEmpty();
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const ReadableRows::Shape shape = rows().shape();
        if (shape == ReadableRows::Shape::Table || shape == ReadableRows::Shape::List) {
            s.selectable = true;
            s.selected = isCurrent();
            s.focusable = widget.focusPolicy() != Qt::NoFocus || rows().currentFocused();
            s.focused = countsAsFocused();
            s.active = s.focused;
        }
        if (const std::optional<bool> checked = rows().checked(m_row)) {
            s.checkable = true;
            s.checked = *checked;
        }
        s.disabled = !rows().enabled(m_row) || !widget.isEnabled();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && m_table.isTable())
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // ---- QAccessibleTableCellInterface

    bool isSelected() const override { return isCurrent(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return const_cast<RowsAccessible *>(&m_table); }

    // ---- QAccessibleActionInterface

    QStringList actionNames() const override
    {
        return isValid() && rows().choosable(m_row) && rows().enabled(m_row) ? QStringList{pressAction()}
                                                                             : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && actionNames().contains(name))
            chooseLater(m_table, m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Chooses `row` of the table's rows once the reader's call has returned.
    static void chooseLater(const RowsAccessible &table, int row)
    {
        ReadableRows *rows = &table.rows();
        afterReaderCall(table.widgetRef(), [rows, row] {
            if (row < rows->rowCount() && rows->choosable(row))
                rows->choose(row);
        });
    }

private:
    const RowsAccessible &m_table;
    int m_row;
    int m_column;
};

quint64 cellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

QAccessibleInterface *RowsAccessible::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows.rowCount() || column >= columns())
        return nullptr;
    const quint64 key = cellKey(row, column);
    auto known = m_cells.constFind(key);
    if (known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    RowCell *made = new RowCell(*this, row, column);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void RowsAccessible::forgetCells()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

int RowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const RowCell *>(child);
    if (!cell || &cell->owner() != this || !cell->isValid())
        return -1;
    return cell->row() * columns() + cell->column();
}

bool RowsAccessible::selectRow(int row)
{
    if (row < 0 || row >= m_rows.rowCount() || !m_rows.choosable(row))
        return false;
    RowCell::chooseLater(*this, row);
    return true;
}

// The interface of `widget` when it reads as rows; null while no reader
// follows (none is made then), and while the widget is not shown: a reader is
// told only of what it can see (a window fills its grids before it shows).
RowsAccessible *rowsOf(QWidget &widget)
{
    if (!QAccessible::isActive() || !widget.isVisible())
        return nullptr;
    return dynamic_cast<RowsAccessible *>(QAccessible::queryAccessibleInterface(&widget));
}

void send(QAccessibleInterface *iface, QAccessible::Event type)
{
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

int ReadableRows::rowAt(const QPoint &point) const
{
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < std::max(columnCount(), 1); ++column)
            if (cellRect(row, column).contains(point))
                return row;
    return -1;
}

QAccessibleInterface *makeRowsAccessible(QWidget &widget, ReadableRows &rows)
{
    return new RowsAccessible(widget, rows);
}

void announceRowsReset(QWidget &widget)
{
    RowsAccessible *table = rowsOf(widget);
    if (!table)
        return;
    table->forgetCells();
    table->m_announcedCurrent = table->rows().currentRow();
    // Each child is sent on its own: a list of thousands of rows is left for
    // the reader to ask for again.
    if (table->childCount() <= 256) {
        QAccessibleEvent event(&widget, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void announceRowText(QWidget &widget, int row)
{
    RowsAccessible *table = rowsOf(widget);
    if (!table)
        return;
    for (int column = 0; column < table->columns(); ++column)
        send(table->cell(row, column), QAccessible::NameChanged);
}

void announceCurrentRow(QWidget &widget)
{
    RowsAccessible *table = rowsOf(widget);
    if (!table)
        return;
    const int current = table->rows().currentRow();
    const int left = table->m_announcedCurrent;
    if (current == left)
        return;
    table->m_announcedCurrent = current;
    send(table->cell(left, 0), QAccessible::SelectionRemove);
    if (current < 0)
        return;
    send(table->cell(current, 0), QAccessible::SelectionAdd);
    if (widget.hasFocus())
        send(table->cell(current, 0), QAccessible::Focus);
}

void announceFocusedRow(QWidget &widget)
{
    if (!QAccessible::isActive())
        return;
    // After the widget's own focus, which Qt tells once the focus event is
    // done: the reader's focus ends on the row.
    QMetaObject::invokeMethod(
        &widget,
        [&widget] {
            RowsAccessible *table = rowsOf(widget);
            if (table && widget.hasFocus())
                send(table->cell(table->rows().currentRow(), 0), QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

ReadingArea::ReadingArea(const QString &name, std::unique_ptr<ReadableRows> rows, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows))
{
    setAccessibleName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

ReadingArea::~ReadingArea() = default;

bool ReadingArea::covers(const QWidget *widget) const
{
    return std::find(m_covered.begin(), m_covered.end(), widget) != m_covered.end();
}

QAccessibleInterface *ReadingArea::makeAccessible()
{
    return makeRowsAccessible(*this, *m_rows);
}

}  // namespace platform
