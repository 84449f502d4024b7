#pragma once

#include "platform/Readable.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAccessibleInterface;

namespace platform {

// What a drawn list, table, set of labels or row of buttons shows, as a
// screen reader reads it: rows of cells, asked for only when read, so a list
// of a hundred thousand rows costs what is read of it. A list, a set of
// labels and a row of buttons have one cell to a row.
//
// One interface class reads every one of these (makeRowsAccessible): a table
// of cells under column captions, a list of items, a group of labels or a
// tool bar of push buttons. The current row is selected, and focused while the
// widget has the focus or the rows say so (currentFocused); a row that can be
// chosen has the Press action, and a table row is chosen by selecting it.
class ReadableRows
{
public:
    enum class Shape { Table, List, Labels, Buttons };

    virtual ~ReadableRows() = default;

    virtual Shape shape() const = 0;
    // What the rows as a whole say, beyond their name: the widget's
    // description, read when no accessible description is set.
    virtual QString summary() const { return {}; }
    virtual int rowCount() const = 0;
    virtual int columnCount() const { return 1; }
    // The caption over a table's column; empty for none.
    virtual QString columnCaption(int) const { return {}; }
    // What a cell says, and what more its description says.
    virtual QString text(int row, int column) const = 0;
    virtual QString description(int, int) const { return {}; }
    // Right or wrong, on or off: a row that has a checked state.
    virtual std::optional<bool> checked(int) const { return std::nullopt; }
    virtual bool enabled(int) const { return true; }
    // The current row, -1 for none.
    virtual int currentRow() const { return -1; }
    // The current row counts as focused while the widget has not the focus
    // (the stage's current question while the keys go to the answer grid).
    virtual bool currentFocused() const { return false; }
    // Whether a row can be chosen (pressed, or selected), and choosing it:
    // as a click on it would, after the reader's call has returned.
    virtual bool choosable(int) const { return false; }
    virtual void choose(int) {}
    // Where a cell is drawn, in the widget's pixels; empty while it is not
    // drawn (scrolled out of sight).
    virtual QRect cellRect(int row, int column) const = 0;
    // The row drawn at `point` (the widget's pixels), -1 for none.
    virtual int rowAt(const QPoint &point) const;
};

// The interface of `widget`, which draws `rows` (and outlives its interface).
QAccessibleInterface *makeRowsAccessible(QWidget &widget, ReadableRows &rows);

// A reader told of changes to `widget`'s rows (a widget whose interface
// makeRowsAccessible made), where the pixels change. Nothing while no reader
// follows.
//
// Rows came or went, or all of them may read otherwise now.
void announceRowsReset(QWidget &widget);
// The texts of `row` changed.
void announceRowText(QWidget &widget, int row);
// `widget` took the focus: its current row has it, for a reader, told once
// the focus event is done.
void announceFocusedRow(QWidget &widget);
// The current row may have changed: the one left and the one taken are told,
// and the new one is focused when it counts as focused.
void announceCurrentRow(QWidget &widget);

// A part of a window that the window draws into its own image (a chart, a
// table): a widget that paints nothing and lets the mouse through, laid over
// the part only to give it to a reader as its rows.
class ReadingArea : public QWidget, public Readable
{
    Q_OBJECT

public:
    ReadingArea(const QString &name, std::unique_ptr<ReadableRows> rows, QWidget *parent);
    ~ReadingArea() override;

    ReadableRows &rows() const { return *m_rows; }
    QAccessibleInterface *makeAccessible() override;

    // Widgets of the window the rows are drawn with (labels laid out in a
    // grid): a reader reads them as the rows, not each on its own as well.
    void cover(std::vector<QWidget *> widgets) { m_covered = std::move(widgets); }
    bool covers(const QWidget *widget) const;

private:
    std::unique_ptr<ReadableRows> m_rows;
    std::vector<QWidget *> m_covered;
};

}  // namespace platform
