#pragma once

#include "platform/ReadableRows.h"
#include "records/RecordsScreen.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QScrollBar;

// A list of the records window drawn in the stage look: a caption row (bold),
// then one row per entry with the current one highlighted, a scroll bar when the
// rows do not all fit. Rows are asked for only when shown, so a list of a
// hundred thousand stages costs what the visible ones cost.
//
// The keyboard moves the current row (Up, Down, Page Up, Page Down, Home,
// End) and the entry follows at once; Enter chooses it again; a click
// chooses the row under the pointer; the wheel scrolls. chosen() says which.
//
// A reader reads a table of the rows under the captions, the current row
// selected (and focused with the list); selecting a row chooses it.
class RecordsList : public QWidget, public platform::Readable, public platform::ReadableRows
{
    Q_OBJECT

public:
    using RowTexts = std::function<std::vector<std::string>(int row)>;

    RecordsList(records::ListColumns columns, QWidget *parent);

    // `rowCount` rows, each given by `texts` when drawn; the current row
    // `current` (-1 for none), shown.
    void setRows(int rowCount, RowTexts texts, int current);
    int rowCount() const override { return m_rowCount; }
    int currentRow() const override { return m_current; }
    int firstVisibleRow() const { return m_first; }
    int visibleRows() const;
    // Makes `row` current and shown, as the keyboard or a click would,
    // without saying so.
    void setCurrentRow(int row);
    // The row drawn at `y` (the list's pixels), -1 for none.
    int rowAt(int y) const;

    // The rows as a reader reads them.
    QAccessibleInterface *makeAccessible() override;
    Shape shape() const override { return Shape::Table; }
    int columnCount() const override { return int(m_columns.captions.size()); }
    QString columnCaption(int column) const override;
    QString text(int row, int column) const override;
    bool choosable(int) const override { return true; }
    QRect cellRect(int row, int column) const override;
    int rowAt(const QPoint &point) const override { return rowAt(point.y()); }

signals:
    void chosen(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void choose(int row) override;
    void scrollTo(int first);
    void updateScrollBar();
    int rowsWidth() const;

    records::ListColumns m_columns;
    QFont m_captionFont;
    QScrollBar *m_scrollBar = nullptr;
    int m_rowCount = 0;
    RowTexts m_texts;
    int m_current = -1;
    int m_first = 0;
};
