#include "stage/AnswerEntry.h"

#include <QTest>

using platform::CellRange;
using stage::AnswerGridGeometry;
using stage::EditorCommand;

Q_DECLARE_METATYPE(EditorCommand)

namespace {

// Cells as one text, a space for each empty cell: {"", "3", ""} is " 3 ".
QString cellsText(const std::vector<std::string> &cells)
{
    QString text;
    for (const std::string &cell : cells)
        text += cell.empty() ? QStringLiteral(" ") : QString::fromStdString(cell);
    return text;
}

// Flags as the list of set indexes, "0 2" for {true, false, true}.
QString setIndexes(const std::vector<bool> &flags)
{
    QStringList set;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            set << QString::number(i);
    return set.join(' ');
}

std::vector<bool> flagsFrom(int count, const QString &indexes)
{
    std::vector<bool> flags(std::size_t(count), false);
    for (const QString &i : indexes.split(' ', Qt::SkipEmptyParts))
        flags[std::size_t(i.toInt())] = true;
    return flags;
}

// The answer row as the window keeps it: a digit lands in the cursor cell
// and the cursor moves on; Backspace empties the cursor cell; a click on a
// column moves the cursor there (the grid refuses other cells). Only the
// characters the editor accepts arrive.
struct AnswerRow
{
    AnswerGridGeometry grid;
    bool rightToLeft;
    std::vector<std::string> cells;
    int cursor;

    AnswerRow(int format, int digits, bool rtl)
        : grid(format, digits), rightToLeft(rtl), cells(std::size_t(2 * digits)),
          cursor(stage::reloadAnswer(grid, rtl, "").cursorColumn)
    {}

    std::string &cursorCell() { return cells[std::size_t(cursor - grid.firstAnswerColumn())]; }

    // Tokens separated by spaces: "@n" a click on column n, "<" Backspace,
    // anything else typed as its first character.
    void play(const QString &script)
    {
        for (const QString &token : script.split(' ', Qt::SkipEmptyParts)) {
            if (token.startsWith('@') && token.size() > 1) {
                const int col = token.mid(1).toInt();
                if (grid.isAnswerCell(grid.answerRow(), col))
                    cursor = col;
                continue;
            }
            const int code = stage::acceptedCharacter(token == "<" ? 8 : token.at(0).unicode());
            if (code == 8)
                cursorCell().clear();
            else if (code >= '0' && code <= '9') {
                const int edited = cursor;
                cursor = stage::cursorAfterDigit(grid, rightToLeft, edited);
                cells[std::size_t(edited - grid.firstAnswerColumn())] = std::string(1, char(code));
            }
        }
    }
};

}  // namespace

class TestAnswerEntry : public QObject
{
    Q_OBJECT

private slots:
    void acceptedCharacters_data();
    void acceptedCharacters();
    void typing_data();
    void typing();
    void editorCommands_data();
    void editorCommands();
    void arrowKeys_data();
    void arrowKeys();
    void questionSwitching_data();
    void questionSwitching();
    void allAnswered_data();
    void allAnswered();
    void reload_data();
    void reload();
    void keypadMarkSequence_data();
    void keypadMarkSequence();
    void keypadMarksReturnToNone();
    void markClicks();
    void markHighlights_data();
    void markHighlights();
    void circlesFollowMarks_data();
    void circlesFollowMarks();
    void digitPairs_data();
    void digitPairs();
    void unequalOperandAids_data();
    void unequalOperandAids();
};

void TestAnswerEntry::acceptedCharacters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");
    QTest::newRow("0") << int('0') << true;
    QTest::newRow("9") << int('9') << true;
    QTest::newRow("Backspace") << 8 << true;
    QTest::newRow("line feed") << 10 << true;
    QTest::newRow("Enter") << 13 << true;
    QTest::newRow("a letter") << int('a') << false;
    QTest::newRow("a full stop") << int('.') << false;
    QTest::newRow("the main keyboard's +") << int('+') << false;
    QTest::newRow("*") << int('*') << false;
    QTest::newRow("/, just below 0") << int('/') << false;
    QTest::newRow(":, just above 9") << int(':') << false;
    QTest::newRow("Escape") << 27 << false;
    QTest::newRow("space") << 32 << false;
}

// Guards the character filter: digits, Backspace, 10 and 13 pass unchanged,
// everything else is discarded.
void TestAnswerEntry::acceptedCharacters()
{
    QFETCH(int, code);
    QFETCH(bool, passes);
    QCOMPARE(stage::acceptedCharacter(code), passes ? code : 0);
}

void TestAnswerEntry::typing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<int>("cursor");
    QTest::newRow("right to left, 1 2 3: three spaces then 321") << 1 << 3 << true << "1 2 3"
                                                                 << "   321"
                                                                 << "321" << 3;
    QTest::newRow("left to right, format 2: six digits stop on column 14") << 2 << 3 << false << "1 2 3 4 5 6"
                                                                           << "123456"
                                                                           << "123456" << 14;
    QTest::newRow("right to left fills to the first cell and stays") << 1 << 3 << true << "1 2 3 4 5 6"
                                                                     << "654321"
                                                                     << "654321" << 1;
    QTest::newRow("5 on the last cell keeps the cursor there") << 1 << 3 << false << "@6 5"
                                                               << "     5"
                                                               << "5" << 6;
    QTest::newRow("Backspace on the last cell loses the digit at once") << 1 << 3 << false << "@6 5 <"
                                                                        << "      "
                                                                        << "" << 6;
    QTest::newRow("a gap: 7 and 8 in the first and third cells") << 1 << 3 << false << "7 @3 8"
                                                                 << "7 8   "
                                                                 << "7 8" << 4;
    QTest::newRow("right to left from column 5: the empty last cell is trimmed") << 1 << 3 << true << "@5 5 6"
                                                                                 << "   65 "
                                                                                 << "65" << 3;
    QTest::newRow("letters, . and + are discarded") << 1 << 3 << false << "a . + 4 x"
                                                    << "4     "
                                                    << "4" << 2;
    QTest::newRow("a click on a margin leaves the cursor") << 1 << 3 << true << "@7 @0 9"
                                                           << "     9"
                                                           << "9" << 5;
    QTest::newRow("format 2, 8 digits, right to left") << 2 << 8 << true << "1 2"
                                                       << "              21"
                                                       << "21" << 32;
}

// Guards typing: the cursor steps one cell in the entry direction and stops
// at the last one, Backspace clears without moving, refused characters
// change nothing, and the stored answer keeps inner gaps but not the spaces
// at its ends, while the list shows every cell.
void TestAnswerEntry::typing()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, keys);
    QFETCH(QString, listText);
    QFETCH(QString, cevap);
    QFETCH(int, cursor);
    AnswerRow row(format, digits, rightToLeft);
    row.play(keys);
    const stage::AnswerText answer = stage::answerFromCells(row.cells);
    QCOMPARE(QString::fromStdString(answer.listText), listText);
    QCOMPARE(QString::fromStdString(answer.cevap), cevap);
    QCOMPARE(row.cursor, cursor);
}

void TestAnswerEntry::editorCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("format");
    QTest::addColumn<EditorCommand>("command");
    QTest::newRow("keypad * in format 1") << 106 << 1 << EditorCommand::ToggleGuideMark;
    QTest::newRow("keypad * in format 2") << 106 << 2 << EditorCommand::ToggleGuideMark;
    QTest::newRow("keypad / in format 2") << 111 << 2 << EditorCommand::SelectDigitPair;
    QTest::newRow("keypad / in format 1 does nothing") << 111 << 1 << EditorCommand::None;
    QTest::newRow("keypad +") << 107 << 1 << EditorCommand::NextQuestion;
    QTest::newRow("keypad -") << 109 << 2 << EditorCommand::PreviousQuestion;
    QTest::newRow("Left") << 37 << 1 << EditorCommand::CursorLeft;
    QTest::newRow("Right") << 39 << 2 << EditorCommand::CursorRight;
    QTest::newRow("Enter") << 13 << 1 << EditorCommand::Enter;
    QTest::newRow("the main keyboard's + is no command") << 187 << 1 << EditorCommand::None;
    QTest::newRow("the main keyboard's - is no command") << 189 << 1 << EditorCommand::None;
    QTest::newRow("keypad 0 is no command") << 96 << 1 << EditorCommand::None;
    QTest::newRow("Up") << 38 << 1 << EditorCommand::None;
}

// Guards the key commands of the open editor: the keypad's own keys only,
// keypad / only in format 2.
void TestAnswerEntry::editorCommands()
{
    QFETCH(int, key);
    QFETCH(int, format);
    QFETCH(EditorCommand, command);
    QCOMPARE(stage::editorCommand(key, format), command);
}

void TestAnswerEntry::arrowKeys_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<EditorCommand>("arrow");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<int>("target");  // -1: the cursor stays
    QTest::newRow("Left from the middle") << 1 << EditorCommand::CursorLeft << 3 << "5" << 2;
    QTest::newRow("Right from the middle") << 1 << EditorCommand::CursorRight << 3 << "5" << 4;
    QTest::newRow("Left on an empty cell") << 1 << EditorCommand::CursorLeft << 3 << "" << -1;
    QTest::newRow("Right on an empty cell") << 1 << EditorCommand::CursorRight << 3 << "" << -1;
    QTest::newRow("Left on the first answer column") << 1 << EditorCommand::CursorLeft << 1 << "5" << -1;
    QTest::newRow("Right on the last answer column") << 1 << EditorCommand::CursorRight << 6 << "5" << -1;
    QTest::newRow("format 2: Left on column 9") << 2 << EditorCommand::CursorLeft << 9 << "1" << -1;
    QTest::newRow("format 2: Right on column 14") << 2 << EditorCommand::CursorRight << 14 << "1" << -1;
    QTest::newRow("format 2: Left from column 10") << 2 << EditorCommand::CursorLeft << 10 << "1" << 9;
    QTest::newRow("Enter is no arrow") << 1 << EditorCommand::Enter << 3 << "5" << -1;
}

// Guards the arrow keys: a move only with a digit in the editor, never off
// the answer cells.
void TestAnswerEntry::arrowKeys()
{
    QFETCH(int, format);
    QFETCH(EditorCommand, arrow);
    QFETCH(int, column);
    QFETCH(QString, editorText);
    QFETCH(int, target);
    const AnswerGridGeometry grid(format, 3);
    QCOMPARE(stage::arrowTarget(grid, arrow, column, editorText.toStdString()).value_or(-1), target);
}

void TestAnswerEntry::questionSwitching_data()
{
    QTest::addColumn<EditorCommand>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");  // 0: no switch
    QTest::addColumn<int>("questions");
    QTest::newRow("keypad + from 3") << EditorCommand::NextQuestion << 3 << 4 << 10;
    QTest::newRow("keypad + from 9") << EditorCommand::NextQuestion << 9 << 10 << 10;
    QTest::newRow("keypad + stops at 10") << EditorCommand::NextQuestion << 10 << 0 << 10;
    QTest::newRow("keypad - from 5") << EditorCommand::PreviousQuestion << 5 << 4 << 10;
    QTest::newRow("keypad - from 2") << EditorCommand::PreviousQuestion << 2 << 1 << 10;
    QTest::newRow("keypad - stops at 1") << EditorCommand::PreviousQuestion << 1 << 0 << 10;
    QTest::newRow("Enter from 4") << EditorCommand::Enter << 4 << 5 << 10;
    QTest::newRow("Enter from 1") << EditorCommand::Enter << 1 << 2 << 10;
    QTest::newRow("Enter wraps from 10 to 1") << EditorCommand::Enter << 10 << 1 << 10;
    QTest::newRow("keypad * switches nothing") << EditorCommand::ToggleGuideMark << 4 << 0 << 10;
    QTest::newRow("twenty: keypad + from 10 to 11") << EditorCommand::NextQuestion << 10 << 11 << 20;
    QTest::newRow("twenty: keypad + stops at 20") << EditorCommand::NextQuestion << 20 << 0 << 20;
    QTest::newRow("twenty: Enter wraps from 20 to 1") << EditorCommand::Enter << 20 << 1 << 20;
    QTest::newRow("five: keypad + stops at 5") << EditorCommand::NextQuestion << 5 << 0 << 5;
    QTest::newRow("five: Enter wraps from 5 to 1") << EditorCommand::Enter << 5 << 1 << 5;
}

// Guards the switching targets: + and - stop at the ends, only Enter wraps,
// for a stage of any number of questions.
void TestAnswerEntry::questionSwitching()
{
    QFETCH(EditorCommand, command);
    QFETCH(int, current);
    QFETCH(int, target);
    QFETCH(int, questions);
    QCOMPARE(stage::switchTarget(command, current, questions).value_or(0), target);
}

void TestAnswerEntry::allAnswered_data()
{
    QTest::addColumn<int>("emptyQuestion");  // 0: none empty
    QTest::addColumn<bool>("answered");
    QTest::newRow("all ten answered") << 0 << true;
    QTest::newRow("question 1 empty") << 1 << false;
    QTest::newRow("question 7 empty") << 7 << false;
    QTest::newRow("question 10 empty") << 10 << false;
}

// Guards the finish test of Enter: every one of the ten answers counts,
// the first and the last too.
void TestAnswerEntry::allAnswered()
{
    QFETCH(int, emptyQuestion);
    QFETCH(bool, answered);
    std::array<std::string, 10> cevap;
    for (int q = 1; q <= 10; ++q)
        cevap[std::size_t(q - 1)] = q == emptyQuestion ? "" : "1 2";
    QCOMPARE(stage::allQuestionsAnswered(cevap), answered);
}

void TestAnswerEntry::reload_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("cursor");
    QTest::newRow("right to left, 4 space 7: columns 4 to 6, cursor 3") << 1 << 3 << true << "4 7"
                                                                        << "   4 7" << 3;
    QTest::newRow("right to left, 65 typed from column 5 reloads on 5 and 6") << 1 << 3 << true << "65"
                                                                              << "    65" << 4;
    QTest::newRow("right to left, empty: cursor on the last column") << 1 << 3 << true << ""
                                                                     << "      " << 6;
    QTest::newRow("right to left, all six digits: cursor on the last column") << 1 << 3 << true << "123456"
                                                                              << "123456" << 6;
    QTest::newRow("left to right, all six digits: cursor on the first column") << 1 << 3 << false << "123456"
                                                                               << "123456" << 1;
    QTest::newRow("left to right, format 2, all six digits: cursor on column 9") << 2 << 3 << false << "987654"
                                                                                 << "987654" << 9;
    QTest::newRow("right to left, format 2, all eight digits: cursor on column 18") << 2 << 4 << true << "12345678"
                                                                                    << "12345678" << 18;
    QTest::newRow("left to right, format 2, 4 digits, 123: cursor on column 14") << 2 << 4 << false << "123"
                                                                                 << "123     " << 14;
    QTest::newRow("left to right, a gap stays a gap") << 1 << 3 << false << "7 8"
                                                      << "7 8   " << 4;
    QTest::newRow("left to right, empty: cursor on the first column")
        << 2 << 8 << false << "" << QString(16, ' ') << 19;
    QTest::newRow("right to left, format 2, 8 digits, 5 digits typed") << 2 << 8 << true << "1 345"
                                                                       << "           1 345" << 29;
}

// Guards loadQuestion's rebuild: alignment on the end typing started from,
// spaces as empty cells, and the cursor where typing continues (or on the
// end cell when all 2N are taken). Storing the rebuilt cells again gives the
// same cevap.
void TestAnswerEntry::reload()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, cevap);
    QFETCH(QString, cells);
    QFETCH(int, cursor);
    const AnswerGridGeometry grid(format, digits);
    const stage::ReloadedAnswer reloaded = stage::reloadAnswer(grid, rightToLeft, cevap.toStdString());
    QCOMPARE(cellsText(reloaded.cells), cells);
    QCOMPARE(reloaded.cursorColumn, cursor);
    QVERIFY(grid.isAnswerCell(grid.answerRow(), reloaded.cursorColumn));
    QCOMPARE(QString::fromStdString(stage::answerFromCells(reloaded.cells).cevap), cevap);
}

void TestAnswerEntry::keypadMarkSequence_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("presses");  // the marks after each press
    QTest::newRow("3 digits from none") << 3 << "" << QStringList{"0", "0 1", "0 1 2", "1 2", "2", "", "0"};
    QTest::newRow("{1} set by a click: the next press sets 0") << 3 << "1" << QStringList{"0 1", "0 1 2", "1 2"};
    QTest::newRow("{2} set by a click: the lowest set mark goes") << 3 << "2" << QStringList{"", "0"};
    QTest::newRow("{0, 2}: mark 2 set, so 0 is cleared") << 3 << "0 2" << QStringList{"2", ""};
    QTest::newRow("4 digits from {1, 3}") << 4 << "1 3" << QStringList{"3", "", "0"};
}

// Guards the keypad * step: while the highest mark is clear the lowest clear
// mark is set, once it is set the lowest set mark is cleared.
void TestAnswerEntry::keypadMarkSequence()
{
    QFETCH(int, digits);
    QFETCH(QString, start);
    QFETCH(QStringList, presses);
    std::vector<bool> marks = flagsFrom(digits, start);
    for (const QString &expected : presses) {
        stage::toggleGuideMark(marks, -1);
        QCOMPARE(setIndexes(marks), expected);
    }
}

// Guards the length of the keypad cycle: 2N presses from no marks for every N.
void TestAnswerEntry::keypadMarksReturnToNone()
{
    for (int n = 3; n <= 10; ++n) {
        std::vector<bool> marks(std::size_t(n), false);
        for (int press = 1; press <= 2 * n; ++press) {
            stage::toggleGuideMark(marks, -1);
            QCOMPARE(setIndexes(marks).isEmpty(), press == 2 * n);
        }
    }
}

// Guards a click on a mark: it flips that mark alone, both ways.
void TestAnswerEntry::markClicks()
{
    std::vector<bool> marks = flagsFrom(4, "0 2");
    stage::toggleGuideMark(marks, 2);
    QCOMPARE(setIndexes(marks), QStringLiteral("0"));
    stage::toggleGuideMark(marks, 3);
    QCOMPARE(setIndexes(marks), QStringLiteral("0 3"));
    stage::toggleGuideMark(marks, 0);
    QCOMPARE(setIndexes(marks), QStringLiteral("3"));
}

void TestAnswerEntry::markHighlights_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QList<CellRange>>("cells");
    QTest::newRow("format 1, mark 0: the units column") << 1 << 3 << "0" << QList<CellRange>{{1, 6, 2, 6}};
    QTest::newRow("format 1, marks 0 and 2") << 1 << 3 << "0 2" << QList<CellRange>{{1, 6, 2, 6}, {1, 4, 2, 4}};
    QTest::newRow("format 1, 10 digits, mark 9: the leading digit")
        << 1 << 10 << "9" << QList<CellRange>{{1, 11, 2, 11}};
    QTest::newRow("format 2, marks 0 and 1: both operands' units side")
        << 2 << 4 << "0 1" << QList<CellRange>{{1, 4, 1, 4}, {1, 9, 1, 9}, {1, 3, 1, 3}, {1, 8, 1, 8}};
    QTest::newRow("no marks") << 2 << 4 << "" << QList<CellRange>{};
}

// Guards which operand cells a set mark highlights in each format.
void TestAnswerEntry::markHighlights()
{
    QFETCH(int, format);
    QFETCH(int, digits);
    QFETCH(QString, marks);
    QFETCH(QList<CellRange>, cells);
    const AnswerGridGeometry grid(format, digits);
    const std::vector<CellRange> highlighted = stage::guideHighlightCells(grid, flagsFrom(digits, marks));
    QCOMPARE(QList<CellRange>(highlighted.begin(), highlighted.end()), cells);
    // Inside the operand area, which a new question clears.
    const CellRange area = grid.operandArea();
    for (const CellRange &cell : highlighted)
        QVERIFY(cell.row1 >= area.row1 && cell.row2 <= area.row2 && cell.col1 >= area.col1 && cell.col2 <= area.col2);
}

void TestAnswerEntry::circlesFollowMarks_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("circles");
    QTest::newRow("4 digits, marks 0 1 2") << 4 << "0 1 2"
                                           << "1 2 3 5 6 7";
    QTest::newRow("4 digits, mark 0: the units digits") << 4 << "0"
                                                        << "3 7";
    QTest::newRow("4 digits, mark 3: the leading digits") << 4 << "3"
                                                          << "0 4";
    QTest::newRow("no marks, no circles") << 8 << ""
                                          << "";
}

// Guards which circles show for the set marks: under the marked digit of
// each operand.
void TestAnswerEntry::circlesFollowMarks()
{
    QFETCH(int, digits);
    QFETCH(QString, marks);
    QFETCH(QString, circles);
    const std::vector<bool> visible = stage::visibleDigitCircles(flagsFrom(digits, marks));
    QCOMPARE(int(visible.size()), 2 * digits);
    QCOMPARE(setIndexes(visible), circles);
}

void TestAnswerEntry::digitPairs_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("result");
    const QString marks012 = "1 2 3 5 6 7";  // 4 digits, marks 0 1 2
    QTest::newRow("click 1 fills 1 and 7") << 4 << marks012 << "" << 1 << true << "1 7";
    QTest::newRow("click 6 fills 6 and 2") << 4 << marks012 << "1 7" << 6 << true << "2 6";
    QTest::newRow("click 5 fills 5 and 3") << 4 << marks012 << "" << 5 << true << "3 5";
    QTest::newRow("click 7 fills 7 and 1") << 4 << marks012 << "3 5" << 7 << true << "1 7";
    QTest::newRow("keypad from 1 fills 2 and 6") << 4 << marks012 << "1 7" << -1 << true << "2 6";
    QTest::newRow("keypad from 2 fills 3 and 5") << 4 << marks012 << "2 6" << -1 << true << "3 5";
    QTest::newRow("keypad from 3 goes round to 1 and 7") << 4 << marks012 << "3 5" << -1 << true << "1 7";
    QTest::newRow("keypad with nothing filled starts at 1") << 4 << marks012 << "" << -1 << true << "1 7";
    QTest::newRow("keypad with no visible circle changes nothing") << 4 << ""
                                                                   << "" << -1 << false << "";
    QTest::newRow("units digits alone: 3 pairs with 7") << 4 << "3 7"
                                                        << "" << 3 << true << "3 7";
    QTest::newRow("keypad on a single pair stays on it") << 4 << "3 7"
                                                         << "3 7" << -1 << true << "3 7";
    QTest::newRow("no partner: only the clicked circle") << 4 << "1 2 7"
                                                         << "" << 2 << true << "2";
}

// Guards selectDigitPair: the k-th visible circle of operand 1 from the left
// pairs with the k-th of operand 2 from the right, the keypad steps through
// operand 1 and goes round, and a lone circle is filled alone.
void TestAnswerEntry::digitPairs()
{
    QFETCH(int, digits);
    QFETCH(QString, visible);
    QFETCH(QString, filled);
    QFETCH(int, index);
    QFETCH(bool, changes);
    QFETCH(QString, result);
    const std::optional<std::vector<bool>> next
        = stage::selectDigitPair(index, flagsFrom(2 * digits, visible), flagsFrom(2 * digits, filled));
    QCOMPARE(next.has_value(), changes);
    if (next)
        QCOMPARE(setIndexes(*next), result);
}

void TestAnswerEntry::unequalOperandAids_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("multiplicand");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QList<CellRange>>("cells");
    QTest::addColumn<QString>("circles");
    QTest::addColumn<QString>("pairOfFirst");  // the circles filled by a click on the first visible one
    // 8 x 4 stacked: 12 answer columns; mark 5 is column 7, over operand 1 alone.
    QTest::newRow("8 x 4 stacked, marks 0 and 5")
        << 1 << 8 << 4 << "0 5" << QList<CellRange>{{1, 12, 2, 12}, {1, 7, 2, 7}} << ""
        << "";
    // 8 x 4 on one line: operand 1 in 1..8, operand 2 in 10..13; circles 0..7 and 8..11.
    QTest::newRow("8 x 4 on one line, marks 0 1 and 6")
        << 2 << 8 << 4 << "0 1 6"
        << QList<CellRange>{{1, 8, 1, 8}, {1, 13, 1, 13}, {1, 7, 1, 7}, {1, 12, 1, 12}, {1, 2, 1, 2}} << "1 6 7 10 11"
        << "1 11";
    QTest::newRow("2 x 5 on one line, marks 3 and 4: operand 2 alone")
        << 2 << 2 << 5 << "3 4" << QList<CellRange>{{1, 5, 1, 5}, {1, 4, 1, 4}} << "2 3"
        << "2";
}

// Guards the working aids with operands of two sizes: a mark past the shorter
// operand highlights the longer one's digit only, the circles follow each
// operand's own digits, and a pair joins operand 1's circle with operand 2's.
void TestAnswerEntry::unequalOperandAids()
{
    QFETCH(int, format);
    QFETCH(int, multiplicand);
    QFETCH(int, multiplier);
    QFETCH(QString, marks);
    QFETCH(QList<CellRange>, cells);
    QFETCH(QString, circles);
    QFETCH(QString, pairOfFirst);
    const AnswerGridGeometry grid(format, multiplicand, multiplier, 1280);
    const std::vector<bool> flags = flagsFrom(grid.markCount(), marks);
    const std::vector<CellRange> highlighted = stage::guideHighlightCells(grid, flags);
    QCOMPARE(QList<CellRange>(highlighted.begin(), highlighted.end()), cells);
    if (format != 2)
        return;
    const std::vector<bool> visible = stage::visibleDigitCircles(flags, multiplicand, multiplier);
    QCOMPARE(int(visible.size()), multiplicand + multiplier);
    QCOMPARE(setIndexes(visible), circles);
    const int first = setIndexes(visible).split(' ').first().toInt();
    const std::optional<std::vector<bool>> filled
        = stage::selectDigitPair(first, visible, std::vector<bool>(visible.size(), false), multiplicand);
    QVERIFY(filled);
    QCOMPARE(setIndexes(*filled), pairOfFirst);
}

QTEST_APPLESS_MAIN(TestAnswerEntry)
#include "tst_answerentry.moc"
