// Full repaints of the two largest grids the stage builds, against a plain
// widget of the same size, in microseconds per repaint. A repaint must stay a
// small fraction of a 60 Hz frame (16.7 ms); the target is under 1 ms.
//
//   bench_grid [repaints]      (default 2000, the median of ten batches; runs on the offscreen platform
//                               unless QT_QPA_PLATFORM says otherwise)

#include "ReportLine.h"
#include "platform/GridControl.h"
#include "skin/ProgramFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using platform::GridControl;

namespace {

const QColor light(0xE0, 0xE0, 0xE0);
const QColor dark(0x80, 0x80, 0x80);
const QColor blockBack(0xD7, 0xE5, 0xF8);
const QColor currentBlockBack(0xE5, 0xF9, 0x80);
const QColor answerBack(0x83, 0xAB, 0xE3);
const QColor currentAnswerBack(0xF7, 0xFF, 0xD8);

void border(GridControl &g, int r1, int c1, int r2, int c2, const QColor &colour, int left, int top, int right,
            int bottom)
{
    g.selectRange(r1, c1, r2, c2);
    g.setBorders(colour, left, top, right, bottom, -1, -1);
}

// The question list for N digits, step by step as the stage set-up builds it,
// with every answer typed in full (merged answer rows) and question 1 current.
void buildQuestionList(GridControl &g, int n)
{
    const int perBand = n <= 8 ? 5 : 4;
    g.setFont(QFont("Tahoma", 11, QFont::Bold));
    g.setFontSize(11.25);
    g.setDefaultTextColour(QColor(0x40, 0x40, 0x40));
    g.setDefaultBackground(QColor(0x97, 0xBC, 0xEE));
    g.setColAlignment(-1, 7);
    g.setMergeCells(2);
    g.setColCount(perBand * 5 + 1);
    g.setRowCount(n <= 8 ? 15 : 22);
    g.setRowHeight(-1, 315);
    const int widths[5] = {180, 90, 360, n * 272, 90};
    for (int c = 0; c < g.colCount(); ++c)
        g.setColWidth(c, widths[c % 5]);
    g.setColWidth(0, 90);
    g.setColWidth(g.colCount() - 1, 90);
    for (int r : {0, 1, 6, 8})
        g.setRowHeight(r, 90);
    g.setRowHeight(4, 60);
    if (n >= 9) {
        g.setRowHeight(11, 60);
        g.setRowHeight(13, 90);
        g.setRowHeight(15, 90);
    }
    const int rows = g.rowCount();
    g.setRowHeight(rows - 4, 60);
    g.setRowHeight(rows - 2, 90);
    g.setRowHeight(rows - 1, 90);

    const QString operand = QString("9876543210").left(n);
    const QString answer = QString("12345678901234567890").left(2 * n);
    for (int q = 1; q <= 10; ++q) {
        const int r0 = 7 * ((q - 1) / perBand) + 1;
        const int x0 = 5 * ((q - 1) % perBand);
        g.setText(r0 + 1, x0 + 3, operand);
        g.setText(r0 + 2, x0 + 3, operand);
        g.setCellAlignment(r0 + 2, x0 + 2, r0 + 2, x0 + 2, 5);
        g.setText(r0 + 2, x0 + 2, "x");

        border(g, r0, x0, r0 + 5, x0, light, -1, -1, 1, -1);
        border(g, r0, x0 + 1, r0 + 5, x0 + 1, dark, 1, -1, -1, -1);
        border(g, r0, x0 + 4, r0 + 5, x0 + 4, dark, -1, -1, 1, -1);
        border(g, r0, x0 + 5, r0 + 5, x0 + 5, light, 1, -1, -1, -1);
        border(g, r0 - 1, x0 + 1, r0 - 1, x0 + 4, light, -1, -1, -1, 1);
        border(g, r0, x0 + 1, r0, x0 + 4, dark, -1, 1, -1, -1);
        border(g, r0 + 5, x0 + 1, r0 + 5, x0 + 4, dark, -1, -1, -1, 1);
        border(g, r0 + 6, x0 + 1, r0 + 6, x0 + 4, light, -1, 1, -1, -1);
        border(g, r0 + 3, x0 + 2, r0 + 3, x0 + 3, dark, -1, 1, -1, -1);
        const bool current = q == 1;
        g.setCellBackground(r0, x0 + 1, r0 + 5, x0 + 4, current ? currentBlockBack : blockBack);
        if (current)
            g.setCellTextColour(r0, x0 + 1, r0 + 5, x0 + 4, QColor(0x01, 0x01, 0x01));
        g.setCellBackground(r0 + 4, x0 + 2, r0 + 4, x0 + 3, current ? currentAnswerBack : answerBack);
        g.setCellData(r0, x0 + 1, r0 + 5, x0 + 4, q);

        g.setCellText(r0 + 4, x0 + 2, r0 + 4, x0 + 3, answer);
        g.setMergeRow(r0 + 4, true);
    }
}

// The widest answer grid: format 2 with N = 8 on a full-width window, every
// answer cell filled, the cursor on the last one with the editor open.
void buildAnswerGrid(GridControl &g, int n)
{
    g.setFont(QFont("Tahoma", 18, QFont::Bold));
    g.setFrameWidth(1);
    g.setDefaultBackground(QColor(0x97, 0xBC, 0xEE));
    g.setColCount(4 * n + 4);
    g.setRowCount(3);
    g.setColAlignment(-1, 4);
    g.setFontSize(22);
    g.setColWidth(-1, 510);
    g.setRowHeight(-1, 510);
    g.setColWidth(0, 90);
    g.setColWidth(4 * n + 3, 90);
    g.setRowHeight(0, 90);
    g.setRowHeight(2, 90);
    for (int p = 1; p <= n; ++p) {
        g.setText(1, p, QString::number(p % 10));
        g.setText(1, p + n + 1, QString::number((p + 3) % 10));
    }
    g.setText(1, n + 1, "x");
    g.setCellTextColour(1, n + 1, 1, n + 1, QColor(0xFF, 0, 0));
    g.setText(1, 2 * n + 2, "=");
    g.setCellBackground(1, 2 * n + 3, 1, 4 * n + 2, QColor(0xC5, 0xD6, 0xED));
    for (int c = 2 * n + 3; c <= 4 * n + 2; ++c)
        g.setText(1, c, QString::number(c % 10));
    g.setCurrentCell(1, 4 * n + 2);
    g.setCellBackground(1, 4 * n + 2, 1, 4 * n + 2, blockBack);
    g.setEditMaxLength(1);
    g.editCell();
}

QSize pixelSize(const GridControl &g)
{
    return QSize(qRound(g.colPos(g.colCount()) / 15.0) + 2 * g.frameWidth(),
                 qRound(g.rowPos(g.rowCount()) / 15.0) + 2 * g.frameWidth());
}

// Median over ten batches, so a busy moment of the machine does not count.
double microsecondsPerRepaint(QWidget &widget, int repaints)
{
    for (int i = 0; i < 50; ++i)
        widget.repaint();
    const int batch = std::max(1, repaints / 10);
    std::vector<double> times;
    for (int b = 0; b < 10; ++b) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < batch; ++i)
            widget.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0 / batch);
    }
    std::sort(times.begin(), times.end());
    return (times[4] + times[5]) / 2;
}

void measure(const char *name, GridControl &grid, int repaints)
{
    grid.resize(pixelSize(grid));
    grid.show();
    QWidget plain;
    plain.setAutoFillBackground(true);
    plain.resize(grid.size());
    plain.show();
    QApplication::processEvents();
    const double gridTime = microsecondsPerRepaint(grid, repaints);
    const double plainTime = microsecondsPerRepaint(plain, repaints);
    std::printf("%-44s %4d x %3d px  grid %7.1f us  plain widget %6.1f us  per repaint\n", name, grid.width(),
                grid.height(), gridTime, plainTime);
    reportLine(("repaint of the " + std::string(name)).c_str(), gridTime, "us", 1000, "<");
    grid.hide();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerProgramFonts();
    const int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    GridControl list;
    buildQuestionList(list, 10);
    measure("question list, N = 10 (22 rows x 21 columns)", list, repaints);

    GridControl answer;
    buildAnswerGrid(answer, 8);
    measure("answer grid, format 2, N = 8 (3 x 36)", answer, repaints);
    return 0;
}
