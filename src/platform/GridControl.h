#pragma once

#include "platform/GridCells.h"
#include "platform/GridReading.h"
#include "platform/Readable.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The table the question lists, the answer grid and the score table are
// built from: a painted grid of cells with an in-place one-line editor. The
// cells, their sizes, merging and borders live in a GridCells store the grid
// owns; the grid adds the current cell, the editor, keystrokes, the mouse and
// painting, and repaints after every change it makes to the store.
//
// Model
// - Rows and columns count from 0; there is no fixed header, every cell is an
//   ordinary cell. The grid starts with no rows and no columns.
// - Row heights and column widths are in twips, 15 to the pixel. Positions
//   accumulate in twips and each edge is rounded to the nearest pixel
//   (edge of column c = round(colPos(c) / 15)), so 272-twip columns come out
//   18 or 19 pixels wide and the cells together are exactly
//   round(total twips / 15) pixels wide, as the windows compute their sizes.
//   New rows are 300 twips (20 px) high, new columns 1200 twips (80 px) wide.
// - Index -1 in setRowHeight, setColWidth and setColAlignment means every row
//   or column, including those a later setRowCount/setColCount adds.
// - Alignment code = 3 x horizontal + vertical; horizontal 0 left, 1 centre,
//   2 right; vertical 0 top, 1 centre, 2 bottom. The callers use 1, 4, 5 and
//   7. A column starts at 1 (left, centred); a cell may override its column.
// - Text sizes are in points at 96 pixels per inch, the same scale as 15
//   twips to the pixel, so texts keep their size against the cells; they are
//   rounded to whole pixels (11.25 pt is 15 px, 22 pt is 29 px). The grid-wide size is the point size of the widget's
//   font, whose family and weight every cell uses.
// - Any cell call with an index or range reaching outside the grid does
//   nothing (a getter returns the empty value).
//
// Cell properties, with the setting codes the calling windows know them by:
// 0 text, 3 picture, 4 picture alignment, 6 background, 7 text colour,
// 12 font size, 20 user data; a cell's alignment overrides its column's.
// Colours, font size, alignment and user data may be unset (std::nullopt):
// setting nullopt returns the cell to the grid's default, and user data reads
// back "empty" (nullopt) until set.
//
// Borders: each cell owns four sides, drawn inside the cell along its edge,
// n pixels wide. The right side of a cell and the left side of its right
// neighbour are two separate lines next to each other (a light line beside a
// dark one gives an engraved edge). setBorders works on the selected range:
// -1 leaves a side as it is, 0 removes it, n draws n pixels in the call's
// colour. The outer sides belong to the cells along the range's edges; an
// inner vertical line is the right side of every cell but the last column's,
// and setting it (0 or n) also removes the left side of the cell beyond it,
// so the line between two cells is exactly the one asked for. Inner
// horizontal lines work the same way with bottom and top.
//
// Merging: with a merge mode other than 0 (the callers use 2 and 3, which
// behave alike here) neighbouring cells of a row flagged by setMergeRow that
// hold the same, non-empty text show as one cell; so do the cells of a column
// flagged by setMergeCol. A cell merged across its row is not also merged
// down its column. A merged range shows the background, picture, font,
// colour and alignment of its first cell; borders stay per cell.
//
// Look, where the windows leave it open:
// - No gridlines: the only lines are the borders set by setBorders.
// - No selection or current-cell look: the selected range and the current
//   cell are never drawn, so no selection colour ever covers a cell's own
//   background. The windows colour the cells they want to stand out.
// - Texts are one line, 2 pixels in from the cell's left and right edge,
//   clipped to the cell. A picture is drawn at its own size, placed in the
//   same area by its alignment (the same code as text; 4, centred, unless
//   set), and clipped; the text is drawn over it.
// - Where a top or bottom side meets a left or right side in one cell, the
//   top or bottom line lies over the other. Borders are drawn last, over
//   texts and pictures.
// - The area right of the last column and below the last row shows the
//   default cell background.
// - An optional frame (setFrameWidth, 0 by default) is drawn around the
//   cells in the frame colour (#808080 by default); the cells start inside
//   it, so a 1-pixel frame makes the grid 2 pixels wider and higher.
// - The grid never scrolls: cells beyond its size are cut off.
// - Every repaint paints straight from the cells, with each text laid out
//   once and kept (well under a millisecond for the largest question list,
//   see bench/bench_grid.cpp), so there is no composed image to keep in step
//   with the cells.
// - A change repaints only the cells it changed (with a few pixels around
//   them for glyphs that reach past their box), the ranges merged with them,
//   and, for a text, the merged ranges it joins or splits; moving the current
//   cell repaints nothing but a closing editor's cell. A keystroke in the
//   stage repaints about as many pixels as a QLineEdit's (bench_stage).
// - The open editor shows the cell's own background and text; selected text
//   is marked by the palette's highlight colour behind the glyphs only, and
//   while the grid has the focus a 1-pixel caret in the text colour stands
//   at the insertion point (it does not blink).
//
// Editor
// - editCell() opens it on the current cell, raising beforeEditorOpen,
//   which may cancel; it opens with the cell's whole text selected. Calling
//   editCell() while it is already open on the current cell does nothing.
//   The editor never opens by itself.
// - The editor edits the cell's text directly: the cell holds every change
//   before editorTextChanged is raised. setEditMaxLength limits typed text
//   (0, the default, is no limit); a typed character that does not fit is
//   refused, unless it replaces the selected text.
// - Every key pressed while it is open raises editorKeyPressed first (code
//   and shift state below); if a handler ends the edit there (by moving the
//   focus, say) the key goes no further. A key that gives a character (a
//   printable one, Backspace, Enter, Escape) then raises
//   editorCharacterTyped with the character code, which the handler may
//   replace; 0 discards the character. What arrives is then applied: 8
//   (Backspace) deletes the selection or the character before the caret; 10
//   and 13 (line feed, Enter) close the editor; 27 (Escape) puts back the
//   text the cell had when the editor opened and closes it; other control
//   codes do nothing; any other code is typed. Delete, Left, Right, Home and
//   End edit and move the caret; Tab stays in the grid while editing; other
//   keys do nothing.
// - A keystroke belongs to the cell it started on. While a handler of that
//   keystroke runs, moving the current cell leaves the editor on the edited
//   cell, and editCell() only notes the request. When the keystroke is done,
//   the editor closes if the current cell has moved, and a noted request
//   then opens it on the current cell with its text selected. So a handler
//   that moves the cursor on a typed digit gets: the key event, the
//   character event, the cell-change events, the digit in the edited cell,
//   editorTextChanged, and then beforeEditorOpen and the editor open on the
//   new cell.
// - Outside a keystroke, a move of the current cell closes the editor when
//   it leaves the edited cell. The focus moving to another widget closes it
//   too; the window losing activation does not.
//
// Key codes, shift state and mouse buttons are the numbers of
// GridInputCodes.h: a keypad key has a code of its own, apart from its
// main-keyboard twin; shift state adds Shift 1, Ctrl 2 and Alt 4; a mouse
// button is 1 left, 2 right, 4 middle (buttons held, for moves). x and y are
// in pixels from the grid's top left corner.
//
// Mouse and focus: a left press on a cell makes it the current cell (after
// mousePressed is raised). mouseRow()/mouseCol() give the cell under the
// pointer, both -1 when the pointer is not over a cell (on the frame, right
// of the last column, below the last row, or outside the grid). The pointer
// shape is QWidget::setCursor. The grid takes the focus by click and Tab
// and raises focusReceived whenever it gets it.
//
// Handlers of signals with a reference argument (cancel flags, character
// code) must be connected directly: same thread, default or
// Qt::DirectConnection. A handler may move the focus, hide or close the
// window, or run a modal box, but must not delete the grid (deleteLater).
//
// A screen reader reads the grid as the table of its cells, or as the items
// or the line of text its window gives (GridReading.h). A reader following it
// is told of every changed text there, and of the caret of a line, as the
// cells are repainted.
class GridControl : public QWidget, public Readable
{
    Q_OBJECT

public:
    using Edge = GridCells::Edge;
    using enum GridCells::Edge;
    using BorderLine = GridCells::BorderLine;

    explicit GridControl(QWidget *parent = nullptr);

    static constexpr int twipsPerPixel = GridCells::twipsPerPixel;

    // Layout, sizes in twips.
    int rowCount() const { return m_cells.rowCount(); }
    int colCount() const { return m_cells.colCount(); }
    void setRowCount(int rows);
    void setColCount(int cols);
    int rowHeight(int row) const { return m_cells.rowHeight(row); }
    int colWidth(int col) const { return m_cells.colWidth(col); }
    void setRowHeight(int row, int twips);  // row -1: every row
    void setColWidth(int col, int twips);  // col -1: every column
    int rowPos(int row) const { return m_cells.rowPos(row); }  // top of the row, from the top of row 0
    int colPos(int col) const { return m_cells.colPos(col); }  // left of the column, from the left of column 0
    int colAlignment(int col) const { return m_cells.colAlignment(col); }
    void setColAlignment(int col, int code);  // col -1: every column

    // Grid-wide look.
    double fontSize() const;  // points
    void setFontSize(double points);
    QColor defaultBackground() const { return m_defaultBackground; }
    void setDefaultBackground(const QColor &colour);
    QColor defaultTextColour() const { return m_defaultTextColour; }
    void setDefaultTextColour(const QColor &colour);
    int frameWidth() const { return m_frameWidth; }
    void setFrameWidth(int pixels);
    QColor frameColour() const { return m_frameColour; }
    void setFrameColour(const QColor &colour);

    // Merging.
    int mergeCells() const { return m_cells.mergeMode(); }
    void setMergeCells(int mode);
    bool mergeRow(int row) const { return m_cells.mergeRow(row); }
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const { return m_cells.mergeCol(col); }
    void setMergeCol(int col, bool merge);
    // The cells shown as one with (row, col); the cell alone when unmerged.
    CellRange mergedRange(int row, int col) const { return m_cells.mergedRange(row, col); }

    // Cells.
    QString text(int row, int col) const { return m_cells.text(row, col); }
    void setText(int row, int col, const QString &text);
    void setCellText(int row1, int col1, int row2, int col2, const QString &text);  // code 0
    QPixmap cellPicture(int row, int col) const { return m_cells.picture(row, col); }
    // code 3; a null picture removes it
    void setCellPicture(int row1, int col1, int row2, int col2, const QPixmap &picture);
    int cellPictureAlignment(int row, int col) const { return m_cells.pictureAlignment(row, col); }
    void setCellPictureAlignment(int row1, int col1, int row2, int col2, int code);  // code 4
    std::optional<QColor> cellBackground(int row, int col) const { return m_cells.background(row, col); }
    void setCellBackground(int row1, int col1, int row2, int col2, std::optional<QColor> colour);  // code 6
    std::optional<QColor> cellTextColour(int row, int col) const { return m_cells.textColour(row, col); }
    void setCellTextColour(int row1, int col1, int row2, int col2, std::optional<QColor> colour);  // code 7
    std::optional<double> cellFontSize(int row, int col) const { return m_cells.fontSize(row, col); }
    // The font the cell's text is painted in.
    QFont cellFont(int row, int col) const { return fontFor(m_cells.cell(row, col)); }
    void setCellFontSize(int row1, int col1, int row2, int col2, std::optional<double> points);  // code 12
    std::optional<int> cellData(int row, int col) const { return m_cells.data(row, col); }
    void setCellData(int row1, int col1, int row2, int col2, std::optional<int> data);  // code 20
    std::optional<int> cellAlignment(int row, int col) const { return m_cells.alignment(row, col); }
    void setCellAlignment(int row1, int col1, int row2, int col2, std::optional<int> code);

    // Borders on the selected range. The selection is only the target of
    // setBorders: it is never drawn and does not move the current cell.
    void selectRange(int row1, int col1, int row2, int col2);
    CellRange selection() const { return m_selection; }
    void setBorders(const QColor &colour, int left, int top, int right, int bottom, int innerVertical,
                    int innerHorizontal);
    BorderLine cellBorder(int row, int col, Edge edge) const { return m_cells.border(row, col, edge); }

    // Current cell. Setting it raises beforeCurrentCellChange, which may
    // cancel, and then currentCellChanged; nothing is raised when the cell
    // does not change or lies outside the grid. A change of the row or column
    // count clamps it into the grid silently.
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentRow(int row);
    void setCurrentCol(int col);
    void setCurrentCell(int row, int col);

    // Where the cells of `range` are drawn, in the grid's pixels.
    QRect rangeRect(const CellRange &range) const;

    // Row and column under the mouse pointer, -1 when none.
    int mouseRow() const;
    int mouseCol() const;

    // Editor.
    void editCell();  // open the cell editor on the current cell
    bool isEditing() const { return m_editing; }
    int editRow() const { return m_editing ? m_editRow : -1; }
    int editCol() const { return m_editing ? m_editCol : -1; }
    QString editText() const;
    int editMaxLength() const { return m_editMaxLength; }
    void setEditMaxLength(int length);

    QSize sizeHint() const override;  // the cells and the frame, in pixels

    // How a reader reads the grid: as `items`, or `cells` (on one row) as a
    // line of editable text, one character a cell (a space for an empty one)
    // with the caret on the current cell.
    void readAsItems(GridItems items);
    void readAsLine(const CellRange &cells);
    QAccessibleInterface *makeAccessible() override;
    // The line's text and caret as a reader has them.
    QString lineText() const;
    int lineCaret() const;

signals:
    // before the current cell changes; cancel = true keeps it
    void beforeCurrentCellChange(int oldRow, int oldCol, int newRow, int newCol, bool &cancel);
    // after the current cell changed
    void currentCellChanged(int oldRow, int oldCol, int newRow, int newCol);
    // before the editor opens; cancel = true keeps it closed
    void beforeEditorOpen(int row, int col, bool &cancel);
    // character typed in the editor; the handler may replace it, 0 discards it
    void editorCharacterTyped(int row, int col, int &characterCode);
    // key pressed in the editor; the code is for reading only
    void editorKeyPressed(int row, int col, int keyCode, int shift);
    // editor text changed (the edited cell already holds the new text)
    void editorTextChanged();
    // mouse pressed; mouse moved
    void mousePressed(int button, int shift, int x, int y);
    void mouseMoved(int button, int shift, int x, int y);
    // focus received
    void focusReceived();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    using Cell = GridCells::Cell;

    void cellsChanged(const CellRange &range, bool changed);
    void repaintCells(const CellRange &range);
    void repaintEditedCell();
    template<typename Differs>
    std::optional<CellRange> changedBlock(const CellRange &range, Differs differs) const;
    template<typename Value>
    void changeCells(const CellRange &range, Value Cell::*field, const Value &value,
                     bool (GridCells::*set)(const CellRange &, Value));
    std::vector<CellRange> mergesNear(const CellRange &range) const;
    std::optional<CellRange> cellsMeeting(const QRect &area) const;
    void layoutChanged();
    QRect cellRect(int row, int col) const;
    int rowAt(int y) const;
    int colAt(int x) const;

    QFont fontFor(const Cell &c) const;
    const QStaticText &laidOutText(const QString &text, const QFont &font) const;
    void paintContent(QPainter &painter, const Cell &c, int col, const QRect &area) const;
    void paintEditor(QPainter &painter) const;
    void paintBorders(QPainter &painter, const Cell &c, const QRect &area) const;

    // Tells a reader of changed texts, or of the line's caret.
    void announceTexts(const CellRange &changed);
    void announceCaret();

    void closeEditor();
    void setEditorText(const QString &text);
    void applyCharacter(int code);
    void applyEditingKey(int key);
    void settleEditor();

    GridCells m_cells;

    QColor m_defaultBackground = Qt::white;
    QColor m_defaultTextColour = Qt::black;
    QColor m_frameColour = QColor(0x80, 0x80, 0x80);
    int m_frameWidth = 0;
    QFont m_paintFont;  // the widget's font at its size in pixels
    mutable QHash<std::pair<int, QString>, QStaticText> m_laidOutTexts;  // by pixel size and text

    CellRange m_selection;
    int m_row = -1;
    int m_col = -1;
    std::optional<QPoint> m_pointer;

    bool m_editing = false;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_editOpeningText;
    int m_caret = 0;
    bool m_textSelected = false;
    int m_editMaxLength = 0;
    bool m_inKeystroke = false;
    bool m_editRequested = false;

    // What a reader reads (GridReading.cpp): the items, else the line, else
    // the cells as a table; and the line's text as a reader last had it.
    std::unique_ptr<ReadableRows> m_reading;
    std::optional<GridItems> m_items;
    std::optional<CellRange> m_line;
    QString m_announcedLine;
    int m_announcedCaret = -1;
};

}  // namespace platform
