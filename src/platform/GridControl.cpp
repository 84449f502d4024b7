#include "platform/GridControl.h"
#include "platform/GridInputCodes.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int textPadding = 2;  // pixels between a cell's side and its text

// A glyph may reach a pixel or two past the box its text is laid out in, and
// a text that fits its cell is drawn unclipped, so a cell's paint is taken to
// reach this far around it: when asking for a repaint of a cell and when
// choosing what to paint, so that a partial repaint gives the pixels a whole
// one would.
constexpr int inkReach = 3;

QRect withReach(const QRect &area)
{
    return area.adjusted(-inkReach, -inkReach, inkReach, inkReach);
}

CellRange normalized(const CellRange &r)
{
    return {std::min(r.row1, r.row2), std::min(r.col1, r.col2), std::max(r.row1, r.row2), std::max(r.col1, r.col2)};
}

// Row-major, the order a whole repaint paints merged ranges in (by their first cell).
bool paintsBefore(const CellRange &a, const CellRange &b)
{
    return a.row1 != b.row1 ? a.row1 < b.row1 : a.col1 < b.col1;
}

int pixelsForPoints(double points)
{
    return std::max(1, qRound(points * 96.0 / 72.0));
}

// Where a box of `size` stands inside `area` for an alignment code.
QRect alignedBox(QSize size, int code, const QRect &area)
{
    code = std::clamp(code, 0, 8);
    const int horizontal = code / 3;
    const int vertical = code % 3;
    const int x = horizontal == 0 ? area.left()
        : horizontal == 1         ? area.left() + (area.width() - size.width()) / 2
                                  : area.left() + area.width() - size.width();
    const int y = vertical == 0 ? area.top()
        : vertical == 1         ? area.top() + (area.height() - size.height()) / 2
                                : area.top() + area.height() - size.height();
    return QRect(QPoint(x, y), size);
}

}  // namespace

GridControl::GridControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_paintFont = font();
    m_paintFont.setPixelSize(pixelsForPoints(fontSize()));
}

// The cell store never repaints; every change to it made here is followed by
// one of these.
void GridControl::cellsChanged(const CellRange &range, bool changed)
{
    if (changed)
        repaintCells(normalized(range));
}

// Repaints the cells of a range, which must lie in the grid, with every cell
// merged with them: a merged range shows its first cell's look.
void GridControl::repaintCells(const CellRange &range)
{
    QRect area = rangeRect(range);
    if (m_cells.mergeMode() != 0) {
        for (int r = range.row1; r <= range.row2; ++r)
            for (int c = range.col1; c <= range.col2; ++c)
                area |= rangeRect(mergedRange(r, c));
    }
    update(withReach(area));
}

// The smallest block of `range` holding every cell `differs` picks; nullopt
// when it picks none or the range reaches outside the grid.
template<typename Differs>
std::optional<CellRange> GridControl::changedBlock(const CellRange &range, Differs differs) const
{
    const CellRange r = normalized(range);
    if (!m_cells.isCell(r.row1, r.col1) || !m_cells.isCell(r.row2, r.col2))
        return std::nullopt;
    std::optional<CellRange> block;
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            if (!differs(m_cells.cell(row, col)))
                continue;
            block = block ? CellRange{std::min(block->row1, row), std::min(block->col1, col),
                                      std::max(block->row2, row), std::max(block->col2, col)}
                          : CellRange{row, col, row, col};
        }
    }
    return block;
}

// Sets one property over a block of cells and repaints only the cells whose
// value changed: the stage resets a whole row's colours to move its cursor.
template<typename Value>
void GridControl::changeCells(const CellRange &range, Value Cell::*field, const Value &value,
                              bool (GridCells::*set)(const CellRange &, Value))
{
    const std::optional<CellRange> changed = changedBlock(range, [&](const Cell &c) { return c.*field != value; });
    (m_cells.*set)(range, value);
    if (changed)
        repaintCells(*changed);
}

void GridControl::repaintEditedCell()
{
    if (m_cells.isCell(m_editRow, m_editCol))
        update(withReach(cellRect(m_editRow, m_editCol)));
    else
        update();
}

// The merged ranges a text change in `range` can alter: those along the
// range's rows, and those down its columns and the columns either side,
// whose cells start or stop merging down when their row's merging changes.
// Empty when nothing merges.
std::vector<CellRange> GridControl::mergesNear(const CellRange &range) const
{
    std::vector<CellRange> ranges;
    if (m_cells.mergeMode() == 0)
        return ranges;
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = 0; c < m_cells.colCount(); ++c)
            ranges.push_back(mergedRange(r, c));
    for (int c = std::max(0, range.col1 - 1); c <= std::min(m_cells.colCount() - 1, range.col2 + 1); ++c)
        for (int r = 0; r < m_cells.rowCount(); ++r)
            ranges.push_back(mergedRange(r, c));
    return ranges;
}

void GridControl::layoutChanged()
{
    updateGeometry();
    update();
}

// ---- layout ----

void GridControl::setRowCount(int rows)
{
    m_cells.setRowCount(rows);
    rows = m_cells.rowCount();
    m_row = rows > 0 ? std::clamp(m_row, 0, rows - 1) : -1;
    if (m_editing && m_editRow >= rows)
        closeEditor();
    layoutChanged();
}

void GridControl::setColCount(int cols)
{
    m_cells.setColCount(cols);
    cols = m_cells.colCount();
    m_col = cols > 0 ? std::clamp(m_col, 0, cols - 1) : -1;
    if (m_editing && m_editCol >= cols)
        closeEditor();
    layoutChanged();
}

void GridControl::setRowHeight(int row, int twips)
{
    m_cells.setRowHeight(row, twips);
    layoutChanged();
}

void GridControl::setColWidth(int col, int twips)
{
    m_cells.setColWidth(col, twips);
    layoutChanged();
}

void GridControl::setColAlignment(int col, int code)
{
    m_cells.setColAlignment(col, code);
    if (col >= 0 && col < colCount() && rowCount() > 0)
        repaintCells({0, col, rowCount() - 1, col});
    else
        update();
}

QSize GridControl::sizeHint() const
{
    return QSize(m_cells.colEdge(m_cells.colCount()) + 2 * m_frameWidth,
                 m_cells.rowEdge(m_cells.rowCount()) + 2 * m_frameWidth);
}

// ---- grid-wide look ----

double GridControl::fontSize() const
{
    const QFont f = font();
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
}

void GridControl::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void GridControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_paintFont = font();
        m_paintFont.setPixelSize(pixelsForPoints(fontSize()));
        m_laidOutTexts.clear();
        update();
    }
    QWidget::changeEvent(event);
}

void GridControl::setDefaultBackground(const QColor &colour)
{
    m_defaultBackground = colour;
    update();
}

void GridControl::setDefaultTextColour(const QColor &colour)
{
    m_defaultTextColour = colour;
    update();
}

void GridControl::setFrameWidth(int pixels)
{
    m_frameWidth = std::max(0, pixels);
    updateGeometry();
    update();
}

void GridControl::setFrameColour(const QColor &colour)
{
    m_frameColour = colour;
    update();
}

// ---- merging ----

// A flag set again as it was changes nothing on screen (the stage flags its
// answer row on every keystroke).
void GridControl::setMergeCells(int mode)
{
    if (mode == m_cells.mergeMode())
        return;
    m_cells.setMergeMode(mode);
    update();
}

void GridControl::setMergeRow(int row, bool merge)
{
    if (merge == mergeRow(row))
        return;
    m_cells.setMergeRow(row, merge);
    update();
}

void GridControl::setMergeCol(int col, bool merge)
{
    if (merge == mergeCol(col))
        return;
    m_cells.setMergeCol(col, merge);
    update();
}

// ---- cells ----

void GridControl::setText(int row, int col, const QString &text)
{
    setCellText(row, col, row, col, text);
}

// A new text may also join or split merged ranges around the cells, so what
// they cover before and after is repainted.
void GridControl::setCellText(int row1, int col1, int row2, int col2, const QString &text)
{
    const CellRange range = normalized({row1, col1, row2, col2});
    if (!m_cells.isCell(range.row1, range.col1) || !m_cells.isCell(range.row2, range.col2))
        return;
    const std::optional<CellRange> changed = changedBlock(range, [&](const Cell &c) { return c.text != text; });
    const std::vector<CellRange> before = mergesNear(range);
    m_cells.setText(range, text);
    const std::vector<CellRange> after = mergesNear(range);
    QRegion area;
    if (changed)
        area |= withReach(rangeRect(*changed));
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            area |= withReach(rangeRect(before[i]));
            area |= withReach(rangeRect(after[i]));
        }
    }
    update(area);
    if (changed)
        announceTexts(*changed);
}

void GridControl::setCellPicture(int row1, int col1, int row2, int col2, const QPixmap &picture)
{
    cellsChanged({row1, col1, row2, col2}, m_cells.setPicture({row1, col1, row2, col2}, picture));
}

void GridControl::setCellPictureAlignment(int row1, int col1, int row2, int col2, int code)
{
    changeCells({row1, col1, row2, col2}, &Cell::pictureAlignment, code, &GridCells::setPictureAlignment);
}

void GridControl::setCellBackground(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    changeCells({row1, col1, row2, col2}, &Cell::background, colour, &GridCells::setBackground);
}

void GridControl::setCellTextColour(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    changeCells({row1, col1, row2, col2}, &Cell::textColour, colour, &GridCells::setTextColour);
}

void GridControl::setCellFontSize(int row1, int col1, int row2, int col2, std::optional<double> points)
{
    changeCells({row1, col1, row2, col2}, &Cell::fontSize, points, &GridCells::setFontSize);
}

void GridControl::setCellData(int row1, int col1, int row2, int col2, std::optional<int> data)
{
    changeCells({row1, col1, row2, col2}, &Cell::data, data, &GridCells::setData);
}

void GridControl::setCellAlignment(int row1, int col1, int row2, int col2, std::optional<int> code)
{
    changeCells({row1, col1, row2, col2}, &Cell::alignment, code, &GridCells::setAlignment);
}

// ---- borders ----

void GridControl::selectRange(int row1, int col1, int row2, int col2)
{
    m_selection = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

void GridControl::setBorders(const QColor &colour, int left, int top, int right, int bottom, int innerVertical,
                             int innerHorizontal)
{
    // Borders lie inside their own cells: the selection is all that changes.
    cellsChanged(m_selection,
                 m_cells.setBorders(m_selection, colour, left, top, right, bottom, innerVertical, innerHorizontal));
}

// ---- current cell and mouse ----

void GridControl::setCurrentRow(int row)
{
    setCurrentCell(row, m_col);
}

void GridControl::setCurrentCol(int col)
{
    setCurrentCell(m_row, col);
}

void GridControl::setCurrentCell(int row, int col)
{
    if (!m_cells.isCell(row, col) || (row == m_row && col == m_col))
        return;
    const int oldRow = m_row;
    const int oldCol = m_col;
    bool cancel = false;
    emit beforeCurrentCellChange(oldRow, oldCol, row, col, cancel);
    if (cancel)
        return;
    m_row = row;
    m_col = col;
    // Inside a keystroke the editor stays on its cell until the key is done.
    if (m_editing && !m_inKeystroke && (m_editRow != row || m_editCol != col))
        closeEditor();
    emit currentCellChanged(oldRow, oldCol, row, col);
    announceCaret();
    // Nothing to repaint: the current cell is never drawn (the editor closing repaints its own cell).
}

// The row or column at a pixel of the widget, -1 on the frame and beyond the cells.
int GridControl::rowAt(int y) const
{
    return y < height() - m_frameWidth ? m_cells.rowAt(y - m_frameWidth) : -1;
}

int GridControl::colAt(int x) const
{
    return x < width() - m_frameWidth ? m_cells.colAt(x - m_frameWidth) : -1;
}
int GridControl::mouseRow() const
{
    if (!m_pointer)
        return -1;
    const int row = rowAt(m_pointer->y());
    return colAt(m_pointer->x()) >= 0 ? row : -1;
}

int GridControl::mouseCol() const
{
    if (!m_pointer)
        return -1;
    const int col = colAt(m_pointer->x());
    return rowAt(m_pointer->y()) >= 0 ? col : -1;
}

void GridControl::mousePressEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
    emit mousePressed(gridButtons(event->button()), gridShiftState(event->modifiers()), m_pointer->x(), m_pointer->y());
    if (event->button() == Qt::LeftButton && mouseRow() >= 0)
        setCurrentCell(mouseRow(), mouseCol());
    event->accept();
}

void GridControl::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
    emit mouseMoved(gridButtons(event->buttons()), gridShiftState(event->modifiers()), m_pointer->x(), m_pointer->y());
}

void GridControl::leaveEvent(QEvent *event)
{
    m_pointer.reset();
    QWidget::leaveEvent(event);
}

// The caret is the only look the focus changes, so only its cell is repainted
// (QWidget's handlers would repaint the whole grid).
void GridControl::focusInEvent(QFocusEvent *)
{
    if (m_editing)
        repaintEditedCell();
    emit focusReceived();
}

void GridControl::focusOutEvent(QFocusEvent *event)
{
    // Another window coming to the front (a message box) leaves the editor
    // open; the focus going to another widget of this window ends the edit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        closeEditor();
    else if (m_editing)
        repaintEditedCell();
}

bool GridControl::focusNextPrevChild(bool next)
{
    return m_editing ? false : QWidget::focusNextPrevChild(next);
}

// ---- editor ----

void GridControl::setEditMaxLength(int length)
{
    m_editMaxLength = std::max(0, length);
}

QString GridControl::editText() const
{
    return m_editing ? m_cells.text(m_editRow, m_editCol) : QString();
}

void GridControl::editCell()
{
    if (m_inKeystroke) {
        m_editRequested = true;
        return;
    }
    if (!m_cells.isCell(m_row, m_col) || (m_editing && m_editRow == m_row && m_editCol == m_col))
        return;
    closeEditor();
    bool cancel = false;
    emit beforeEditorOpen(m_row, m_col, cancel);
    if (cancel)
        return;
    m_editing = true;
    m_editRow = m_row;
    m_editCol = m_col;
    m_editOpeningText = m_cells.text(m_row, m_col);
    m_caret = int(m_editOpeningText.size());
    m_textSelected = true;
    repaintEditedCell();
}

void GridControl::closeEditor()
{
    if (!m_editing)
        return;
    m_editing = false;
    repaintEditedCell();
}

void GridControl::setEditorText(const QString &text)
{
    if (m_cells.text(m_editRow, m_editCol) == text)
        return;
    setCellText(m_editRow, m_editCol, m_editRow, m_editCol, text);
    emit editorTextChanged();
}

void GridControl::keyPressEvent(QKeyEvent *event)
{
    if (!m_editing) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool outermost = !m_inKeystroke;
    m_inKeystroke = true;
    const int row = m_editRow;
    const int col = m_editCol;
    emit editorKeyPressed(row, col, gridKeyCode(event->key(), event->modifiers()), gridShiftState(event->modifiers()));
    // The handler may have ended the edit, for instance by moving the focus.
    if (m_editing) {
        int code = gridCharacterCode(event->key(), event->text());
        if (code != 0) {
            emit editorCharacterTyped(row, col, code);
            if (m_editing)
                applyCharacter(code);
        } else {
            applyEditingKey(event->key());
        }
    }
    if (outermost) {
        m_inKeystroke = false;
        settleEditor();
        // Told after the keystroke's text: the caret follows the typed digit.
        announceCaret();
    }
}

void GridControl::applyCharacter(int code)
{
    QString text = editText();
    m_caret = std::min(m_caret, int(text.size()));
    switch (code) {
    case GridCharacter::None:
        return;
    case GridCharacter::Backspace:
        if (m_textSelected) {
            text.clear();
            m_caret = 0;
        } else if (m_caret > 0) {
            text.remove(--m_caret, 1);
        }
        break;
    case GridCharacter::LineFeed:
    case GridCharacter::Return:
        closeEditor();
        return;
    case GridCharacter::Escape:
        setEditorText(m_editOpeningText);
        closeEditor();
        return;
    default:
        if (code < 32 || code > 0xFFFF)
            return;
        if (m_textSelected) {
            text = QChar(code);
            m_caret = 1;
        } else if (m_editMaxLength > 0 && text.size() >= m_editMaxLength) {
            return;
        } else {
            text.insert(m_caret++, QChar(code));
        }
        break;
    }
    m_textSelected = false;
    setEditorText(text);
    repaintEditedCell();
}

void GridControl::applyEditingKey(int key)
{
    QString text = editText();
    const int length = int(text.size());
    m_caret = std::min(m_caret, length);
    switch (key) {
    case Qt::Key_Delete:
        if (m_textSelected) {
            text.clear();
            m_caret = 0;
        } else if (m_caret < length) {
            text.remove(m_caret, 1);
        }
        m_textSelected = false;
        setEditorText(text);
        break;
    case Qt::Key_Left:
        m_caret = m_textSelected ? 0 : std::max(0, m_caret - 1);
        m_textSelected = false;
        break;
    case Qt::Key_Right:
        m_caret = m_textSelected ? length : std::min(length, m_caret + 1);
        m_textSelected = false;
        break;
    case Qt::Key_Home:
        m_caret = 0;
        m_textSelected = false;
        break;
    case Qt::Key_End:
        m_caret = length;
        m_textSelected = false;
        break;
    default:
        return;
    }
    repaintEditedCell();
}

// After a keystroke: the editor leaves a cell the cursor has left, and an
// open request made by a handler is carried out on the current cell.
void GridControl::settleEditor()
{
    if (m_editing && (m_editRow != m_row || m_editCol != m_col))
        closeEditor();
    if (m_editRequested) {
        m_editRequested = false;
        editCell();
    }
}

// ---- painting ----

QRect GridControl::cellRect(int row, int col) const
{
    return rangeRect({row, col, row, col});
}

QRect GridControl::rangeRect(const CellRange &range) const
{
    const int left = m_cells.colEdge(range.col1);
    const int top = m_cells.rowEdge(range.row1);
    return QRect(m_frameWidth + left, m_frameWidth + top, m_cells.colEdge(range.col2 + 1) - left,
                 m_cells.rowEdge(range.row2 + 1) - top);
}

// Shaping a text is most of what painting it costs, so each text is laid
// out once per size and kept; the face is the grid's, so a new font clears
// them all.
const QStaticText &GridControl::laidOutText(const QString &text, const QFont &font) const
{
    const std::pair key(font.pixelSize(), text);
    auto it = m_laidOutTexts.constFind(key);
    if (it == m_laidOutTexts.cend()) {
        if (m_laidOutTexts.size() >= 1000)  // answers typed and retyped leave old texts behind
            m_laidOutTexts.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        it = m_laidOutTexts.insert(key, laidOut);
    }
    return *it;
}

QFont GridControl::fontFor(const Cell &c) const
{
    if (!c.fontSize)
        return m_paintFont;
    QFont f = font();
    f.setPixelSize(pixelsForPoints(*c.fontSize));
    return f;
}

// The rows and columns whose cells meet `area`; nullopt when none do.
std::optional<CellRange> GridControl::cellsMeeting(const QRect &area) const
{
    const auto span = [&](int count, auto edge, int from, int to) -> std::optional<std::pair<int, int>> {
        int first = -1;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (m_frameWidth + edge(i + 1) > from && m_frameWidth + edge(i) <= to) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return first < 0 ? std::nullopt : std::optional(std::pair(first, last));
    };
    const auto rows = span(
        m_cells.rowCount(), [&](int r) { return m_cells.rowEdge(r); }, area.top(), area.bottom());
    const auto cols = span(
        m_cells.colCount(), [&](int c) { return m_cells.colEdge(c); }, area.left(), area.right());
    if (!rows || !cols)
        return std::nullopt;
    return CellRange{rows->first, cols->first, rows->second, cols->second};
}

// Paints only what can reach the area asked for, in the order a whole
// repaint uses, so the pixels there come out as a whole repaint leaves them.
void GridControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(m_frameWidth, m_frameWidth, -m_frameWidth, -m_frameWidth);
    const QRect wanted = withReach(event->rect());
    const auto shown = [&](const QRect &area) { return area.intersects(inside) && area.intersects(wanted); };
    painter.save();
    painter.setClipRect(inside);
    // The cells paint their own backgrounds; only the area beyond them is filled here.
    const int cellsRight = m_frameWidth + m_cells.colEdge(m_cells.colCount());
    const int cellsBottom = m_frameWidth + m_cells.rowEdge(m_cells.rowCount());
    painter.fillRect(QRect(QPoint(cellsRight, 0), QPoint(width(), height())), m_defaultBackground);
    painter.fillRect(QRect(QPoint(0, cellsBottom), QPoint(cellsRight, height())), m_defaultBackground);
    if (const std::optional<CellRange> cells = cellsMeeting(wanted)) {
        std::vector<CellRange> ranges;
        for (int r = cells->row1; r <= cells->row2; ++r)
            for (int c = cells->col1; c <= cells->col2; ++c)
                ranges.push_back(mergedRange(r, c));
        std::sort(ranges.begin(), ranges.end(), paintsBefore);
        ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
        for (const CellRange &range : ranges) {
            const QRect area = rangeRect(range);
            if (shown(area))
                paintContent(painter, m_cells.cell(range.row1, range.col1), range.col1, area);
        }
        if (m_editing && shown(withReach(cellRect(m_editRow, m_editCol))))
            paintEditor(painter);
        for (int r = cells->row1; r <= cells->row2; ++r) {
            for (int c = cells->col1; c <= cells->col2; ++c) {
                const QRect area = cellRect(r, c);
                if (shown(area))
                    paintBorders(painter, m_cells.cell(r, c), area);
            }
        }
    }
    painter.restore();
    if (m_frameWidth > 0) {
        const int f = m_frameWidth;
        painter.fillRect(0, 0, width(), f, m_frameColour);
        painter.fillRect(0, height() - f, width(), f, m_frameColour);
        painter.fillRect(0, f, f, height() - 2 * f, m_frameColour);
        painter.fillRect(width() - f, f, f, height() - 2 * f, m_frameColour);
    }
}

void GridControl::paintContent(QPainter &painter, const Cell &c, int col, const QRect &area) const
{
    painter.fillRect(area, c.background.value_or(m_defaultBackground));
    const QRect content = area.adjusted(textPadding, 0, -textPadding, 0);
    if (!c.picture.isNull()) {
        const QRect box = alignedBox(c.picture.deviceIndependentSize().toSize(), c.pictureAlignment, content);
        const bool clip = !area.contains(box);
        if (clip) {
            painter.save();
            painter.setClipRect(area, Qt::IntersectClip);
        }
        painter.drawPixmap(box.topLeft(), c.picture);
        if (clip)
            painter.restore();
    }
    if (c.text.isEmpty())
        return;
    const QFont f = fontFor(c);
    const QStaticText &laidOut = laidOutText(c.text, f);
    const QRect box = alignedBox(laidOut.size().toSize(), c.alignment.value_or(m_cells.colAlignment(col)), content);
    const bool clip = !area.contains(box);
    if (clip) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    painter.setFont(f);
    painter.setPen(c.textColour.value_or(m_defaultTextColour));
    painter.drawStaticText(box.topLeft(), laidOut);
    if (clip)
        painter.restore();
}

void GridControl::paintEditor(QPainter &painter) const
{
    const Cell &c = m_cells.cell(m_editRow, m_editCol);
    const QRect area = cellRect(m_editRow, m_editCol);
    if (area.isEmpty())
        return;
    paintContent(painter, c, m_editCol, area);
    const QFont f = fontFor(c);
    const QFontMetrics metrics(f);
    // The same box paintContent placed the text in, also for an empty text.
    const QSize size = c.text.isEmpty() ? QSize(0, metrics.height()) : laidOutText(c.text, f).size().toSize();
    const QRect box = alignedBox(size, c.alignment.value_or(m_cells.colAlignment(m_editCol)),
                                 area.adjusted(textPadding, 0, -textPadding, 0));
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    if (m_textSelected && !c.text.isEmpty()) {
        painter.fillRect(box, palette().highlight());
        painter.setFont(f);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawStaticText(box.topLeft(), laidOutText(c.text, f));
    } else if (hasFocus()) {
        const int caret = std::min(m_caret, int(c.text.size()));
        const int x = box.left() + metrics.horizontalAdvance(c.text.left(caret));
        painter.fillRect(QRect(x, box.top(), 1, metrics.height()), c.textColour.value_or(m_defaultTextColour));
    }
    painter.restore();
}

void GridControl::paintBorders(QPainter &painter, const Cell &c, const QRect &area) const
{
    const auto line = [&](const BorderLine &side, const QRect &where) {
        if (side.width > 0)
            painter.fillRect(where & area, side.colour);
    };
    const auto &b = c.borders;
    line(b[Left], QRect(area.left(), area.top(), b[Left].width, area.height()));
    line(b[Right], QRect(area.left() + area.width() - b[Right].width, area.top(), b[Right].width, area.height()));
    line(b[Top], QRect(area.left(), area.top(), area.width(), b[Top].width));
    line(b[Bottom], QRect(area.left(), area.top() + area.height() - b[Bottom].width, area.width(), b[Bottom].width));
}

}  // namespace platform