// The stage window's answer entry and navigator: typing, keys, the question
// list, guide marks, digit circles and the focus.
#include "StageWindowTest.h"

class TestStageWindowEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keysInTheCountdownChangeNothing_data();
    void keysInTheCountdownChangeNothing();
    void typing_data();
    void typing();
    void reloadAlignment_data();
    void reloadAlignment();
    void switchingKeys_data();
    void switchingKeys();
    void enterWithEveryAnswerAsksToFinish();
    void listClicks_data();
    void listClicks();
    void listPointer();
    void guideMarks_data();
    void guideMarks();
    void digitCircles_data();
    void digitCircles();
    void focusStaysOnTheAnswerGrid();
};

void TestStageWindowEntry::initTestCase()
{
    initStageWindowTest();
}

void TestStageWindowEntry::cleanup()
{
    checkNoWindowLeftOpen();
}

void TestStageWindowEntry::keysInTheCountdownChangeNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("keys");
    QTest::newRow("digits") << 1 << "12 34";
    QTest::newRow("keypad + and -") << 1 << "kp+ kp+ kp-";
    QTest::newRow("Enter") << 1 << "enter";
    QTest::newRow("a digit, a mark, the next question") << 1 << "5 kp* kp+";
    QTest::newRow("a mark") << 1 << "kp*";
    QTest::newRow("on one line: marks and digit pairs") << 2 << "kp* kp/ 9";
}

// Guards the hidden stage during the concentration countdown: keys typed
// there left an answer in question 1 or opened the stage on another
// question, unseen. Question 1 stays current and empty, and typing works
// once the stage clock runs.
void TestStageWindowEntry::keysInTheCountdownChangeNothing()
{
    QFETCH(int, format);
    QFETCH(QString, keys);
    Stage s(4, format, true);
    QVERIFY(s.show());
    const int startColumn = s.grid()->currentCol();
    play(s, keys);
    QVERIFY(s.window->picConcentration->isVisible());
    QCOMPARE(s.window->session().currentQuestion(), 1);
    QCOMPARE(currentBlocks(s), 1);
    QCOMPARE(s.cevap(1), std::string());
    QCOMPARE(s.answerCells(), QString(8, ' '));
    QCOMPARE(s.listAnswer(1), QString());
    QCOMPARE(s.grid()->currentCol(), startColumn);
    QCOMPARE(s.window->guideMarks(), std::vector<bool>(4, false));
    QCOMPARE(s.window->filledCircles(), std::vector<bool>(s.window->visibleCircles().size(), false));

    s.clock.advance(3000);
    s.window->concentrationTick();
    QVERIFY(!s.window->picConcentration->isVisible());
    QCOMPARE(s.window->session().currentQuestion(), 1);
    QCOMPARE(s.answerCells(), QString(8, ' '));
    play(s, "7");
    QCOMPARE(s.cevap(1), std::string("7"));
}

void TestStageWindowEntry::typing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<int>("cursor");
    QTest::newRow("right to left from the units") << 1 << 3 << true << "1 2 3"
                                                  << "   321"
                                                  << "321" << 3;
    QTest::newRow("keypad digits type digits") << 1 << 3 << true << "kp4 kp2"
                                               << "    24"
                                               << "24" << 4;
    QTest::newRow("left to right, one line, a seventh digit refused") << 2 << 3 << false << "1 2 3 4 5 6 7"
                                                                      << "123456"
                                                                      << "123456" << 14;
    QTest::newRow("the last cell keeps the cursor") << 1 << 3 << true << "1 2 3 4 5 6 9"
                                                    << "654321"
                                                    << "654321" << 1;
    QTest::newRow("Backspace clears the cursor cell") << 1 << 3 << true << "1 2 3 4 5 6 bs"
                                                      << " 54321"
                                                      << "54321" << 1;
    QTest::newRow("a gap left to right") << 1 << 3 << false << "7 click:3 8"
                                         << "7 8   "
                                         << "7 8" << 4;
    QTest::newRow("a gap right to left") << 2 << 4 << true << "1 click:15 2"
                                         << "    2  1"
                                         << "2  1" << 14;
    QTest::newRow("letters, point and the main keyboard's + - * / refused") << 1 << 3 << true << "4 a . + - * / Z 5"
                                                                            << "    54"
                                                                            << "54" << 4;
    QTest::newRow("a click on an operand cell keeps the cursor") << 1 << 3 << true << "click:0 1"
                                                                 << "     1"
                                                                 << "1" << 5;
    QTest::newRow("Left arrow on a digit") << 1 << 3 << false << "1 2 click:2 left"
                                           << "12    "
                                           << "12" << 1;
    QTest::newRow("Left arrow on an empty cell does nothing") << 1 << 3 << false << "1 left"
                                                              << "1     "
                                                              << "1" << 2;
    QTest::newRow("Right arrow on the last cell does nothing") << 1 << 3 << true << "click:6 5 click:6 right"
                                                               << "     5"
                                                               << "5" << 6;
}

// Guards typing through real key events on the answer grid: the entry
// direction, the last cell, Backspace, refused characters, arrows and
// clicks, with cevap and the list's answer cells written at once.
void TestStageWindowEntry::typing()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, keys);
    QFETCH(QString, cells);
    QFETCH(QString, cevap);
    QFETCH(int, cursor);
    Stage s(n, format, rightToLeft);
    QVERIFY(s.start());
    play(s, keys);

    QCOMPARE(s.answerCells(), cells);
    QCOMPARE(QString::fromStdString(s.cevap(1)), cevap);
    QCOMPARE(s.listAnswer(1), cells);
    const platform::CellRange r = s.window->listGeometry().answerCells(1);
    QCOMPARE(s.window->gTumSorular->text(r.row1, r.col1), cells);
    QVERIFY(s.window->gTumSorular->mergeRow(r.row1));
    QCOMPARE(s.grid()->currentCol(), cursor);
    QCOMPARE(s.window->session().currentQuestion(), 1);
    // The cursor cell alone is highlighted.
    const stage::AnswerGridGeometry &a = s.answer();
    for (int c = a.firstAnswerColumn(); c <= a.lastAnswerColumn(); ++c)
        QCOMPARE(s.grid()->cellBackground(a.answerRow(), c),
                 std::optional<QColor>(colour(c == cursor ? 0xD7E5F8 : 0xC5D6ED)));
}

void TestStageWindowEntry::reloadAlignment_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("cursor");
    QTest::newRow("right to left, the empty units cell is lost") << 1 << 3 << true << "click:5 5 6"
                                                                 << "    65" << 4;
    QTest::newRow("left to right, one line, 123") << 2 << 4 << false << "1 2 3"
                                                  << "123     " << 14;
    QTest::newRow("left to right, all digits: cursor on the first cell") << 1 << 3 << false << "1 2 3 4 5 6"
                                                                         << "123456" << 1;
    QTest::newRow("left to right, one line, all digits") << 2 << 3 << false << "9 8 7 6 5 4"
                                                         << "987654" << 9;
    QTest::newRow("a gap stays a gap") << 1 << 3 << false << "4 click:3 7"
                                       << "4 7   " << 4;
}

// Guards loadQuestion's rebuilding from cevap after switching away and back:
// the answer aligned on the end where typing started and the cursor where
// typing continues.
void TestStageWindowEntry::reloadAlignment()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, keys);
    QFETCH(QString, cells);
    QFETCH(int, cursor);
    Stage s(n, format, rightToLeft);
    QVERIFY(s.start());
    play(s, keys);
    play(s, "kp+");
    QCOMPARE(s.window->session().currentQuestion(), 2);
    QCOMPARE(s.answerCells().trimmed(), QString());
    play(s, "kp-");
    QCOMPARE(s.window->session().currentQuestion(), 1);
    QCOMPARE(s.answerCells(), cells);
    QCOMPARE(s.grid()->currentCol(), cursor);
    QVERIFY(s.grid()->isEditing());
    QCOMPARE(s.grid()->editCol(), cursor);
}

void TestStageWindowEntry::switchingKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("question");
    QTest::newRow("keypad + to the next") << "kp+" << 2;
    QTest::newRow("keypad - stops at 1") << "kp-" << 1;
    QTest::newRow("keypad + stops at 10") << "kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+" << 10;
    QTest::newRow("keypad - back") << "kp+ kp+ kp+ kp-" << 3;
    QTest::newRow("Enter to the next") << "enter" << 2;
    QTest::newRow("Enter goes round from 10 to 1") << "kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+ kp+ enter" << 1;
    QTest::newRow("the main keyboard's + does not switch") << "+ + -" << 1;
}

// Guards the switching keys: keypad + and - stop at the ends, Enter goes
// round, the main keyboard's signs do nothing, and exactly one block is
// current afterwards with its question in the answer grid.
void TestStageWindowEntry::switchingKeys()
{
    QFETCH(QString, keys);
    QFETCH(int, question);
    Stage s(3, 1, true);
    QVERIFY(s.start());
    modMsgBox::messageBoxRequest.text.clear();
    play(s, keys);
    QCOMPARE(s.window->session().currentQuestion(), question);
    QCOMPARE(currentBlocks(s), 1);
    const platform::CellRange area = s.window->listGeometry().blockArea(question);
    QCOMPARE(s.window->gTumSorular->cellBackground(area.row1, area.col1), std::optional<QColor>(colour(0xE5F980)));
    QCOMPARE(s.window->gTumSorular->cellTextColour(area.row1, area.col1), std::optional<QColor>(colour(0x010101)));
    QString operand2;
    for (int c = 4; c <= 6; ++c)
        operand2 += s.grid()->text(2, c);
    QCOMPARE(operand2.toStdString(),
             s.window->session()
                 .stageQuestionsElement()
                 .selectChild(stage::questionElementName(question))
                 .attribute("sayi_2"));
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());  // nothing asked
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QVERIFY(s.grid()->isEditing());
}

// Guards Enter with all ten answers given: the finish confirmation is asked
// for and, answered No, the question stays; with one answer missing Enter
// switches.
void TestStageWindowEntry::enterWithEveryAnswerAsksToFinish()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    modMsgBox::messageBoxRequest.text.clear();
    for (int q = 1; q <= 9; ++q)
        play(s, "1 kp+");
    play(s, "enter");
    QCOMPARE(s.window->session().currentQuestion(), 1);  // 10 had no answer: round to 1
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());
    play(s, "kp- 7 enter");  // 1 -> stays at 1, answer it again; then 10
    QCOMPARE(s.window->session().currentQuestion(), 2);
    for (int i = 0; i < 8; ++i)
        play(s, "kp+");
    QCOMPARE(s.window->session().currentQuestion(), 10);
    QString asked;
    whenBoxOpens([&](QMessageBox *box) {
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    play(s, "2 enter");
    QCOMPARE(asked, QString("Do you want to finish this stage?"));
    QCOMPARE(s.window->session().currentQuestion(), 10);
    QVERIFY(s.window->isVisible());
}

void TestStageWindowEntry::listClicks_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("question");
    QTest::newRow("a block's operand") << 3 << 9 << 3 << 6;
    QTest::newRow("a block's answer cell") << 3 << 5 << 22 << 5;
    QTest::newRow("a gap column") << 3 << 2 << 5 << 1;
    QTest::newRow("the spacer row between bands") << 3 << 7 << 3 << 1;
    QTest::newRow("the right margin") << 3 << 3 << 25 << 1;
    QTest::newRow("the last band's empty place") << 9 << 17 << 13 << 1;
    QTest::newRow("question 10 in the third band") << 9 << 17 << 8 << 10;
}

// Guards switching with the mouse: a click on a block makes its question
// current, a click on a gap, a spacer or a margin changes nothing.
void TestStageWindowEntry::listClicks()
{
    QFETCH(int, n);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, question);
    Stage s(n, 1, true);
    QVERIFY(s.start());
    play(s, "5");
    QTest::mouseClick(s.window->gTumSorular, Qt::LeftButton, {}, cellCentre(s.window->gTumSorular, row, col));
    QCOMPARE(s.window->session().currentQuestion(), question);
    QCOMPARE(currentBlocks(s), 1);
    // Staying on question 1 keeps its answer and cursor as they were.
    QCOMPARE(s.answerCells(), question == 1 ? QString(2 * n - 1, ' ') + "5" : QString(2 * n, ' '));
    QCOMPARE(QApplication::focusWidget(), s.grid());
}

// Guards the list's pointer: the hand over any block cell, the arrow elsewhere.
// On a real X server the pointer's moves arrive later, hence QTRY.
void TestStageWindowEntry::listPointer()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    GridControl *list = s.window->gTumSorular;
    QTest::mouseMove(list, cellCentre(list, 2, 3));
    QTRY_COMPARE(list->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(list, cellCentre(list, 2, 5));
    QTRY_COMPARE(list->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(list, cellCentre(list, 12, 23));
    QTRY_COMPARE(list->cursor().shape(), Qt::BitmapCursor);
}

void TestStageWindowEntry::guideMarks_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("clicks");  // mark indexes clicked, or "*" for the keypad key
    QTest::addColumn<QString>("marks");  // the set marks, "-" for set, "." for clear
    QTest::newRow("keypad * once") << 1 << "*"
                                   << "-..";
    QTest::newRow("keypad * three times") << 1 << "* * *"
                                          << "---";
    QTest::newRow("keypad * four times shrinks from the units") << 1 << "* * * *"
                                                                << ".--";
    QTest::newRow("keypad * 2N times: none again") << 1 << "* * * * * *"
                                                   << "...";
    QTest::newRow("a click then keypad * sets mark 0") << 1 << "1 *"
                                                       << "--.";
    QTest::newRow("two clicks on one mark") << 1 << "2 2"
                                            << "...";
    QTest::newRow("one line: clicks") << 2 << "0 2"
                                      << "-.-";
}

// Guards the guide marks through clicks and the keypad: the tick picture in
// the set boxes and the operand digits under them highlighted, nothing else.
void TestStageWindowEntry::guideMarks()
{
    QFETCH(int, format);
    QFETCH(QString, clicks);
    QFETCH(QString, marks);
    Stage s(3, format, true);
    QVERIFY(s.start());
    for (const QString &c : clicks.split(' ')) {
        if (c == "*")
            play(s, "kp*");
        else
            QTest::mouseClick(s.window->pIsaret[std::size_t(c.toInt())], Qt::LeftButton);
    }
    QString shown;
    for (platform::PictureBox *mark : s.window->pIsaret)
        shown += mark->pixmap().isNull() ? '.' : '-';
    QCOMPARE(shown, marks);
    const stage::AnswerGridGeometry &a = s.answer();
    const platform::CellRange area = a.operandArea();
    for (int r = area.row1; r <= area.row2; ++r) {
        for (int c = area.col1; c <= area.col2; ++c) {
            bool lit = false;
            for (int i = 0; i < 3; ++i) {
                if (marks[i] != '-')
                    continue;
                // The i-th digit from the units of each operand.
                lit = lit || c == a.operandDigitCell(1, 3 - i).col || c == a.operandDigitCell(2, 3 - i).col;
            }
            QCOMPARE(s.grid()->cellBackground(r, c), lit ? std::optional<QColor>(colour(0xD7E5F8)) : std::nullopt);
        }
    }
    QCOMPARE(QApplication::focusWidget(), s.grid());
    // A new question clears them.
    play(s, "kp+ kp-");
    for (platform::PictureBox *mark : s.window->pIsaret)
        QVERIFY(mark->pixmap().isNull());
}

void TestStageWindowEntry::digitCircles_data()
{
    QTest::addColumn<QString>("steps");  // circle indexes clicked, or "/" for the keypad key
    QTest::addColumn<QString>("filled");
    QTest::newRow("click circle 1") << "1"
                                    << ".-.....-";
    QTest::newRow("click circle 6") << "6"
                                    << "..-...-.";
    QTest::newRow("keypad / from circle 1") << "1 /"
                                            << "..-...-.";
    QTest::newRow("keypad / twice from circle 1") << "1 / /"
                                                  << "...-.-..";
    QTest::newRow("keypad / round to the first") << "1 / / /"
                                                 << ".-.....-";
    QTest::newRow("keypad / with none filled") << "/"
                                               << ".-.....-";
}

// Guards the digit circles of a 4-digit one-line question with marks 0, 1
// and 2 set: the visible circles, pairs filled by clicks and by keypad /.
void TestStageWindowEntry::digitCircles()
{
    QFETCH(QString, steps);
    QFETCH(QString, filled);
    Stage s(4, 2, true);
    QVERIFY(s.start());
    play(s, "kp* kp* kp*");
    QString visible;
    for (platform::PictureBox *circle : s.window->pOpt)
        visible += circle->isVisible() ? '-' : '.';
    QCOMPARE(visible, QString(".---.---"));
    for (const QString &step : steps.split(' ')) {
        if (step == "/")
            play(s, "kp/");
        else
            QTest::mouseClick(s.window->pOpt[std::size_t(step.toInt())], Qt::LeftButton);
    }
    const QImage full = QPixmap(pictures::optKlavuzDolu.resourcePath).toImage();
    QString shown;
    for (platform::PictureBox *circle : s.window->pOpt)
        shown += circle->pixmap().toImage() == full ? '-' : '.';
    QCOMPARE(shown, filled);
    // A circle sits under its digit, centred in the column.
    const GridControl *g = s.grid();
    const double columnMiddle = g->x() + g->frameWidth() + (g->colPos(2) + g->colWidth(2) / 2.0) / 15.0;
    QVERIFY(std::abs(s.window->pOpt[1]->x() + 10 - columnMiddle) <= 1.0);
}

// Guards the focus rule: the answer grid is the only child that can take the
// keyboard, and clicks on the list, the clock and the boxes leave it there.
void TestStageWindowEntry::focusStaysOnTheAnswerGrid()
{
    Stage s(3, 2, true);
    QVERIFY(s.start());
    for (QWidget *child : s.window->findChildren<QWidget *>()) {
        if (child != s.grid())
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
    }
    QTest::mouseClick(s.window->gTumSorular, Qt::LeftButton, {}, cellCentre(s.window->gTumSorular, 2, 8));
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QTest::mouseClick(s.window->pIsaret[0], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QTest::mouseClick(s.window->pSoruAlt, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(QApplication::focusWidget(), s.grid());
    s.window->setFocus();
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QVERIFY(s.grid()->isEditing());
}

QTEST_MAIN(TestStageWindowEntry)
#include "tst_stagewindow_entry.moc"
