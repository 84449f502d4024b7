#include "platform/GridControl.h"
#include "platform/GridInputCodes.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>

namespace platform {

namespace {

constexpr int textPadding = 2;  // pixels between a cell's side and its text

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
void GridControl::cellsChanged(bool changed)
{
    if (changed)
        update();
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

void GridControl::setMergeCells(int mode)
{
    m_cells.setMergeMode(mode);
    update();
}

void GridControl::setMergeRow(int row, bool merge)
{
    m_cells.setMergeRow(row, merge);
    update();
}

void GridControl::setMergeCol(int col, bool merge)
{
    m_cells.setMergeCol(col, merge);
    update();
}

// ---- cells ----

void GridControl::setText(int row, int col, const QString &text)
{
    setCellText(row, col, row, col, text);
}

void GridControl::setCellText(int row1, int col1, int row2, int col2, const QString &text)
{
    cellsChanged(m_cells.setText({row1, col1, row2, col2}, text));
}

void GridControl::setCellPicture(int row1, int col1, int row2, int col2, const QPixmap &picture)
{
    cellsChanged(m_cells.setPicture({row1, col1, row2, col2}, picture));
}

void GridControl::setCellPictureAlignment(int row1, int col1, int row2, int col2, int code)
{
    cellsChanged(m_cells.setPictureAlignment({row1, col1, row2, col2}, code));
}

void GridControl::setCellBackground(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    cellsChanged(m_cells.setBackground({row1, col1, row2, col2}, colour));
}

void GridControl::setCellTextColour(int row1, int col1, int row2, int col2, std::optional<QColor> colour)
{
    cellsChanged(m_cells.setTextColour({row1, col1, row2, col2}, colour));
}

void GridControl::setCellFontSize(int row1, int col1, int row2, int col2, std::optional<double> points)
{
    cellsChanged(m_cells.setFontSize({row1, col1, row2, col2}, points));
}

void GridControl::setCellData(int row1, int col1, int row2, int col2, std::optional<int> data)
{
    cellsChanged(m_cells.setData({row1, col1, row2, col2}, data));
}

void GridControl::setCellAlignment(int row1, int col1, int row2, int col2, std::optional<int> code)
{
    cellsChanged(m_cells.setAlignment({row1, col1, row2, col2}, code));
}

// ---- borders ----

void GridControl::selectRange(int row1, int col1, int row2, int col2)
{
    m_selection = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

void GridControl::setBorders(const QColor &colour, int left, int top, int right, int bottom, int innerVertical,
                             int innerHorizontal)
{
    cellsChanged(m_cells.setBorders(m_selection, colour, left, top, right, bottom, innerVertical, innerHorizontal));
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
    update();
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
    if (m_cells.text(m_editRow, m_editCol) == text)
        return;
    m_cells.setText({m_editRow, m_editCol, m_editRow, m_editCol}, text);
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

void GridControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(m_frameWidth, m_frameWidth, -m_frameWidth, -m_frameWidth);
    painter.save();
    painter.setClipRect(inside);
    // The cells paint their own backgrounds; only the area beyond them is filled here.
    const int cellsRight = m_frameWidth + m_cells.colEdge(m_cells.colCount());
    const int cellsBottom = m_frameWidth + m_cells.rowEdge(m_cells.rowCount());
    painter.fillRect(QRect(QPoint(cellsRight, 0), QPoint(width(), height())), m_defaultBackground);
    painter.fillRect(QRect(QPoint(0, cellsBottom), QPoint(cellsRight, height())), m_defaultBackground);
    for (int r = 0; r < m_cells.rowCount(); ++r) {
        for (int c = 0; c < m_cells.colCount(); ++c) {
            const CellRange range = mergedRange(r, c);
            if (range.row1 != r || range.col1 != c)
                continue;  // painted with the first cell of its range
            const QRect area = rangeRect(range);
            if (area.intersects(inside))
                paintContent(painter, m_cells.cell(r, c), c, area);
        }
    }
    if (m_editing)
        paintEditor(painter);
    for (int r = 0; r < m_cells.rowCount(); ++r) {
        for (int c = 0; c < m_cells.colCount(); ++c) {
            const QRect area = cellRect(r, c);
            if (area.intersects(inside))
                paintBorders(painter, m_cells.cell(r, c), area);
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