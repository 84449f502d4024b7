#include "platform/GridControl.h"
#include "skin/ProgramFonts.h"

#include "GridTestTypes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using platform::CellRange;
using platform::GridControl;

using GridChange = std::function<void(GridControl &)>;
Q_DECLARE_METATYPE(GridChange)
using GridChanges = std::vector<GridChange>;
Q_DECLARE_METATYPE(GridChanges)

namespace {

const QColor red(0xFF, 0, 0);
const QColor blue(0, 0, 0xFF);
const QColor light(0xE0, 0xE0, 0xE0);
const QColor dark(0x80, 0x80, 0x80);
const QColor blockBack(0xD7, 0xE5, 0xF8);
const QColor answerBack(0x83, 0xAB, 0xE3);
const QColor gridBack(0x97, 0xBC, 0xEE);

// Pixel position of a twips position, by the rule the grid documents.
int px(int twips)
{
    return qRound(twips / 15.0);
}

// rows x cols cells of 510 x 510 twips (34 x 34 pixels), sized to fit.
std::unique_ptr<GridControl> makeGrid(int rows, int cols)
{
    auto grid = std::make_unique<GridControl>();
    grid->setFont(QFont("Tahoma", 14, QFont::Bold));
    grid->setRowCount(rows);
    grid->setColCount(cols);
    grid->setRowHeight(-1, 510);
    grid->setColWidth(-1, 510);
    grid->setDefaultBackground(gridBack);
    grid->resize(grid->sizeHint());
    return grid;
}

QImage render(GridControl &grid)
{
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle inside `area` holding every pixel not of `background`.
QRect inkBox(const QImage &image, const QRect &area, const QColor &background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

int countPixels(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

QString cell(int row, int col)
{
    return QString("%1,%2").arg(row).arg(col);
}

// Every event of a grid as one line, in the order raised.
struct EventLog : QObject
{
    QStringList lines;

    explicit EventLog(GridControl &grid)
    {
        connect(&grid, &GridControl::beforeCurrentCellChange, this, [this](int r0, int c0, int r1, int c1, bool &) {
            lines << "before " + cell(r0, c0) + ">" + cell(r1, c1);
        });
        connect(&grid, &GridControl::currentCellChanged, this,
                [this](int r0, int c0, int r1, int c1) { lines << "after " + cell(r0, c0) + ">" + cell(r1, c1); });
        connect(&grid, &GridControl::beforeEditorOpen, this,
                [this](int r, int c, bool &) { lines << "open " + cell(r, c); });
        connect(&grid, &GridControl::editorKeyPressed, this, [this](int r, int c, int key, int shift) {
            lines << QString("key %1 %2 %3").arg(cell(r, c)).arg(key).arg(shift);
        });
        connect(&grid, &GridControl::editorCharacterTyped, this,
                [this](int r, int c, int &code) { lines << QString("char %1 %2").arg(cell(r, c)).arg(code); });
        // The edited cell must already hold the new text when this is raised.
        connect(&grid, &GridControl::editorTextChanged, this, [this, &grid] {
            lines << QString("changed %1=%2")
                         .arg(cell(grid.editRow(), grid.editCol()), grid.text(grid.editRow(), grid.editCol()));
        });
        connect(&grid, &GridControl::mousePressed, this, [this](int button, int shift, int x, int y) {
            lines << QString("press %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
        });
        connect(&grid, &GridControl::mouseMoved, this, [this](int button, int shift, int x, int y) {
            lines << QString("move %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
        });
        connect(&grid, &GridControl::focusReceived, this, [this] { lines << "focus"; });
    }
};

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void sendMouse(GridControl &grid, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
               Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, grid.mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(&grid, &event);
}

}  // namespace

class TestGridControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typedCharacterOrder_data();
    void typedCharacterOrder();
    void cancelCurrentCellChange_data();
    void cancelCurrentCellChange();
    void cancelEditorOpen_data();
    void cancelEditorOpen();
    void editorKeys_data();
    void editorKeys();
    void keyCodes_data();
    void keyCodes();
    void focusReceivedAndLeaving();

    void borders_data();
    void borders();
    void bordersPaintedAtExactPixels();
    void merging_data();
    void merging();
    void mergedTextCentredAcrossCells();
    void colourReset_data();
    void colourReset();
    void backgroundsNeverCoveredBySelection();
    void alignment_data();
    void alignment();
    void cellFontSize();
    void everyChangeRepaints_data();
    void everyChangeRepaints();
    void partialRepaintsMatchWholeRepaint_data();
    void partialRepaintsMatchWholeRepaint();

    void columnEdgesAccumulateTwips();
    void settingsForEveryColumnReachLaterColumns();
    void countsKeepCellContent();
    void userData();
    void mouseRowCol_data();
    void mouseRowCol();
    void mouseEvents();
};

void TestGridControl::initTestCase()
{
    // Tahoma is the grids' face; the tests only need some real font.
    registerProgramFonts();
}

void TestGridControl::cleanup()
{
    const auto widgets = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(widgets.begin(), widgets.end(), [](QWidget *w) { return w->isVisible(); }));
}

// ---- editor and events ----

void TestGridControl::typedCharacterOrder_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<int>("nextCol");
    QTest::addColumn<QString>("nextCellText");

    QTest::newRow("handler moves the cursor right")
        << 1
        << QStringList{"key 0,1 49 0", "char 0,1 49", "before 0,1>0,2", "after 0,1>0,2", "changed 0,1=1", "open 0,2"}
        << 2 << "4";
    QTest::newRow("handler moves the cursor left")
        << -1
        << QStringList{"key 0,1 49 0", "char 0,1 49", "before 0,1>0,0", "after 0,1>0,0", "changed 0,1=1", "open 0,0"}
        << 0 << "4";
    // The next digit is refused: one character fits and nothing is selected.
    QTest::newRow("handler leaves the cursor")
        << 0 << QStringList{"key 0,1 49 0", "char 0,1 49", "changed 0,1=1"} << 1 << "1";
}

// Guards the order answer entry relies on: the digit lands in the cell it was
// typed on although the handler moved the cursor, text-changed comes after the
// move, and only then does the editor open on the new cell, text selected.
void TestGridControl::typedCharacterOrder()
{
    QFETCH(int, move);
    QFETCH(QStringList, expectedLog);
    QFETCH(int, nextCol);
    QFETCH(QString, nextCellText);

    auto grid = makeGrid(1, 4);
    grid->setText(0, 0, "8");
    grid->setText(0, 2, "9");
    grid->setEditMaxLength(1);
    grid->setCurrentCol(1);
    grid->editCell();
    EventLog log(*grid);  // first, so it sees each event before the handlers act
    // The answer grid's handlers: reopen the editor on every cursor event and
    // step the cursor on a digit.
    connect(grid.get(), &GridControl::beforeCurrentCellChange, grid.get(),
            [&](int, int, int, int, bool &) { grid->editCell(); });
    connect(grid.get(), &GridControl::currentCellChanged, grid.get(), [&](int, int, int, int) { grid->editCell(); });
    connect(grid.get(), &GridControl::editorCharacterTyped, grid.get(), [&](int, int col, int &code) {
        if (code >= '0' && code <= '9' && move != 0)
            grid->setCurrentCol(col + move);
    });

    QTest::keyClick(grid.get(), Qt::Key_1);

    QCOMPARE(log.lines, expectedLog);
    QCOMPARE(grid->text(0, 1), QString("1"));
    QVERIFY(grid->isEditing());
    QCOMPARE(grid->editCol(), nextCol);
    QCOMPARE(grid->currentCol(), nextCol);

    QTest::keyClick(grid.get(), Qt::Key_4);
    QCOMPARE(grid->text(0, nextCol), nextCellText);
}

void TestGridControl::cancelCurrentCellChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("targetRow");
    QTest::addColumn<int>("targetCol");

    QTest::newRow("column, allowed") << "col" << false << 1 << 2;
    QTest::newRow("column, cancelled") << "col" << true << 1 << 2;
    QTest::newRow("row, cancelled") << "row" << true << 2 << 1;
    QTest::newRow("cell, allowed") << "cell" << false << 0 << 0;
    QTest::newRow("mouse press, allowed") << "press" << false << 2 << 2;
    QTest::newRow("mouse press, cancelled") << "press" << true << 2 << 2;
}

// Guards the cancel flag of the move event: a cancelled move must leave the
// cursor and the open editor where they were and raise no after-event.
void TestGridControl::cancelCurrentCellChange()
{
    QFETCH(QString, how);
    QFETCH(bool, cancel);
    QFETCH(int, targetRow);
    QFETCH(int, targetCol);

    auto grid = makeGrid(3, 3);
    grid->setCurrentCell(1, 1);
    grid->editCell();
    EventLog log(*grid);
    connect(grid.get(), &GridControl::beforeCurrentCellChange, grid.get(),
            [&](int, int, int, int, bool &flag) { flag = cancel; });

    if (how == "col")
        grid->setCurrentCol(targetCol);
    else if (how == "row")
        grid->setCurrentRow(targetRow);
    else if (how == "cell")
        grid->setCurrentCell(targetRow, targetCol);
    else
        sendMouse(*grid, QEvent::MouseButtonPress, grid->rect().bottomRight() - QPoint(2, 2), Qt::LeftButton,
                  Qt::LeftButton);

    const QString move = "1,1>" + cell(targetRow, targetCol);
    log.lines.removeIf([](const QString &line) { return line.startsWith("press"); });
    const QStringList expected
        = cancel ? QStringList{"before " + move} : QStringList{"before " + move, "after " + move};
    QCOMPARE(log.lines, expected);
    QCOMPARE(grid->currentRow(), cancel ? 1 : targetRow);
    QCOMPARE(grid->currentCol(), cancel ? 1 : targetCol);
    // An allowed move leaves the edited cell, so the editor closes.
    QCOMPARE(grid->isEditing(), cancel);
}

void TestGridControl::cancelEditorOpen_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("allowed") << false;
    QTest::newRow("cancelled") << true;
}

// Guards the cancel flag of the before-edit event: a cancelled editor stays
// closed and keys neither reach the editor events nor change the cell.
void TestGridControl::cancelEditorOpen()
{
    QFETCH(bool, cancel);
    auto grid = makeGrid(1, 2);
    grid->setText(0, 1, "5");
    grid->setCurrentCol(1);
    connect(grid.get(), &GridControl::beforeEditorOpen, grid.get(), [&](int, int, bool &flag) { flag = cancel; });

    grid->editCell();
    EventLog log(*grid);
    QTest::keyClick(grid.get(), Qt::Key_3);

    QCOMPARE(grid->isEditing(), !cancel);
    QCOMPARE(grid->text(0, 1), cancel ? QString("5") : QString("3"));
    QCOMPARE(log.lines.isEmpty(), cancel);
}

void TestGridControl::editorKeys_data()
{
    QTest::addColumn<QString>("openingText");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceTo");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("stillEditing");

    const auto keys = [](std::initializer_list<Qt::Key> list) {
        QTestEventList events;
        for (Qt::Key key : list)
            events.addKeyClick(key);
        return events;
    };
    QTest::newRow("digit replaces the selected text") << "7" << 1 << 0 << 0 << keys({Qt::Key_3}) << "3" << 1 << true;
    QTest::newRow("second digit refused at one character")
        << "" << 1 << 0 << 0 << keys({Qt::Key_1, Qt::Key_2}) << "1" << 1 << true;
    QTest::newRow("no limit takes every character")
        << "" << 0 << 0 << 0 << keys({Qt::Key_1, Qt::Key_2, Qt::Key_3}) << "123" << 3 << true;
    QTest::newRow("limit of two") << "" << 2 << 0 << 0 << keys({Qt::Key_1, Qt::Key_2, Qt::Key_3}) << "12" << 2 << true;
    QTest::newRow("discarded character") << "7" << 1 << int('a') << 0 << keys({Qt::Key_A}) << "7" << 0 << true;
    QTest::newRow("replaced character") << "7" << 1 << int('a') << int('5') << keys({Qt::Key_A}) << "5" << 1 << true;
    QTest::newRow("letter turned into Backspace") << "7" << 1 << int('x') << 8 << keys({Qt::Key_X}) << "" << 1 << true;
    QTest::newRow("Backspace clears the selected text")
        << "7" << 1 << 0 << 0 << keys({Qt::Key_Backspace}) << "" << 1 << true;
    QTest::newRow("Backspace after a typed digit")
        << "" << 1 << 0 << 0 << keys({Qt::Key_4, Qt::Key_Backspace}) << "" << 2 << true;
    QTest::newRow("Backspace on an empty cell") << "" << 1 << 0 << 0 << keys({Qt::Key_Backspace}) << "" << 0 << true;
    QTest::newRow("discarded Backspace") << "7" << 1 << 8 << 0 << keys({Qt::Key_Backspace}) << "7" << 0 << true;
    QTest::newRow("Escape puts the opening text back and closes")
        << "7" << 1 << 0 << 0 << keys({Qt::Key_3, Qt::Key_Escape}) << "7" << 2 << false;
    QTest::newRow("discarded Escape keeps the editor open")
        << "7" << 1 << 27 << 0 << keys({Qt::Key_Escape}) << "7" << 0 << true;
    QTest::newRow("Enter closes the editor") << "7" << 1 << 0 << 0 << keys({Qt::Key_Return}) << "7" << 0 << false;
    QTest::newRow("Delete clears the selected text") << "7" << 1 << 0 << 0 << keys({Qt::Key_Delete}) << "" << 1 << true;
    QTest::newRow("Left drops the selection, typing inserts")
        << "7" << 0 << 0 << 0 << keys({Qt::Key_Left, Qt::Key_3}) << "37" << 1 << true;
}

// Guards the editor's own rules: the character event may discard or replace a
// character, Backspace and Escape work through it, the maximum length holds,
// and the editor opens with the text selected so typing replaces it.
void TestGridControl::editorKeys()
{
    QFETCH(QString, openingText);
    QFETCH(int, maxLength);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceTo);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expectedText);
    QFETCH(int, changes);
    QFETCH(bool, stillEditing);

    auto grid = makeGrid(1, 1);
    grid->setText(0, 0, openingText);
    grid->setEditMaxLength(maxLength);
    connect(grid.get(), &GridControl::editorCharacterTyped, grid.get(), [&](int, int, int &code) {
        if (replaceFrom != 0 && code == replaceFrom)
            code = replaceTo;
    });
    grid->editCell();
    QCOMPARE(grid->editText(), openingText);
    EventLog log(*grid);

    keys.simulate(grid.get());

    QCOMPARE(grid->text(0, 0), expectedText);
    QCOMPARE(log.lines.filter("changed").size(), changes);
    QCOMPARE(grid->isEditing(), stillEditing);
}

void TestGridControl::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");

    const int keypad = Qt::KeypadModifier;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 106 << 0;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << 111 << 0;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 107 << 0;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 109 << 0;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << keypad << 101 << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 13 << 0;
    QTest::newRow("main keyboard +") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 187 << 1;
    QTest::newRow("main keyboard -") << int(Qt::Key_Minus) << 0 << 189 << 0;
    QTest::newRow("digit 5") << int(Qt::Key_5) << 0 << 53 << 0;
    QTest::newRow("letter A") << int(Qt::Key_A) << 0 << 65 << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 37 << 0;
    QTest::newRow("Right with Ctrl") << int(Qt::Key_Right) << int(Qt::ControlModifier) << 39 << 2;
    QTest::newRow("Return with Alt") << int(Qt::Key_Return) << int(Qt::AltModifier) << 13 << 4;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8 << 0;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << 16 << 1;
    QTest::newRow("key without a code") << int(Qt::Key_Print) << 0 << 0 << 0;
}

// Guards the key codes the stage's commands test: the keypad keys must not
// read as their main-keyboard twins, and the shift state must add up.
void TestGridControl::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);

    auto grid = makeGrid(1, 1);
    grid->editCell();
    EventLog log(*grid);
    QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // A modifier is pressed on its own first and raises its own key event.
    const QStringList keyEvents = log.lines.filter("key ");
    QCOMPARE(keyEvents.size(), modifiers & ~Qt::KeypadModifier ? 2 : 1);
    QCOMPARE(keyEvents.last(), QString("key 0,0 %1 %2").arg(code).arg(shift));
}

// Guards the focus event and the editor's end when the focus moves on; Tab
// must not carry the focus out of an open editor.
void TestGridControl::focusReceivedAndLeaving()
{
    QWidget window;
    auto *grid = new GridControl;
    auto *other = new QLineEdit;
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setRowCount(1);
    grid->setColCount(1);
    other->setFocus();
    window.show();
    window.activateWindow();  // a bare X server has no window manager to do it
    QVERIFY(QTest::qWaitForWindowActive(&window));
    EventLog log(*grid);

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(log.lines, QStringList{"focus"});

    grid->editCell();
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    QVERIFY(grid->isEditing());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(!grid->isEditing());
    window.close();
}

// ---- borders ----

void TestGridControl::borders_data()
{
    QTest::addColumn<QList<BorderCall>>("calls");
    QTest::addColumn<QString>("expected");

    QTest::newRow("outer sides of a 2x2 range") << QList<BorderCall>{{{0, 0, 1, 1}, red, 1, 2, 3, 4, -1, -1}}
                                                << "0,0 L1r T2r; 0,1 T2r R3r; 1,0 L1r B4r; 1,1 R3r B4r";
    QTest::newRow("inner lines only") << QList<BorderCall>{{{0, 0, 1, 2}, blue, -1, -1, -1, -1, 1, 2}}
                                      << "0,0 R1b B2b; 0,1 R1b B2b; 0,2 B2b; 1,0 R1b; 1,1 R1b";
    QTest::newRow("-1 keeps a side and its colour, 0 removes one")
        << QList<BorderCall>{{{1, 1, 1, 1}, red, 2, 2, 2, 2, -1, -1}, {{1, 1, 1, 1}, blue, -1, 0, -1, 3, -1, -1}}
        << "1,1 L2r R2r B3b";
    QTest::newRow("a later call keeps the sides it does not name")
        << QList<BorderCall>{{{0, 0, 2, 0}, red, -1, -1, 1, -1, -1, -1}, {{0, 1, 2, 1}, blue, 1, -1, -1, -1, -1, -1}}
        << "0,0 R1r; 0,1 L1b; 1,0 R1r; 1,1 L1b; 2,0 R1r; 2,1 L1b";
    QTest::newRow("inner 0 removes both lines between two cells")
        << QList<BorderCall>{{{0, 0, 0, 0}, red, -1, -1, 1, -1, -1, -1},
                             {{0, 1, 0, 1}, red, 1, -1, -1, -1, -1, -1},
                             {{0, 0, 0, 1}, blue, -1, -1, -1, -1, 0, -1}}
        << "";
    QTest::newRow("swapped corners select the same range")
        << QList<BorderCall>{{{1, 1, 0, 0}, red, 1, -1, -1, -1, -1, -1}} << "0,0 L1r; 1,0 L1r";
    QTest::newRow("range reaching outside the grid is ignored")
        << QList<BorderCall>{{{2, 2, 3, 3}, red, 1, 1, 1, 1, 1, 1}} << "";
}

// Guards the border rules: -1 keeps, 0 removes, n sets; outer sides go to
// the cells along the range's edges and inner lines between its cells.
void TestGridControl::borders()
{
    QFETCH(QList<BorderCall>, calls);
    QFETCH(QString, expected);

    auto grid = makeGrid(3, 3);
    for (const BorderCall &call : calls) {
        const CellRange &r = call.range;
        grid->selectRange(r.row1, r.col1, r.row2, r.col2);
        grid->setBorders(call.colour, call.left, call.top, call.right, call.bottom, call.innerVertical,
                         call.innerHorizontal);
    }

    QStringList cells;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            QString line = cell(row, col);
            for (auto edge : {GridControl::Left, GridControl::Top, GridControl::Right, GridControl::Bottom}) {
                const GridControl::BorderLine side = grid->cellBorder(row, col, edge);
                if (side.width > 0)
                    line += QString(" %1%2%3").arg("LTRB"[edge]).arg(side.width).arg(side.colour == red ? "r" : "b");
            }
            if (line != cell(row, col))
                cells << line;
        }
    }
    QCOMPARE(cells.join("; "), expected);
}

// Guards where border lines land: inside their own cell, at the cell edges
// the twips give, exactly as wide as set (the engraved block edge and the
// 3-pixel product line of a 4-pixel row).
void TestGridControl::bordersPaintedAtExactPixels()
{
    auto grid = makeGrid(2, 3);
    grid->setColWidth(-1, 272);
    grid->setRowHeight(1, 60);
    grid->setCellBackground(0, 0, 1, 2, blockBack);
    grid->selectRange(0, 0, 1, 0);
    grid->setBorders(light, -1, -1, 1, -1, -1, -1);
    grid->selectRange(0, 1, 1, 1);
    grid->setBorders(dark, 1, -1, -1, -1, -1, -1);
    grid->selectRange(1, 1, 1, 2);
    grid->setBorders(dark, -1, 3, -1, -1, -1, -1);
    grid->resize(grid->sizeHint());
    const QImage image = render(*grid);

    const int edge1 = px(272);
    const int middleRow0 = px(510) / 2;
    QCOMPARE(image.pixelColor(edge1 - 2, middleRow0), blockBack);
    QCOMPARE(image.pixelColor(edge1 - 1, middleRow0), light);
    QCOMPARE(image.pixelColor(edge1, middleRow0), dark);
    QCOMPARE(image.pixelColor(edge1 + 1, middleRow0), blockBack);

    const int row1Top = px(510);
    const int middleCol2 = (px(2 * 272) + px(3 * 272)) / 2;
    for (int y = row1Top; y < row1Top + 3; ++y)
        QCOMPARE(image.pixelColor(middleCol2, y), dark);
    QCOMPARE(image.pixelColor(middleCol2, row1Top + 3), blockBack);
    QCOMPARE(image.pixelColor(middleCol2, row1Top - 1), blockBack);
    // Column 0 got no top line in row 1.
    QCOMPARE(image.pixelColor(edge1 / 2, row1Top), blockBack);
}

// ---- merging ----

void TestGridControl::merging_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("flaggedRow");
    QTest::addColumn<int>("flaggedCol");
    QTest::addColumn<QStringList>("texts");  // 3 x 3, row by row
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<CellRange>("expected");

    const QStringList pairInRow0{"a", "a", "b", "", "", "", "", "", ""};
    QTest::newRow("equal texts in a flagged row") << 2 << 0 << -1 << pairInRow0 << 0 << 1 << CellRange{0, 0, 0, 1};
    QTest::newRow("mode 3 merges the same way") << 3 << 0 << -1 << pairInRow0 << 0 << 0 << CellRange{0, 0, 0, 1};
    QTest::newRow("mode 0 never merges") << 0 << 0 << -1 << pairInRow0 << 0 << 0 << CellRange{0, 0, 0, 0};
    QTest::newRow("row not flagged") << 2 << 1 << -1 << pairInRow0 << 0 << 0 << CellRange{0, 0, 0, 0};
    QTest::newRow("different texts stay apart")
        << 2 << 0 << -1 << QStringList{"a", "b", "a", "", "", "", "", "", ""} << 0 << 1 << CellRange{0, 1, 0, 1};
    QTest::newRow("empty cells never merge")
        << 2 << 0 << -1 << QStringList{"", "", "x", "", "", "", "", "", ""} << 0 << 0 << CellRange{0, 0, 0, 0};
    QTest::newRow("empty cells never merge down a column")
        << 2 << -1 << 0 << QStringList{"", "", "", "", "", "", "", "", ""} << 1 << 0 << CellRange{1, 0, 1, 0};
    QTest::newRow("equal texts down a flagged column")
        << 2 << -1 << 0 << QStringList{"a", "", "", "a", "", "", "a", "", ""} << 1 << 0 << CellRange{0, 0, 2, 0};
    QTest::newRow("a cell merged across its row stays out of its column")
        << 2 << 0 << 0 << QStringList{"a", "a", "", "a", "", "", "", "", ""} << 1 << 0 << CellRange{1, 0, 1, 0};
}

// Guards merging: only equal, non-empty neighbours of flagged rows or columns
// show as one, only while a merge mode is on, and never again once it is off.
void TestGridControl::merging()
{
    QFETCH(int, mode);
    QFETCH(int, flaggedRow);
    QFETCH(int, flaggedCol);
    QFETCH(QStringList, texts);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(CellRange, expected);

    auto grid = makeGrid(3, 3);
    for (int i = 0; i < 9; ++i)
        grid->setText(i / 3, i % 3, texts[i]);
    grid->setMergeCells(mode);
    grid->setMergeRow(flaggedRow, true);
    grid->setMergeCol(flaggedCol, true);

    QCOMPARE(grid->mergedRange(row, col), expected);
    grid->setMergeRow(flaggedRow, false);
    grid->setMergeCol(flaggedCol, false);
    QCOMPARE(grid->mergedRange(row, col), (CellRange{row, col, row, col}));
}

// Guards the drawing of a merged pair (the question list's answer cells): one
// background across both cells and one text centred on the pair, not a copy
// in each cell.
void TestGridControl::mergedTextCentredAcrossCells()
{
    auto grid = makeGrid(1, 4);
    grid->setColAlignment(-1, 4);
    grid->setCellBackground(0, 1, 0, 1, answerBack);
    grid->setCellBackground(0, 2, 0, 2, blockBack);
    grid->setCellText(0, 1, 0, 2, "8");
    grid->setMergeCells(2);
    grid->setMergeRow(0, true);
    const QImage image = render(*grid);

    const QRect pair(px(510), 0, px(3 * 510) - px(510), px(510));
    QCOMPARE(image.pixelColor(pair.right(), pair.top()), answerBack);
    const QRect ink = inkBox(image, pair, answerBack);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.width() < px(510) / 2, "one glyph, not one per cell");
    QVERIFY2(qAbs(ink.center().x() - pair.center().x()) <= 1,
             qPrintable(QString("ink centre %1, pair centre %2").arg(ink.center().x()).arg(pair.center().x())));
}

// ---- colours and painting ----

void TestGridControl::colourReset_data()
{
    QTest::addColumn<bool>("textColour");
    QTest::newRow("background") << false;
    QTest::newRow("text colour") << true;
}

// Guards the reset of a colour to the grid's default (the stage clears the
// block text colour this way): the cell must read unset and paint the default.
void TestGridControl::colourReset()
{
    QFETCH(bool, textColour);
    const QColor defaultText(0x40, 0x40, 0x40);
    auto grid = makeGrid(1, 1);
    grid->setFontSize(20);
    grid->setDefaultTextColour(defaultText);
    grid->setText(0, 0, "8");
    const auto setColour = [&](std::optional<QColor> colour) {
        if (textColour)
            grid->setCellTextColour(0, 0, 0, 0, colour);
        else
            grid->setCellBackground(0, 0, 0, 0, colour);
    };

    setColour(red);
    QVERIFY(countPixels(render(*grid), red) > 0);

    setColour(std::nullopt);
    QCOMPARE(textColour ? grid->cellTextColour(0, 0) : grid->cellBackground(0, 0), std::optional<QColor>());
    const QImage image = render(*grid);
    QCOMPARE(countPixels(image, red), 0);
    QCOMPARE(image.pixelColor(0, 0), gridBack);
    QVERIFY(countPixels(image, defaultText) > 0);
}

// Guards against any selection or cursor look painted over cell colours: the
// current cell, a selected range and the open editor with its text selected
// keep their backgrounds.
void TestGridControl::backgroundsNeverCoveredBySelection()
{
    const QColor colours[2][2] = {{blockBack, answerBack}, {red, QColor(0xF7, 0xFF, 0xD8)}};
    auto grid = makeGrid(2, 2);
    grid->setCellBackground(0, 0, 0, 0, colours[0][0]);
    grid->setCellBackground(0, 1, 0, 1, colours[0][1]);
    grid->setCellBackground(1, 0, 1, 0, colours[1][0]);
    grid->setCellBackground(1, 1, 1, 1, colours[1][1]);
    grid->setText(1, 1, "8");
    grid->setCurrentCell(1, 1);
    grid->selectRange(0, 0, 1, 1);
    grid->editCell();
    const QImage image = render(*grid);

    // The editor's selected text is marked behind its glyph, nowhere else.
    QVERIFY(countPixels(image, grid->palette().color(QPalette::Highlight)) > 0);

    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const QRect area(px(510 * col), px(510 * row), px(510), px(510));
            for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
                QCOMPARE(image.pixelColor(corner), colours[row][col]);
        }
    }
}

void TestGridControl::alignment_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("picture");
    for (bool picture : {false, true}) {
        const char *what = picture ? "picture" : "text";
        QTest::addRow("%s left top (0)", what) << 0 << picture;
        QTest::addRow("%s left centre (1)", what) << 1 << picture;
        QTest::addRow("%s centre centre (4)", what) << 4 << picture;
        QTest::addRow("%s centre bottom (5)", what) << 5 << picture;
        QTest::addRow("%s right centre (7)", what) << 7 << picture;
    }
}

// Guards alignment codes (3 x horizontal + vertical) for texts and pictures,
// and the 2-pixel side padding.
void TestGridControl::alignment()
{
    QFETCH(int, code);
    QFETCH(bool, picture);
    auto grid = makeGrid(1, 1);
    grid->setColWidth(0, 1200);
    grid->setRowHeight(0, 900);
    grid->resize(grid->sizeHint());
    grid->setFontSize(12);
    const QRect area(0, 0, px(1200), px(900));
    const QRect content = area.adjusted(2, 0, -2, 0);
    const int horizontal = code / 3;
    const int vertical = code % 3;

    if (picture) {
        QPixmap square(8, 8);
        square.fill(red);
        grid->setCellPicture(0, 0, 0, 0, square);
        grid->setCellPictureAlignment(0, 0, 0, 0, code);
        const QRect ink = inkBox(render(*grid), area, gridBack);
        const int left = content.left() + std::array{0, (content.width() - 8) / 2, content.width() - 8}[horizontal];
        const int top = content.top() + std::array{0, (content.height() - 8) / 2, content.height() - 8}[vertical];
        QCOMPARE(ink, QRect(left, top, 8, 8));
        return;
    }
    grid->setText(0, 0, "8");
    grid->setCellAlignment(0, 0, 0, 0, code);
    const QRect ink = inkBox(render(*grid), area, gridBack);
    QVERIFY(!ink.isEmpty());
    const QString where = QString("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height());
    if (horizontal == 0)
        QVERIFY2(ink.left() >= content.left() && ink.left() <= content.left() + 3, qPrintable(where));
    else if (horizontal == 1)
        QVERIFY2(qAbs(ink.center().x() - area.center().x()) <= 1, qPrintable(where));
    else
        QVERIFY2(ink.right() <= content.right() && ink.right() >= content.right() - 3, qPrintable(where));
    if (vertical == 0)
        QVERIFY2(ink.top() < area.top() + area.height() / 4, qPrintable(where));
    else if (vertical == 1)
        QVERIFY2(qAbs(ink.center().y() - area.center().y()) <= 2, qPrintable(where));
    else
        QVERIFY2(ink.bottom() > area.top() + area.height() * 3 / 4, qPrintable(where));
}

// Guards the per-cell font size (the score table's 30 and 36 points) and its
// reset to the grid's size.
void TestGridControl::cellFontSize()
{
    auto grid = makeGrid(1, 2);
    grid->setRowHeight(0, 1050);
    grid->setFontSize(8);
    grid->setCellText(0, 0, 0, 1, "8");
    grid->setCellFontSize(0, 0, 0, 0, 24.0);
    grid->resize(grid->sizeHint());
    const auto inkHeight
        = [&](int col) { return inkBox(render(*grid), QRect(px(510 * col), 0, px(510), px(1050)), gridBack).height(); };
    QVERIFY2(inkHeight(0) >= 2 * inkHeight(1), qPrintable(QString("%1 vs %2").arg(inkHeight(0)).arg(inkHeight(1))));

    grid->setCellFontSize(0, 0, 0, 0, std::nullopt);
    QCOMPARE(inkHeight(0), inkHeight(1));
}

void TestGridControl::everyChangeRepaints_data()
{
    QTest::addColumn<GridChange>("change");

    const auto row = [](const char *name, GridChange change) { QTest::newRow(name) << change; };
    row("text", [](GridControl &g) { g.setText(1, 1, "8"); });
    row("picture", [](GridControl &g) {
        QPixmap square(4, 4);
        square.fill(red);
        g.setCellPicture(0, 0, 1, 1, square);
    });
    row("picture alignment", [](GridControl &g) { g.setCellPictureAlignment(0, 0, 0, 0, 0); });
    row("background", [](GridControl &g) { g.setCellBackground(0, 0, 2, 2, red); });
    row("text colour", [](GridControl &g) { g.setCellTextColour(1, 1, 1, 1, red); });
    row("font size", [](GridControl &g) { g.setCellFontSize(1, 1, 1, 1, 20.0); });
    row("cell alignment", [](GridControl &g) { g.setCellAlignment(1, 1, 1, 1, 7); });
    row("user data", [](GridControl &g) { g.setCellData(1, 1, 1, 1, 3); });
    row("borders", [](GridControl &g) {
        g.selectRange(0, 0, 1, 1);
        g.setBorders(dark, 1, 1, 1, 1, -1, -1);
    });
    row("merge mode", [](GridControl &g) { g.setMergeCells(2); });
    row("merge row", [](GridControl &g) { g.setMergeRow(1, true); });
    row("merge column", [](GridControl &g) { g.setMergeCol(1, true); });
    row("column alignment", [](GridControl &g) { g.setColAlignment(-1, 4); });
    row("row height", [](GridControl &g) { g.setRowHeight(0, 300); });
    row("column width", [](GridControl &g) { g.setColWidth(-1, 300); });
    row("row count", [](GridControl &g) { g.setRowCount(2); });
    row("column count", [](GridControl &g) { g.setColCount(4); });
}

// Guards the screen against a change it never shows: the cell store does not
// repaint, so every grid call that changes it must repaint the grid.
void TestGridControl::everyChangeRepaints()
{
    QFETCH(GridChange, change);
    auto grid = makeGrid(3, 3);
    grid->show();
    grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    PaintCounter counter;
    grid->installEventFilter(&counter);
    grid->repaint();  // paints what showing and activation left to paint
    QCOMPARE(counter.paints, 1);
    counter.paints = 0;

    change(*grid);

    QTRY_VERIFY(counter.paints > 0);
    grid->close();
}

void TestGridControl::partialRepaintsMatchWholeRepaint_data()
{
    QTest::addColumn<GridChanges>("changes");

    const auto key = [](Qt::Key k) { return [k](GridControl &g) { QTest::keyClick(&g, k); }; };
    const auto text = [](int row, int col1, int col2, const char *t) {
        return [=](GridControl &g) { g.setCellText(row, col1, row, col2, t); };
    };
    const auto back = [](int row1, int col1, int row2, int col2, std::optional<QColor> colour) {
        return [=](GridControl &g) { g.setCellBackground(row1, col1, row2, col2, colour); };
    };
    const auto current = [](int row, int col) { return [=](GridControl &g) { g.setCurrentCell(row, col); }; };
    const GridChange edit = [](GridControl &g) { g.editCell(); };
    const auto row = [](const char *name, GridChanges changes) { QTest::newRow(name) << changes; };

    row("a text set and changed", {text(0, 0, 0, "7"), text(0, 0, 0, "75"), text(0, 0, 0, "")});
    row("a text too wide for its cell", {text(3, 2, 2, "8888888"), text(3, 2, 2, "8")});
    row("typing digits and moving on",
        {current(2, 5), edit, key(Qt::Key_4), current(2, 4), edit, key(Qt::Key_2), current(2, 3), edit});
    row("caret moves and backspace",
        {current(2, 5), edit, key(Qt::Key_4), key(Qt::Key_Left), key(Qt::Key_Right), key(Qt::Key_Backspace),
         key(Qt::Key_Home), key(Qt::Key_End)});
    row("editor opened and closed", {current(2, 6), edit, key(Qt::Key_Return), edit, key(Qt::Key_Escape)});
    row("editor closed by a cursor move", {current(2, 6), edit, current(0, 0)});
    // Another window taking the activation leaves the editor open without its caret.
    const auto other = std::make_shared<QWidget>();
    row("caret hidden and shown again with the window's activation",
        {current(2, 5), edit, key(Qt::Key_4),
         [other](GridControl &) {
             other->setGeometry(900, 900, 40, 40);  // clear of the grid, whose screen pixels are compared
             other->show();
             other->activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(other.get()));
         },
         [other](GridControl &g) {
             other->close();
             g.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&g));
         }});
    row("a row's backgrounds reset around a cursor cell",
        {back(2, 3, 2, 6, answerBack), back(2, 4, 2, 4, red), back(2, 3, 2, 6, answerBack), back(2, 5, 2, 5, red)});
    row("backgrounds back to the default", {back(0, 0, 3, 7, red), back(1, 1, 2, 2, std::nullopt)});
    row("text colour, font size and alignment",
        {
            text(0, 3, 3, "5"),
            [](GridControl &g) { g.setCellTextColour(0, 3, 0, 3, red); },
            [](GridControl &g) { g.setCellFontSize(0, 3, 0, 3, 8.0); },
            [](GridControl &g) { g.setCellAlignment(0, 3, 0, 3, 7); },
            [](GridControl &g) { g.setColAlignment(3, 0); },
        });
    row("a picture set and moved",
        {
            [](GridControl &g) {
                QPixmap square(40, 12);
                square.fill(blue);
                g.setCellPicture(1, 1, 1, 1, square);
            },
            [](GridControl &g) { g.setCellPictureAlignment(1, 1, 1, 1, 8); },
            [](GridControl &g) { g.setCellPicture(1, 1, 1, 1, QPixmap()); },
        });
    row("borders set and removed",
        {
            [](GridControl &g) {
                g.selectRange(0, 1, 1, 3);
                g.setBorders(dark, 2, 1, 2, 1, 1, 1);
            },
            [](GridControl &g) {
                g.selectRange(1, 2, 1, 2);
                g.setBorders(light, 0, 0, 0, 0, -1, -1);
            },
        });
    // The question list's answer span: one text over a flagged row's cells.
    row("a merged row's span grows and splits",
        {text(1, 4, 7, "12"), text(1, 4, 7, "123"), text(1, 6, 6, "9"), text(1, 4, 7, "")});
    row("a merged row beside a merged column",
        {text(0, 1, 1, "4"), text(1, 1, 1, "4"), text(3, 1, 1, "4"), text(2, 1, 1, "4"), text(2, 2, 2, "4"),
         text(2, 0, 0, "4"), text(2, 2, 2, "")});
    row("a typed digit joins a merged row", {current(1, 6), edit, text(1, 5, 5, "3"), key(Qt::Key_3)});
}

// Guards the partial repaints: each change repaints only the cells it
// touched, so a change that misses a cell (a merged range's far end, the
// editor's old cell, a glyph past its cell) leaves stale pixels on screen
// that a whole repaint does not show.
void TestGridControl::partialRepaintsMatchWholeRepaint()
{
    QFETCH(GridChanges, changes);
    // A failed row leaves no window behind for the next one (a change may show one).
    const auto closeAll = qScopeGuard([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    });
    auto grid = makeGrid(4, 8);
    grid->setFrameWidth(1);
    grid->setColWidth(7, 400);
    grid->setColAlignment(-1, 4);
    grid->setMergeCells(2);
    grid->setMergeRow(1, true);
    grid->setMergeCol(1, true);
    grid->setText(0, 0, "x");
    grid->setCellBackground(2, 3, 2, 6, answerBack);
    grid->selectRange(2, 3, 2, 6);
    grid->setBorders(dark, 1, 1, 1, 1, 1, -1);
    grid->resize(grid->sizeHint());
    grid->show();
    grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    grid->repaint();
    const auto onScreen = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return grid->screen()->grabWindow(grid->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(onScreen(), render(*grid));

    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](*grid);
        const QImage partial = onScreen();
        const QImage whole = render(*grid);
        QVERIFY2(partial == whole, qPrintable(QString("after change %1").arg(i + 1)));
    }
    grid->close();
}

// ---- layout ----

// Guards the twips-to-pixel rule: column edges come from positions summed in
// twips, so 272-twip columns are 18 or 19 pixels and the total matches
// round(total / 15) as the windows compute it.
void TestGridControl::columnEdgesAccumulateTwips()
{
    const QColor alternate[2] = {blockBack, answerBack};
    auto grid = makeGrid(1, 10);
    grid->setColWidth(-1, 272);
    grid->setColWidth(0, 90);
    for (int c = 0; c < 10; ++c)
        grid->setCellBackground(0, c, 0, c, alternate[c % 2]);
    grid->resize(grid->sizeHint());

    const int total = 90 + 9 * 272;
    QCOMPARE(grid->colPos(10), total);
    QCOMPARE(grid->sizeHint().width(), px(total));
    const QImage image = render(*grid);
    for (int c = 1; c < 10; ++c) {
        const int edge = px(grid->colPos(c));
        QCOMPARE(grid->colPos(c), 90 + (c - 1) * 272);
        QCOMPARE(image.pixelColor(edge - 1, 5), alternate[(c - 1) % 2]);
        QCOMPARE(image.pixelColor(edge, 5), alternate[c % 2]);
    }
}

// Guards the stage set-up's order: the alignment, width and height given to
// every column or row (-1) before the counts are set hold for all of them.
void TestGridControl::settingsForEveryColumnReachLaterColumns()
{
    GridControl grid;
    grid.setColAlignment(-1, 7);
    grid.setColWidth(-1, 360);
    grid.setRowHeight(-1, 315);
    grid.setColCount(26);
    grid.setRowCount(15);
    QCOMPARE(grid.colAlignment(25), 7);
    QCOMPARE(grid.colWidth(25), 360);
    QCOMPARE(grid.rowHeight(14), 315);
}

// Guards against losing cell content when the counts change, and against the
// cursor clamp raising cell-change events.
void TestGridControl::countsKeepCellContent()
{
    auto grid = makeGrid(2, 2);
    grid->setText(1, 1, "7");
    grid->setCellBackground(1, 1, 1, 1, red);
    grid->setColCount(5);
    grid->setRowCount(5);
    QCOMPARE(grid->text(1, 1), QString("7"));
    QCOMPARE(grid->cellBackground(1, 1), std::optional<QColor>(red));

    grid->setCurrentCell(4, 4);
    EventLog log(*grid);
    grid->setRowCount(2);
    grid->setColCount(2);
    QCOMPARE(grid->text(1, 1), QString("7"));
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentCol(), 1);
    QVERIFY(log.lines.isEmpty());
}

// Guards user data, which the navigator reads to find a block's question:
// unset reads "empty" (not 0), a range sets every cell, and it can be cleared.
void TestGridControl::userData()
{
    auto grid = makeGrid(3, 3);
    QCOMPARE(grid->cellData(1, 1), std::optional<int>());
    grid->setCellData(0, 1, 1, 2, 7);
    QCOMPARE(grid->cellData(1, 1), std::optional<int>(7));
    QCOMPARE(grid->cellData(0, 2), std::optional<int>(7));
    QCOMPARE(grid->cellData(2, 2), std::optional<int>());
    grid->setCellData(0, 1, 0, 1, 0);
    QCOMPARE(grid->cellData(0, 1), std::optional<int>(0));
    grid->setCellData(0, 1, 1, 2, std::nullopt);
    QCOMPARE(grid->cellData(1, 2), std::optional<int>());
}

// ---- mouse ----

void TestGridControl::mouseRowCol_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    // A 1-pixel frame, then 2 rows of 510 twips and a 90-twip margin column
    // before two columns of 272 twips, as in the question list.
    const int colPos[4] = {0, 90, 90 + 272, 90 + 2 * 272};
    const auto edgeX = [&](int k) { return 1 + px(colPos[k]); };
    const int bottom = 1 + px(2 * 510);
    QTest::newRow("first pixel of the margin column") << QPoint(1, 1) << 0 << 0;
    QTest::newRow("last pixel of the margin column") << QPoint(edgeX(1) - 1, 10) << 0 << 0;
    QTest::newRow("first pixel of column 1") << QPoint(edgeX(1), 10) << 0 << 1;
    QTest::newRow("last pixel of column 1") << QPoint(edgeX(2) - 1, 10) << 0 << 1;
    QTest::newRow("first pixel of column 2") << QPoint(edgeX(2), 10) << 0 << 2;
    QTest::newRow("last pixel of the last cell") << QPoint(edgeX(3) - 1, bottom - 1) << 1 << 2;
    QTest::newRow("on the frame") << QPoint(0, 10) << -1 << -1;
    QTest::newRow("right of the last column") << QPoint(edgeX(3), 10) << -1 << -1;
    QTest::newRow("below the last row") << QPoint(10, bottom) << -1 << -1;
}

// Guards the cell under the pointer, which the navigator maps to a question:
// exact at the rounded cell edges, -1 on the frame and beyond the cells.
void TestGridControl::mouseRowCol()
{
    QFETCH(QPoint, pos);
    QFETCH(int, row);
    QFETCH(int, col);

    auto grid = makeGrid(2, 3);
    grid->setColWidth(-1, 272);
    grid->setColWidth(0, 90);
    grid->setFrameWidth(1);
    grid->resize(200, 200);

    sendMouse(*grid, QEvent::MouseMove, pos);
    QCOMPARE(grid->mouseRow(), row);
    QCOMPARE(grid->mouseCol(), col);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid.get(), &leave);
    QCOMPARE(grid->mouseRow(), -1);
    QCOMPARE(grid->mouseCol(), -1);
}

// Guards the mouse events' arguments and that a left press on a cell, and
// only there, moves the cursor after the press event.
void TestGridControl::mouseEvents()
{
    auto grid = makeGrid(2, 3);
    grid->resize(200, 200);
    grid->setCurrentCell(0, 0);
    EventLog log(*grid);
    const QPoint inCell12(px(2 * 510) + 3, px(510) + 4);

    sendMouse(*grid, QEvent::MouseMove, inCell12, Qt::NoButton, Qt::LeftButton);
    sendMouse(*grid, QEvent::MouseButtonPress, inCell12, Qt::RightButton, Qt::RightButton);
    sendMouse(*grid, QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton);
    sendMouse(*grid, QEvent::MouseButtonPress, inCell12, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);

    const QString at = QString("%1 %2").arg(inCell12.x()).arg(inCell12.y());
    QCOMPARE(log.lines,
             (QStringList{"move 1 0 " + at, "press 2 0 " + at, "press 1 0 150 150", "press 1 1 " + at, "before 0,0>1,2",
                          "after 0,0>1,2"}));
}

QTEST_MAIN(TestGridControl)
#include "tst_gridcontrol.moc"
