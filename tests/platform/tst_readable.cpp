// What a screen reader reads of the drawn controls' kinds, and what it is
// told as they change: rows (tables, lists, labels, buttons), the grid's
// readings, a drawn label, a picture, a link, and a window.

#include "platform/DrawnLabel.h"
#include "platform/GridControl.h"
#include "platform/LinkLabel.h"
#include "platform/PictureBox.h"
#include "platform/ReadableRows.h"
#include "platform/Surface.h"
#include "support/Reader.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using platform::GridControl;
using platform::ReadableRows;
using Shape = ReadableRows::Shape;

Q_DECLARE_METATYPE(ReadableRows::Shape)
Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// A widget drawing rows of "r,c" texts, for the one interface of rows.
class RowsWidget : public QWidget, public platform::Readable, public ReadableRows
{
public:
    RowsWidget(Shape shape, int rows, int columns) : m_shape(shape), m_rows(rows), m_columns(columns)
    {
        resize(200, 200);
    }

    QAccessibleInterface *makeAccessible() override { return platform::makeRowsAccessible(*this, *this); }
    Shape shape() const override { return m_shape; }
    int rowCount() const override { return m_rows; }
    int columnCount() const override { return m_columns; }
    QString columnCaption(int column) const override { return QString("caption %1").arg(column); }
    QString text(int row, int column) const override { return QString("%1,%2").arg(row).arg(column); }
    int currentRow() const override { return current; }
    bool currentFocused() const override { return focusedWithout; }
    bool choosable(int) const override { return true; }
    void choose(int row) override { chosen << row; }
    QRect cellRect(int row, int column) const override { return QRect(column * 20, row * 10, 20, 10); }

    Shape m_shape;
    int m_rows;
    int m_columns;
    int current = -1;
    bool focusedWithout = false;
    QList<int> chosen;
};

QString pressAction()
{
    return QAccessibleActionInterface::pressAction();
}

}  // namespace

class TestReadable : public QObject
{
    Q_OBJECT

private slots:
    void rowsReadAsTheirShape_data();
    void rowsReadAsTheirShape();
    void currentRowIsSelectedAndFocused();
    void currentRowChangeIsTold();
    void pressChoosesOnceTheReadersCallReturned();
    void resetForgetsTheCellsOfRowsGone();
    void gridReadsAsTheTableOfItsCells();
    void gridItemsToldOfTheirOwnTextsOnly();
    void gridLineReadsTheCellsAndTheCaret();
    void gridLineToldOfTheDigitThenTheCaret();
    void drawnLabelReadsItsShownText();
    void pictureAndLinkPressLikeAClick();
    void programWindowIsANamedFrame();
    void hiddenWidgetsTellNothing();
};

void TestReadable::rowsReadAsTheirShape_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QAccessible::Role>("childRole");
    QTest::newRow("table") << Shape::Table << 3 << QAccessible::Table << QAccessible::Cell;
    QTest::newRow("list") << Shape::List << 1 << QAccessible::List << QAccessible::ListItem;
    QTest::newRow("labels") << Shape::Labels << 1 << QAccessible::Grouping << QAccessible::StaticText;
    QTest::newRow("buttons") << Shape::Buttons << 1 << QAccessible::ToolBar << QAccessible::Button;
}

// Guards a kind read with another kind's role, cells out of their rows'
// order, or a table without its captions.
void TestReadable::rowsReadAsTheirShape()
{
    QFETCH(Shape, shape);
    QFETCH(int, columns);
    QFETCH(QAccessible::Role, role);
    QFETCH(QAccessible::Role, childRole);
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    RowsWidget rows(shape, 2, columns);
    QAccessibleInterface *iface = Reader::of(&rows);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->childCount(), 2 * columns);
    QStringList expected;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < columns; ++c)
            expected << QString("%1,%2").arg(r).arg(c);
    QCOMPARE(Reader::childNames(iface), expected);
    for (int i = 0; i < iface->childCount(); ++i) {
        QCOMPARE(iface->child(i)->role(), childRole);
        QCOMPARE(iface->indexOfChild(iface->child(i)), i);
    }
    // Only a table is read as one.
    QCOMPARE(bool(iface->tableInterface()), shape == Shape::Table);
    if (QAccessibleTableInterface *table = iface->tableInterface()) {
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnDescription(2), QStringLiteral("caption 2"));
        QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("1,2"));
        QCOMPARE(table->cellAt(1, 2)->tableCellInterface()->rowIndex(), 1);
    }
}

// Guards a current row read as not selected, focused though the keys are
// elsewhere, or never focused where its rows say it counts as focused (the
// stage's questions while the keys go to the answer grid).
void TestReadable::currentRowIsSelectedAndFocused()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    QWidget window;
    RowsWidget *rows = new RowsWidget(Shape::List, 3, 1);
    rows->setParent(&window);
    rows->setFocusPolicy(Qt::StrongFocus);
    rows->current = 1;
    window.show();
    QAccessibleInterface *iface = Reader::of(rows);
    QVERIFY(iface->child(1)->state().selected);
    QVERIFY(!iface->child(0)->state().selected);
    QVERIFY(!iface->child(1)->state().focused);
    rows->focusedWithout = true;
    QVERIFY(iface->child(1)->state().focused);
    QVERIFY(!iface->child(2)->state().focused);
}

// Guards a reader left reading the old current row: the row left and the row
// taken are told, and the focus moves with it while the widget has it.
void TestReadable::currentRowChangeIsTold()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    QWidget window;
    RowsWidget *rows = new RowsWidget(Shape::Table, 3, 2);
    rows->setParent(&window);
    rows->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    rows->setFocus();
    QTRY_VERIFY(rows->hasFocus());
    rows->current = 0;
    platform::announceCurrentRow(*rows);
    reader.clear();
    rows->current = 2;
    platform::announceCurrentRow(*rows);
    QList<QAccessible::Event> types;
    QStringList names;
    for (const Reader::Told &t : reader.events()) {
        types << t.type;
        names << t.name;
    }
    QCOMPARE(types,
             (QList<QAccessible::Event>{QAccessible::SelectionRemove, QAccessible::SelectionAdd, QAccessible::Focus}));
    QCOMPARE(names, (QStringList{"0,0", "2,0", "2,0"}));
    reader.clear();
    platform::announceCurrentRow(*rows);
    QVERIFY(reader.events().isEmpty());
}

// Guards an action run inside the reader's call: a choice that opens a modal
// box would hold the reader until the box is answered.
void TestReadable::pressChoosesOnceTheReadersCallReturned()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    RowsWidget rows(Shape::List, 3, 1);
    QAccessibleInterface *item = Reader::of(&rows)->child(2);
    QVERIFY(item->actionInterface()->actionNames().contains(pressAction()));
    item->actionInterface()->doAction(pressAction());
    QVERIFY(rows.chosen.isEmpty());
    QTRY_COMPARE(rows.chosen, QList<int>{2});
    // Selecting a table's row chooses it the same way.
    RowsWidget table(Shape::Table, 3, 2);
    QVERIFY(Reader::of(&table)->tableInterface()->selectRow(1));
    QVERIFY(table.chosen.isEmpty());
    QTRY_COMPARE(table.chosen, QList<int>{1});
}

// Guards cells kept for rows that are gone: a reader asking one would read
// past the rows.
void TestReadable::resetForgetsTheCellsOfRowsGone()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    RowsWidget rows(Shape::List, 5, 1);
    rows.show();
    QAccessibleInterface *iface = Reader::of(&rows);
    const QAccessible::Id last = QAccessible::uniqueId(iface->child(4));
    rows.m_rows = 2;
    platform::announceRowsReset(rows);
    QCOMPARE(QAccessible::accessibleInterface(last), nullptr);
    QCOMPARE(iface->childCount(), 2);
    QCOMPARE(reader.of(QAccessible::ObjectReorder).size(), 1);
}

// Guards a grid with no reading of its own left unreadable, or a merged
// range read in every cell it covers.
void TestReadable::gridReadsAsTheTableOfItsCells()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    GridControl grid;
    grid.setRowCount(2);
    grid.setColCount(3);
    grid.setMergeCells(2);
    grid.setMergeRow(0, true);
    grid.setText(0, 0, "SCORE");
    grid.setText(0, 1, "SCORE");
    grid.setText(1, 2, "12.5");
    QAccessibleInterface *iface = Reader::of(&grid);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(Reader::childNames(iface), (QStringList{"SCORE", "", "", "", "", "12.5"}));
    QCOMPARE(iface->tableInterface()->cellAt(1, 2)->rect().size(), grid.rangeRect({1, 2, 1, 2}).size());
}

// Guards an item not told of its new text (a typed answer in the list), or
// every item told of any cell's change.
void TestReadable::gridItemsToldOfTheirOwnTextsOnly()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    GridControl grid;
    grid.setRowCount(2);
    grid.setColCount(4);
    grid.show();
    platform::GridItems items;
    items.count = 2;
    items.cells = [](int item) { return platform::CellRange{item, 0, item, 3}; };
    items.text = [&grid](int item) { return "item " + platform::cellsText(grid, {item, 0, item, 3}); };
    grid.readAsItems(std::move(items));
    grid.setText(1, 0, "887");
    grid.setText(1, 2, "x 905");
    QAccessibleInterface *iface = Reader::of(&grid);
    QCOMPARE(Reader::childNames(iface), (QStringList{"item ", "item 887 x 905"}));
    reader.clear();
    grid.setText(1, 3, "80");
    QCOMPARE(reader.of(QAccessible::NameChanged).size(), 1);
    QCOMPARE(reader.of(QAccessible::NameChanged).first().name, QStringLiteral("item 887 x 905 80"));
    // A colour is no text: nothing to tell.
    reader.clear();
    grid.setCellBackground(0, 0, 1, 3, Qt::red);
    QVERIFY(reader.of(QAccessible::NameChanged).isEmpty());
}

// Guards a line read without its empty cells (the caret then lands on the
// wrong digit) or with the caret off the current cell.
void TestReadable::gridLineReadsTheCellsAndTheCaret()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    GridControl grid;
    grid.setRowCount(2);
    grid.setColCount(5);
    grid.setText(0, 1, "9");
    grid.setText(1, 2, "4");
    grid.setText(1, 4, "2");
    grid.readAsLine({1, 1, 1, 4});
    grid.setCurrentCell(1, 3);
    QAccessibleInterface *iface = Reader::of(&grid);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable);
    QCOMPARE(iface->textInterface()->text(0, -1), QStringLiteral(" 4 2"));
    QCOMPARE(iface->textInterface()->cursorPosition(), 2);
}

// Guards the caret told before the digit it moved past, or the whole line
// told as new where one cell changed.
void TestReadable::gridLineToldOfTheDigitThenTheCaret()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    QWidget window;
    GridControl *grid = new GridControl(&window);
    grid->setRowCount(1);
    grid->setColCount(4);
    grid->readAsLine({0, 0, 0, 3});
    // Typing from the right, as the stage does: the cursor moves left as a
    // digit is typed, the digit landing in the cell it was typed on.
    connect(grid, &GridControl::editorCharacterTyped, grid, [grid](int, int col, int &) {
        if (col > 0)
            grid->setCurrentCell(0, col - 1);
    });
    connect(grid, &GridControl::focusReceived, grid, &GridControl::editCell);
    grid->setCurrentCell(0, 3);
    window.show();
    window.activateWindow();
    grid->setFocus();
    QTRY_VERIFY(grid->isEditing());
    reader.clear();
    QTest::keyClick(grid, Qt::Key_7);
    QList<QAccessible::Event> types;
    for (const Reader::Told &t : reader.events())
        types << t.type;
    QCOMPARE(types, (QList<QAccessible::Event>{QAccessible::TextUpdated, QAccessible::TextCaretMoved}));
    const Reader::Told typed = reader.events().first();
    QCOMPARE(typed.position, 3);
    QCOMPARE(typed.removed, QStringLiteral(" "));
    QCOMPARE(typed.inserted, QStringLiteral("7"));
    QCOMPARE(reader.events().last().position, 2);
}

// Guards a clock read as an empty label, or told of a text it already shows
// (every tick redraws the same second).
void TestReadable::drawnLabelReadsItsShownText()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    platform::DrawnLabel label;
    label.show();
    label.setAccessibleDescription("Stage clock");
    label.setShownText("2:00");
    QAccessibleInterface *iface = Reader::of(&label);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("2:00"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Stage clock"));
    reader.clear();
    label.setShownText("1:59");
    label.setShownText("1:59");
    QCOMPARE(reader.of(QAccessible::NameChanged).size(), 1);
    QCOMPARE(reader.of(QAccessible::TextUpdated).size(), 1);
    QCOMPARE(reader.of(QAccessible::TextUpdated).first().removed, QStringLiteral("2:00"));
    QCOMPARE(iface->textInterface()->text(0, -1), QStringLiteral("1:59"));
}

// Guards a format picture read as a mere image, without its checked state, or
// a Press that does nothing (or runs inside the reader's call).
void TestReadable::pictureAndLinkPressLikeAClick()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    platform::PictureBox box;
    box.setAccessibleName("Operands stacked");
    box.readAs(platform::PictureBox::Reads::RadioButton, true);
    QAccessibleInterface *picture = Reader::of(&box);
    QCOMPARE(picture->role(), QAccessible::RadioButton);
    QVERIFY(picture->state().checkable && picture->state().checked);
    QSignalSpy clicked(&box, &platform::PictureBox::clicked);
    picture->actionInterface()->doAction(pressAction());
    QCOMPARE(clicked.size(), 0);
    QTRY_COMPARE(clicked.size(), 1);

    platform::LinkLabel label("RECORDS");
    QAccessibleInterface *link = Reader::of(&label);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("RECORDS"));
    QSignalSpy activated(&label, &platform::LinkLabel::activated);
    link->actionInterface()->doAction(pressAction());
    QTRY_COMPARE(activated.size(), 1);
}

// Guards a window read as a nameless filler.
void TestReadable::programWindowIsANamedFrame()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    platform::Surface window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setWindowTitle("RECORDS");
    QCOMPARE(Reader::of(&window)->role(), QAccessible::Window);
    QCOMPARE(Reader::of(&window)->text(QAccessible::Name), QStringLiteral("RECORDS"));
    window.setAccessibleName("Records");
    QCOMPARE(Reader::of(&window)->text(QAccessible::Name), QStringLiteral("Records"));
    // A surface inside a window is no frame.
    platform::Surface panel(&window);
    QVERIFY(Reader::of(&panel)->role() != QAccessible::Window);
}

// Guards a reader flooded with what it cannot see (a window fills its grids,
// hundreds of texts, and draws its clocks before it shows), and a caret told
// of a grid without the focus, which a reader takes for the focus.
void TestReadable::hiddenWidgetsTellNothing()
{
    Reader reader;
    QVERIFY2(reader.active(), "no reader follows: run the test through run-with-reader.sh");
    GridControl grid;
    grid.setRowCount(1);
    grid.setColCount(3);
    grid.readAsLine({0, 0, 0, 2});
    RowsWidget rows(Shape::List, 2, 1);
    platform::DrawnLabel label;
    reader.clear();
    grid.setText(0, 1, "5");
    grid.setCurrentCell(0, 2);
    rows.current = 1;
    platform::announceCurrentRow(rows);
    label.setShownText("0:05");
    QVERIFY(reader.events().isEmpty());
    // Once shown, a change is told against what the grid held meanwhile.
    grid.show();
    grid.setText(0, 2, "6");
    QCOMPARE(reader.of(QAccessible::TextUpdated).size(), 1);
    QCOMPARE(reader.of(QAccessible::TextUpdated).first().removed, QStringLiteral(" "));
    QCOMPARE(reader.of(QAccessible::TextUpdated).first().position, 2);
    // Its caret is drawn, and told, only while it has the focus: a reader
    // takes a moving caret for the focus.
    grid.setCurrentCell(0, 1);
    QVERIFY(reader.of(QAccessible::TextCaretMoved).isEmpty());
}

QTEST_MAIN(TestReadable)
#include "tst_readable.moc"
