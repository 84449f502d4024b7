#pragma once

#include "platform/CellRange.h"
#include "platform/GridCodes.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace platform {

// The cells of a grid, apart from any widget: the row and column counts, the
// sizes in twips and the pixel edges they round to, column alignments, each
// cell's properties, merging and borders. The rules these follow are the
// grid's contract and are written down on GridControl, where its callers
// look; here they are carried out. Nothing here repaints: the grid that owns
// the store repaints after each change it makes.
//
// A range whose corners are swapped means the same cells. A cell call with an
// index or range reaching outside the cells does nothing (a setter returns
// false, a getter the empty value).
class GridCells
{
public:
    enum Edge { Left, Top, Right, Bottom };
    struct BorderLine
    {
        int width = 0;  // pixels, 0 for no line
        QColor colour;
        bool operator==(const BorderLine &) const = default;
    };
    struct Cell
    {
        QString text;
        QPixmap picture;
        int pictureAlignment = 4;
        std::optional<QColor> background;
        std::optional<QColor> textColour;
        std::optional<double> fontSize;
        std::optional<int> alignment;
        std::optional<int> data;
        std::array<BorderLine, 4> borders;
    };

    static constexpr int twipsPerPixel = 15;

    // Counts; cells that stay inside keep their content.
    int rowCount() const { return m_rowCount; }
    int colCount() const { return m_colCount; }
    void setRowCount(int rows);
    void setColCount(int cols);

    // Sizes in twips; index -1 sets every row or column, and those added later.
    int rowHeight(int row) const;
    int colWidth(int col) const;
    void setRowHeight(int row, int twips);
    void setColWidth(int col, int twips);
    int rowPos(int row) const;  // twips from the top of row 0
    int colPos(int col) const;  // twips from the left of column 0

    // Pixel edges, from the top or left of the cells: round(position / 15).
    // rowEdge(rowCount()) and colEdge(colCount()) are the cells' height and width.
    int rowEdge(int row) const { return m_rowEdges[std::size_t(row)]; }
    int colEdge(int col) const { return m_colEdges[std::size_t(col)]; }
    // The row or column at a pixel offset from the cells' top or left, -1 outside.
    int rowAt(int y) const;
    int colAt(int x) const;

    int colAlignment(int col) const
    {
        return col >= 0 && col < m_colCount ? m_colAlignments[std::size_t(col)] : m_newColAlignment;
    }
    void setColAlignment(int col, int code);  // col -1: every column

    // Merging.
    int mergeMode() const { return m_mergeMode; }
    void setMergeMode(int mode) { m_mergeMode = mode; }
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The cells shown as one with (row, col); the cell alone when unmerged.
    CellRange mergedRange(int row, int col) const;

    // Cells.
    bool isCell(int row, int col) const { return row >= 0 && row < m_rowCount && col >= 0 && col < m_colCount; }
    // (row, col) must be a cell.
    const Cell &cell(int row, int col) const { return m_cells[std::size_t(row * m_colCount + col)]; }

    QString text(int row, int col) const;
    QPixmap picture(int row, int col) const;
    int pictureAlignment(int row, int col) const;
    std::optional<QColor> background(int row, int col) const;
    std::optional<QColor> textColour(int row, int col) const;
    std::optional<double> fontSize(int row, int col) const;
    std::optional<int> alignment(int row, int col) const;
    std::optional<int> data(int row, int col) const;
    BorderLine border(int row, int col, Edge edge) const;

    // Each sets every cell of the range; false when the range reaches outside.
    bool setText(const CellRange &range, const QString &text);
    bool setPicture(const CellRange &range, const QPixmap &picture);  // a null picture removes it
    bool setPictureAlignment(const CellRange &range, int code);
    bool setBackground(const CellRange &range, std::optional<QColor> colour);
    bool setTextColour(const CellRange &range, std::optional<QColor> colour);
    bool setFontSize(const CellRange &range, std::optional<double> points);
    bool setAlignment(const CellRange &range, std::optional<int> code);
    bool setData(const CellRange &range, std::optional<int> data);

    // Widths -1 keep a side, 0 remove it, n draw n pixels in `colour`.
    bool setBorders(const CellRange &range, const QColor &colour, int left, int top, int right, int bottom,
                    int innerVertical, int innerHorizontal);

private:
    Cell &mutableCell(int row, int col) { return m_cells[std::size_t(row * m_colCount + col)]; }
    void resizeCells(int rows, int cols);
    void updateEdges();
    template<typename Change>
    bool change(CellRange range, Change change);
    bool mergesAcross(int row, int col) const;

    int m_rowCount = 0;
    int m_colCount = 0;
    std::vector<Cell> m_cells;
    std::vector<int> m_rowHeights;  // twips
    std::vector<int> m_colWidths;  // twips
    std::vector<int> m_colAlignments;
    std::vector<bool> m_mergeRows;
    std::vector<bool> m_mergeCols;
    std::vector<int> m_rowEdges{0};  // pixels, rowCount + 1 entries
    std::vector<int> m_colEdges{0};  // pixels, colCount + 1 entries
    int m_newRowHeight = 300;
    int m_newColWidth = 1200;
    int m_newColAlignment = 1;
    int m_mergeMode = 0;
};

}  // namespace platform
