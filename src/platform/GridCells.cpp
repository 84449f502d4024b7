#include "platform/GridCells.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// Whole twips never fall on a half pixel, so nearest is all there is to say.
int twipsToPixels(int twips)
{
    return (twips + GridCells::twipsPerPixel / 2) / GridCells::twipsPerPixel;
}

// Pixel edges of positions summed in twips, so rounding never accumulates.
std::vector<int> pixelEdges(const std::vector<int> &sizes)
{
    std::vector<int> edges{0};
    int twips = 0;
    for (int size : sizes) {
        twips += size;
        edges.push_back(twipsToPixels(twips));
    }
    return edges;
}

// Index -1 sets every entry and the value entries added later start with;
// an index outside the entries sets nothing.
void setOneOrAll(std::vector<int> &values, int &forNew, int index, int value)
{
    if (index == -1) {
        forNew = value;
        std::fill(values.begin(), values.end(), value);
    } else if (index >= 0 && index < int(values.size())) {
        values[std::size_t(index)] = value;
    }
}

int indexAt(const std::vector<int> &edges, int offset)
{
    if (offset < 0 || offset >= edges.back())
        return -1;
    return int(std::upper_bound(edges.begin(), edges.end(), offset) - edges.begin()) - 1;
}

}  // namespace

// ---- counts and sizes ----

void GridCells::setRowCount(int rows)
{
    rows = std::max(0, rows);
    resizeCells(rows, m_colCount);
    m_rowHeights.resize(std::size_t(rows), m_newRowHeight);
    m_mergeRows.resize(std::size_t(rows), false);
    m_rowCount = rows;
    updateEdges();
}

void GridCells::setColCount(int cols)
{
    cols = std::max(0, cols);
    resizeCells(m_rowCount, cols);
    m_colWidths.resize(std::size_t(cols), m_newColWidth);
    m_colAlignments.resize(std::size_t(cols), m_newColAlignment);
    m_mergeCols.resize(std::size_t(cols), false);
    m_colCount = cols;
    updateEdges();
}

void GridCells::resizeCells(int rows, int cols)
{
    std::vector<Cell> cells(std::size_t(rows * cols));
    for (int r = 0; r < std::min(rows, m_rowCount); ++r)
        for (int c = 0; c < std::min(cols, m_colCount); ++c)
            cells[std::size_t(r * cols + c)] = std::move(mutableCell(r, c));
    m_cells = std::move(cells);
}

int GridCells::rowHeight(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[std::size_t(row)] : 0;
}

int GridCells::colWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[std::size_t(col)] : 0;
}

void GridCells::setRowHeight(int row, int twips)
{
    setOneOrAll(m_rowHeights, m_newRowHeight, row, std::max(0, twips));
    updateEdges();
}

void GridCells::setColWidth(int col, int twips)
{
    setOneOrAll(m_colWidths, m_newColWidth, col, std::max(0, twips));
    updateEdges();
}

int GridCells::rowPos(int row) const
{
    if (row < 0 || row > m_rowCount)
        return 0;
    return std::accumulate(m_rowHeights.begin(), m_rowHeights.begin() + row, 0);
}

int GridCells::colPos(int col) const
{
    if (col < 0 || col > m_colCount)
        return 0;
    return std::accumulate(m_colWidths.begin(), m_colWidths.begin() + col, 0);
}

void GridCells::updateEdges()
{
    m_rowEdges = pixelEdges(m_rowHeights);
    m_colEdges = pixelEdges(m_colWidths);
}

int GridCells::rowAt(int y) const
{
    return indexAt(m_rowEdges, y);
}

int GridCells::colAt(int x) const
{
    return indexAt(m_colEdges, x);
}

void GridCells::setColAlignment(int col, int code)
{
    setOneOrAll(m_colAlignments, m_newColAlignment, col, code);
}

// ---- merging ----

bool GridCells::mergeRow(int row) const
{
    return row >= 0 && row < m_rowCount && m_mergeRows[std::size_t(row)];
}

void GridCells::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < m_rowCount)
        m_mergeRows[std::size_t(row)] = merge;
}

bool GridCells::mergeCol(int col) const
{
    return col >= 0 && col < m_colCount && m_mergeCols[std::size_t(col)];
}

void GridCells::setMergeCol(int col, bool merge)
{
    if (col >= 0 && col < m_colCount)
        m_mergeCols[std::size_t(col)] = merge;
}

// True when (row, col) joins a neighbour in its row; such a cell is not
// merged down its column as well, so every merged range stays a rectangle.
bool GridCells::mergesAcross(int row, int col) const
{
    if (m_mergeMode == 0 || !m_mergeRows[std::size_t(row)])
        return false;
    const QString &text = cell(row, col).text;
    return !text.isEmpty()
        && ((col > 0 && cell(row, col - 1).text == text) || (col + 1 < m_colCount && cell(row, col + 1).text == text));
}

CellRange GridCells::mergedRange(int row, int col) const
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

template<typename Change>
bool GridCells::change(CellRange range, Change change)
{
    if (range.row1 > range.row2)
        std::swap(range.row1, range.row2);
    if (range.col1 > range.col2)
        std::swap(range.col1, range.col2);
    if (!isCell(range.row1, range.col1) || !isCell(range.row2, range.col2))
        return false;
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c)
            change(mutableCell(r, c));
    return true;
}

QString GridCells::text(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).text : QString();
}

QPixmap GridCells::picture(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).picture : QPixmap();
}

int GridCells::pictureAlignment(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).pictureAlignment : Cell().pictureAlignment;
}

std::optional<QColor> GridCells::background(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).background : std::nullopt;
}

std::optional<QColor> GridCells::textColour(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).textColour : std::nullopt;
}

std::optional<double> GridCells::fontSize(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).fontSize : std::nullopt;
}

std::optional<int> GridCells::alignment(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).alignment : std::nullopt;
}

std::optional<int> GridCells::data(int row, int col) const
{
    return isCell(row, col) ? cell(row, col).data : std::nullopt;
}

GridCells::BorderLine GridCells::border(int row, int col, Edge edge) const
{
    return isCell(row, col) ? cell(row, col).borders[edge] : BorderLine();
}

bool GridCells::setText(const CellRange &range, const QString &text)
{
    return change(range, [&](Cell &c) { c.text = text; });
}

bool GridCells::setPicture(const CellRange &range, const QPixmap &picture)
{
    return change(range, [&](Cell &c) { c.picture = picture; });
}

bool GridCells::setPictureAlignment(const CellRange &range, int code)
{
    return change(range, [&](Cell &c) { c.pictureAlignment = code; });
}

bool GridCells::setBackground(const CellRange &range, std::optional<QColor> colour)
{
    return change(range, [&](Cell &c) { c.background = colour; });
}

bool GridCells::setTextColour(const CellRange &range, std::optional<QColor> colour)
{
    return change(range, [&](Cell &c) { c.textColour = colour; });
}

bool GridCells::setFontSize(const CellRange &range, std::optional<double> points)
{
    return change(range, [&](Cell &c) { c.fontSize = points; });
}

bool GridCells::setAlignment(const CellRange &range, std::optional<int> code)
{
    return change(range, [&](Cell &c) { c.alignment = code; });
}

bool GridCells::setData(const CellRange &range, std::optional<int> data)
{
    return change(range, [&](Cell &c) { c.data = data; });
}

// ---- borders ----

bool GridCells::setBorders(const CellRange &range, const QColor &colour, int left, int top, int right, int bottom,
                           int innerVertical, int innerHorizontal)
{
    const CellRange s{std::min(range.row1, range.row2), std::min(range.col1, range.col2),
                      std::max(range.row1, range.row2), std::max(range.col1, range.col2)};
    if (!isCell(s.row1, s.col1) || !isCell(s.row2, s.col2))
        return false;
    const auto set = [&](int row, int col, Edge edge, int width) {
        if (width >= 0)
            mutableCell(row, col).borders[edge] = {width, colour};
    };
    // The inner lines first: an outer side named in the same call wins.
    // Setting an inner line clears the facing side of the next cell, so the
    // line between two cells is exactly the one asked for.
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
    return true;
}

}  // namespace platform
