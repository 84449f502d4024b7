#include "platform/GridControl.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

constexpr int textPadding = 2;  // pixels between a cell's side and its text

// Whole twips never fall on a half pixel, so nearest is all there is to say.
int twipsToPixels(int twips)
{
    return (twips + GridControl::twipsPerPixel / 2) / GridControl::twipsPerPixel;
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
                : horizontal == 1 ? area.left() + (area.width() - size.width()) / 2
                                  : area.left() + area.width() - size.width();
    const int y = vertical == 0 ? area.top()
                : vertical == 1 ? area.top() + (area.height() - size.height()) / 2
                                : area.top() + area.height() - size.height();
    return QRect(QPoint(x, y), size);
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
         | (modifiers & Qt::AltModifier ? 4 : 0);
}

int buttonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
         | (buttons & Qt::MiddleButton ? 4 : 0);
}

// The character a key gives the editor, 0 for none.
int characterCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const int code = text.front().unicode();
    return code >= 32 && code != 127 ? code : 0;
}

}  // namespace

GridControl::GridControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_paintFont = font();
    m_paintFont.setPixelSize(pixelsForPoints(fontSize()));
    updateEdges();
}

// ---- layout ----

void GridControl::setRowCount(int rows)
{
    rows = std::max(0, rows);
    resizeCells(rows, m_colCount);
    m_rowHeights.resize(std::size_t(rows), m_newRowHeight);
    m_mergeRows.resize(std::size_t(rows), false);
    m_rowCount = rows;
    m_row = rows > 0 ? std::clamp(m_row, 0, rows - 1) : -1;
    if (m_editing && m_editRow >= rows)
        closeEditor();
    updateEdges();
}

void GridControl::setColCount(int cols)
{
    cols = std::max(0, cols);
    resizeCells(m_rowCount, cols);
    m_colWidths.resize(std::size_t(cols), m_newColWidth);
    m_colAlignments.resize(std::size_t(cols), m_newColAlignment);
    m_mergeCols.resize(std::size_t(cols), false);
    m_colCount = cols;
    m_col = cols > 0 ? std::clamp(m_col, 0, cols - 1) : -1;
    if (m_editing && m_editCol >= cols)
        closeEditor();
    updateEdges();
}

void GridControl::resizeCells(int rows, int cols)
{
    std::vector<Cell> cells(std::size_t(rows * cols));
    for (int r = 0; r < std::min(rows, m_rowCount); ++r)
        for (int c = 0; c < std::min(cols, m_colCount); ++c)
            cells[std::size_t(r * cols + c)] = std::move(cell(r, c));
    m_cells = std::move(cells);
}

int GridControl::rowHeight(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[std::size_t(row)] : 0;
}

int GridControl::colWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[std::size_t(col)] : 0;
}

void GridControl::setRowHeight(int row, int twips)
{
    twips = std::max(0, twips);
    if (row == -1) {
        m_newRowHeight = twips;
        std::fill(m_rowHeights.begin(), m_rowHeights.end(), twips);
    } else if (row >= 0 && row < m_rowCount) {
        m_rowHeights[std::size_t(row)] = twips;
    }
    updateEdges();
}

void GridControl::setColWidth(int col, int twips)
{
    twips = std::max(0, twips);
    if (col == -1) {
        m_newColWidth = twips;
        std::fill(m_colWidths.begin(), m_colWidths.end(), twips);
    } else if (col >= 0 && col < m_colCount) {
        m_colWidths[std::size_t(col)] = twips;
    }
    updateEdges();
}

int GridControl::rowPos(int row) const
{
    if (row < 0 || row > m_rowCount)
        return 0;
    return std::accumulate(m_rowHeights.begin(), m_rowHeights.begin() + row, 0);
}

int GridControl::colPos(int col) const
{
    if (col < 0 || col > m_colCount)
        return 0;
    return std::accumulate(m_colWidths.begin(), m_colWidths.begin() + col, 0);
}

void GridControl::updateEdges()
{
    const auto edges = [](const std::vector<int> &sizes) {
        std::vector<int> result{0};
        int twips = 0;
        for (int size : sizes) {
            twips += size;
            result.push_back(twipsToPixels(twips));
        }
        return result;
    };
    m_rowEdges = edges(m_rowHeights);
    m_colEdges = edges(m_colWidths);
    updateGeometry();
    update();
}

int GridControl::colAlignment(int col) const
{
    return col >= 0 && col < m_colCount ? m_colAlignments[std::size_t(col)] : m_newColAlignment;
}

void GridControl::setColAlignment(int col, int code)
{
    if (col == -1) {
        m_newColAlignment = code;
        std::fill(m_colAlignments.begin(), m_colAlignments.end(), code);
    } else if (col >= 0 && col < m_colCount) {
        m_colAlignments[std::size_t(col)] = code;
    }
    update();
}

QSize GridControl::sizeHint() const
{
    return QSize(m_colEdges.back() + 2 * m_frameWidth, m_rowEdges.back() + 2 * m_frameWidth);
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

void GridControl::setMergeCells(int mode)
{
    m_mergeMode = mode;
    update();
}

bool GridControl::mergeRow(int row) const
{
    return row >= 0 && row < m_rowCount && m_mergeRows[std::size_t(row)];
}

void GridControl::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < m_rowCount)
        m_mergeRows[std::size_t(row)] = merge;
    update();
}

bool GridControl::mergeCol(int col) const
{
    return col >= 0 && col < m_colCount && m_mergeCols[std::size_t(col)];
}

void GridControl::setMergeCol(int col, bool merge)
{
    if (col >= 0 && col < m_colCount)
        m_mergeCols[std::size_t(col)] = merge;
    update();
}

// True when (row, col) joins a neighbour in its row; such a cell is not
// merged down its column as well, so every merged range stays a rectangle.
bool GridControl::mergesAcross(int row, int col) const
{
    if (m_mergeMode == 0 || !m_mergeRows[std::size_t(row)])
        return false;
    const QString &text = cell(row, col).text;
    return !text.isEmpty()
        && ((col > 0 && cell(row, col - 1).text == text) || (col + 1 < m_colCount && cell(row, col + 1).text == text));
}

CellRange GridControl::mergedRange(int row, int col) const
{
    CellRange range{row, col, row, col};
    if (!isCell(row, col) || m_mergeMode == 0)
        return range;
    const QString &text = cell(row, col).text;
    if (text.isEmpty())
        return range;
    if (mergesAcross(row, col)) {
        while (range.col1 > 0 && cell(row, range.col1 - 1).text == text)
            --range.col1;
        while (range.col2 + 1 < m_colCount && cell(row, range.col2 + 1).text == text)
            ++range.col2;
    } else if (m_mergeCols[std::size_t(col)]) {
        const auto joins = [&](int r) { return cell(r, col).text == text && !mergesAcross(r, col); };
        while (range.row1 > 0 && joins(range.row1 - 1))
            --range.row1;
        while (range.row2 + 1 < m_rowCount && joins(range.row2 + 1))
            ++range.row2;
    }
    return range;
}

// ---- cells ----

bool GridControl::isCell(int row, int col) const
{
    return row >= 0 && row < m_rowCount && col >= 0 && col < m_colCount;
}

template<typename Change>
void GridControl::changeCells(int row1, int col1, int row2, int col2, Change change)
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    if (!isCell(row1, col1) || !isCell(row2, col2))
        return;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            change(cell(r, c));
    update();
}

QString GridControl::text(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).text : QString();
}

void GridControl::setText(int row, int col, const QString &text)
{
    setCellText(row, col, row, col, text);
}

void GridControl::setCellText(int row1, int col1, int row2, int col2, const QString &text)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.text = text; });
}

QPixmap GridControl::cellPicture(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).picture : QPixmap();
}

void GridControl::setCellPicture(int row1, int col1, int row2, int col2, const QPixmap &picture)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.picture = picture; });
}

int GridControl::cellPictureAlignment(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).pictureAlignment : Cell().pictureAlignment;
}

void GridControl::setCellPictureAlignment(int row1, int col1, int row2, int col2, int code)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.pictureAlignment = code; });
}

std::optional<QColor> GridControl::cellBackground(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).background : std::nullopt;
}

void GridControl::setCellBackground(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.background = colour; });
}

std::optional<QColor> GridControl::cellTextColour(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).textColour : std::nullopt;
}

void GridControl::setCellTextColour(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.textColour = colour; });
}

std::optional<double> GridControl::cellFontSize(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).fontSize : std::nullopt;
}

void GridControl::setCellFontSize(int row1, int col1, int row2, int col2, std::optional<double> points)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.fontSize = points; });
}

std::optional<int> GridControl::cellData(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).data : std::nullopt;
}

void GridControl::setCellData(int row1, int col1, int row2, int col2, std::optional<int> data)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.data = data; });
}

std::optional<int> GridControl::cellAlignment(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).alignment : std::nullopt;
}

void GridControl::setCellAlignment(int row1, int col1, int row2, int col2, std::optional<int> code)
{
    changeCells(row1, col1, row2, col2, [&](Cell &c) { c.alignment = code; });
}

// ---- borders ----

void GridControl::selectRange(int row1, int col1, int row2, int col2)
{
    m_selection = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

void GridControl::setBorders(const QColor &colour, int left, int top, int right, int bottom, int innerVertical,
                             int innerHorizontal)
{
    const CellRange s = m_selection;
    if (!isCell(s.row1, s.col1) || !isCell(s.row2, s.col2))
        return;
    const auto set = [&](int row, int col, Edge edge, int width) {
        if (width >= 0)
            cell(row, col).borders[edge] = {width, colour};
    };
    // The inner lines first: an outer side named in the same call wins.
    const int clearFacingV = innerVertical >= 0 ? 0 : -1;
    const int clearFacingH = innerHorizontal >= 0 ? 0 : -1;
    for (int r = s.row1; r <= s.row2; ++r) {
        for (int c = s.col1; c <= s.col2; ++c) {
            if (c < s.col2) {
                set(r, c, Right, innerVertical);
                set(r, c + 1, Left, clearFacingV);
            }
            if (r < s.row2) {
                set(r, c, Bottom, innerHorizontal);
                set(r + 1, c, Top, clearFacingH);
            }
        }
    }
    for (int r = s.row1; r <= s.row2; ++r) {
        set(r, s.col1, Left, left);
        set(r, s.col2, Right, right);
    }
    for (int c = s.col1; c <= s.col2; ++c) {
        set(s.row1, c, Top, top);
        set(s.row2, c, Bottom, bottom);
    }
    update();
}

GridControl::BorderLine GridControl::cellBorder(int row, int col, Edge edge) const
{
    return isCell(row, col) ? cell(row, col).borders[edge] : BorderLine();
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
    if (!isCell(row, col) || (row == m_row && col == m_col))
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
    update();
}

int GridControl::rowAt(int y) const
{
    const int inside = y - m_frameWidth;
    if (inside < 0 || y >= height() - m_frameWidth || inside >= m_rowEdges.back())
        return -1;
    return int(std::upper_bound(m_rowEdges.begin(), m_rowEdges.end(), inside) - m_rowEdges.begin()) - 1;
}

int GridControl::colAt(int x) const
{
    const int inside = x - m_frameWidth;
    if (inside < 0 || x >= width() - m_frameWidth || inside >= m_colEdges.back())
        return -1;
    return int(std::upper_bound(m_colEdges.begin(), m_colEdges.end(), inside) - m_colEdges.begin()) - 1;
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
    emit mousePressed(buttonCode(event->button()), shiftState(event->modifiers()), m_pointer->x(), m_pointer->y());
    if (event->button() == Qt::LeftButton && mouseRow() >= 0)
        setCurrentCell(mouseRow(), mouseCol());
    event->accept();
}

void GridControl::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
    emit mouseMoved(buttonCode(event->buttons()), shiftState(event->modifiers()), m_pointer->x(), m_pointer->y());
}

void GridControl::leaveEvent(QEvent *event)
{
    m_pointer.reset();
    QWidget::leaveEvent(event);
}

void GridControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit focusReceived();
}

void GridControl::focusOutEvent(QFocusEvent *event)
{
    // Another window coming to the front (a message box) leaves the editor
    // open; the focus going to another widget of this window ends the edit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        closeEditor();
    QWidget::focusOutEvent(event);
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
    return m_editing ? cell(m_editRow, m_editCol).text : QString();
}

void GridControl::editCell()
{
    if (m_inKeystroke) {
        m_editRequested = true;
        return;
    }
    if (!isCell(m_row, m_col) || (m_editing && m_editRow == m_row && m_editCol == m_col))
        return;
    closeEditor();
    bool cancel = false;
    emit beforeEditorOpen(m_row, m_col, cancel);
    if (cancel)
        return;
    m_editing = true;
    m_editRow = m_row;
    m_editCol = m_col;
    m_editOpeningText = cell(m_row, m_col).text;
    m_caret = int(m_editOpeningText.size());
    m_textSelected = true;
    update();
}

void GridControl::closeEditor()
{
    if (!m_editing)
        return;
    m_editing = false;
    update();
}

void GridControl::setEditorText(const QString &text)
{
    Cell &edited = cell(m_editRow, m_editCol);
    if (edited.text == text)
        return;
    edited.text = text;
    update();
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
    emit editorKeyPressed(row, col, virtualKeyCode(event->key(), event->modifiers()), shiftState(event->modifiers()));
    // The handler may have ended the edit, for instance by moving the focus.
    if (m_editing) {
        int code = characterCode(*event);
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
    }
}

void GridControl::applyCharacter(int code)
{
    QString text = editText();
    m_caret = std::min(m_caret, int(text.size()));
    switch (code) {
    case 0:
        return;
    case 8:
        if (m_textSelected) {
            text.clear();
            m_caret = 0;
        } else if (m_caret > 0) {
            text.remove(--m_caret, 1);
        }
        break;
    case 10:
    case 13:
        closeEditor();
        return;
    case 27:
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
    update();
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
    update();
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

int GridControl::virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;  // Enter and the arrows read as on the main keyboard
        }
    }
    // Qt numbers digits and letters by their ASCII codes, as Windows does.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Slash:
        return 191;
    default:
        return 0;
    }
}

// ---- painting ----

QRect GridControl::cellRect(int row, int col) const
{
    return rangeRect({row, col, row, col});
}

QRect GridControl::rangeRect(const CellRange &range) const
{
    const std::size_t r1 = std::size_t(range.row1), c1 = std::size_t(range.col1);
    const std::size_t r2 = std::size_t(range.row2) + 1, c2 = std::size_t(range.col2) + 1;
    return QRect(m_frameWidth + m_colEdges[c1], m_frameWidth + m_rowEdges[r1], m_colEdges[c2] - m_colEdges[c1],
                 m_rowEdges[r2] - m_rowEdges[r1]);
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

void GridControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(m_frameWidth, m_frameWidth, -m_frameWidth, -m_frameWidth);
    painter.save();
    painter.setClipRect(inside);
    // The cells paint their own backgrounds; only the area beyond them is filled here.
    const int cellsRight = m_frameWidth + m_colEdges.back();
    const int cellsBottom = m_frameWidth + m_rowEdges.back();
    painter.fillRect(QRect(QPoint(cellsRight, 0), QPoint(width(), height())), m_defaultBackground);
    painter.fillRect(QRect(QPoint(0, cellsBottom), QPoint(cellsRight, height())), m_defaultBackground);
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_colCount; ++c) {
            const CellRange range = mergedRange(r, c);
            if (range.row1 != r || range.col1 != c)
                continue;  // painted with the first cell of its range
            const QRect area = rangeRect(range);
            if (area.intersects(inside))
                paintContent(painter, cell(r, c), c, area);
        }
    }
    if (m_editing)
        paintEditor(painter);
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_colCount; ++c) {
            const QRect area = cellRect(r, c);
            if (area.intersects(inside))
                paintBorders(painter, cell(r, c), area);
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
    const QRect box = alignedBox(laidOut.size().toSize(), c.alignment.value_or(m_colAlignments[std::size_t(col)]),
                                 content);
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
    const Cell &c = cell(m_editRow, m_editCol);
    const QRect area = cellRect(m_editRow, m_editCol);
    if (area.isEmpty())
        return;
    paintContent(painter, c, m_editCol, area);
    const QFont f = fontFor(c);
    const QFontMetrics metrics(f);
    // The same box paintContent placed the text in, also for an empty text.
    const QSize size = c.text.isEmpty() ? QSize(0, metrics.height()) : laidOutText(c.text, f).size().toSize();
    const QRect box = alignedBox(size, c.alignment.value_or(m_colAlignments[std::size_t(m_editCol)]),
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
