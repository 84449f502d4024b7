#include "stage/frmMentalMultiplication_Main.h"

#include "app/frmMain.h"
#include "support/FakeMonotonicClock.h"
#include "support/FixedDraws.h"
#include "support/MessageBoxes.h"
#include "support/UserInput.h"

#include "platform/GridControl.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/QtValues.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "skin/modMsgBox.h"
#include "stage/QuestionTimesText.h"
#include "stage/StageLayout.h"
#include <QMessageBox>
#include <QPushButton>

#include <QtTest>

#include <cmath>
#include <filesystem>
#include <fstream>

using platform::GridControl;

namespace {

using platform::colour;

QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// One stage window over an owner window, on a fake clock.
struct Stage
{
    Stage(int digitCount, int format, bool rightToLeft, int settingsWidth = 1280, bool timer = true)
    {
        owner.setGeometry(0, 0, settingsWidth, 800);
        stage::Choices choices{rightToLeft ? stage::EntryDirection::RightToLeft : stage::EntryDirection::LeftToRight,
                               digitCount, format, timer, 3};
        stage::buildStageRecordTemplate(record);
        window = new frmMentalMultiplication_Main(&owner, choices, record, clock, fixedDraws(), settingsWidth);
        window->load();
    }
    ~Stage() { delete window; }

    // Shown over the owner and active: the first activation has run.
    bool show()
    {
        skin::placeUnderHeader(*window, owner.geometry());
        window->show();
        window->activateWindow();
        // Not qWaitForWindowActive: a tool window counts as active while its
        // owner is, before it has been activated itself.
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == window; });
    }
    // Shown, and the countdown over: the stage clock runs.
    bool start()
    {
        if (!show())
            return false;
        clock.advance(window->session().concentrationSeconds() * 1000);
        window->concentrationTick();
        return !window->picConcentration->isVisible();
    }

    GridControl *grid() const { return window->gSoru; }
    const stage::AnswerGridGeometry &answer() const { return window->answerGeometry(); }
    std::string cevap(int q) const
    {
        return window->session().stageQuestionsElement().selectChild(stage::questionElementName(q)).attribute("cevap");
    }
    // The answer cells left to right, a space for an empty one.
    QString answerCells() const
    {
        QString cells;
        for (int c = answer().firstAnswerColumn(); c <= answer().lastAnswerColumn(); ++c) {
            const QString t = grid()->text(answer().answerRow(), c);
            cells += t.isEmpty() ? QString(" ") : t;
        }
        return cells;
    }
    QString listAnswer(int q) const
    {
        const platform::CellRange r = window->listGeometry().answerCells(q);
        return window->gTumSorular->text(r.row1, r.col2);
    }

    QWidget owner;
    platform::XmlDocument record;
    FakeMonotonicClock clock{5000};
    // Null once the window has unloaded itself.
    QPointer<frmMentalMultiplication_Main> window;
};

// The middle of a grid cell in the grid's pixels.
QPoint cellCentre(const GridControl *grid, int row, int col)
{
    auto edge = [](int twips) { return int(platform::numbers::roundHalfEven(twips / 15.0)); };
    const int x = (edge(grid->colPos(col)) + edge(grid->colPos(col) + grid->colWidth(col))) / 2;
    const int y = (edge(grid->rowPos(row)) + edge(grid->rowPos(row) + grid->rowHeight(row))) / 2;
    return QPoint(x, y) + QPoint(grid->frameWidth(), grid->frameWidth());
}

// Plays a recorded sequence on the answer grid: digits and letters as typed,
// "kp+" "kp-" "kp*" "kp/" "kp5" keypad keys, "bs", "left", "right", "enter",
// and "click:C" for a click on answer column C.
void play(Stage &s, const QString &sequence)
{
    GridControl *grid = s.grid();
    for (const QString &token : sequence.split(' ', Qt::SkipEmptyParts)) {
        if (token.startsWith("click:")) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(grid, s.answer().answerRow(), token.mid(6).toInt()));
        } else if (token.startsWith("kp")) {
            const QChar k = token.at(2);
            const Qt::Key key = k == '+' ? Qt::Key_Plus
                : k == '-'               ? Qt::Key_Minus
                : k == '*'               ? Qt::Key_Asterisk
                : k == '/'               ? Qt::Key_Slash
                                         : Qt::Key(Qt::Key_0 + k.digitValue());
            QTest::keyClick(grid, key, Qt::KeypadModifier);
        } else if (token == "bs") {
            QTest::keyClick(grid, Qt::Key_Backspace);
        } else if (token == "left") {
            QTest::keyClick(grid, Qt::Key_Left);
        } else if (token == "right") {
            QTest::keyClick(grid, Qt::Key_Right);
        } else if (token == "enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            for (QChar c : token)
                QTest::keyClick(grid, c.toLatin1());
        }
    }
}

int currentBlocks(const Stage &s)
{
    int n = 0;
    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::CellRange area = s.window->listGeometry().blockArea(q);
        n += s.window->gTumSorular->cellBackground(area.row1, area.col1) == colour(stage::colours::currentBlockBack);
    }
    return n;
}

}  // namespace

class TestStageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void questionListOnTheGrid_data();
    void questionListOnTheGrid();
    void answerGridOnTheGrid_data();
    void answerGridOnTheGrid();
    void firstActivationSelectsQuestionOne();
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
    void countdown();
    void stageClockAndLimit_data();
    void stageClockAndLimit();
    void clockClickSwitchesDisplay();
    void questionTimes_data();
    void questionTimes();
    void focusStaysOnTheAnswerGrid();
    void composition_data();
    void composition();
    void minimisedWithItsOwner();
    void startOpensTheStage();
    void drawnButtons();
    void idleClickAsksNothing();
    void leaving_data();
    void leaving();
    void backThenNewStart();
    void closingTheSettingsWindowAsksNothing();
};

void TestStageWindow::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestStageWindow::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestStageWindow::questionListOnTheGrid_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("listWidth");
    QTest::newRow("N=3, two bands of 5") << 3 << 15 << 26 << 512;
    QTest::newRow("N=8, two bands of 5") << 8 << 15 << 26 << 965;
    QTest::newRow("N=9, bands of 4, 4, 2") << 9 << 22 << 21 << 845;
    QTest::newRow("N=10, bands of 4, 4, 2") << 10 << 22 << 21 << 917;
}

// Guards the list the set-up builds on the real grid: its shape, the
// operands from the stage record, the sign, the block colours and frame
// lines, the question numbers as user data over each block and nowhere else,
// and questionListWidth from the grid's own column widths.
void TestStageWindow::questionListOnTheGrid()
{
    QFETCH(int, n);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, listWidth);
    Stage s(n, 1, true);
    const GridControl *g = s.window->gTumSorular;
    const stage::QuestionListGeometry &list = s.window->listGeometry();

    QCOMPARE(g->rowCount(), rows);
    QCOMPARE(g->colCount(), cols);
    int twips = 0;
    for (int c = 0; c < cols; ++c)
        twips += g->colWidth(c);
    QCOMPARE(int(platform::numbers::roundHalfEven(twips / 15.0)), listWidth);
    QCOMPARE(s.window->listGeometry().width(), listWidth);
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += g->rowHeight(r);
    QCOMPARE(height / 15, n <= 8 ? 191 : 291);
    QCOMPARE(s.window->session().questionsPerBand(), n <= 8 ? 5 : 4);

    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::XmlElement soru
            = s.window->session().stageQuestionsElement().selectChild(stage::questionElementName(q));
        const int band = (q - 1) / s.window->session().questionsPerBand();
        const int k = (q - 1) % s.window->session().questionsPerBand();
        const int r0 = 7 * band + 1;
        const int x0 = 5 * k;
        QCOMPARE(g->text(r0 + 1, x0 + 3).toStdString(), soru.attribute("sayi_1"));
        QCOMPARE(g->text(r0 + 2, x0 + 3).toStdString(), soru.attribute("sayi_2"));
        QCOMPARE(int(soru.attribute("sayi_1").size()), n);
        QCOMPARE(g->text(r0 + 2, x0 + 2), QString("x"));
        QCOMPARE(g->cellAlignment(r0 + 2, x0 + 2), std::optional<int>(5));
        QCOMPARE(g->cellBackground(r0, x0 + 1), std::optional<QColor>(colour(0xD7E5F8)));
        QCOMPARE(g->cellBackground(r0 + 4, x0 + 2), std::optional<QColor>(colour(0x83ABE3)));
        QCOMPARE(g->cellBackground(r0 + 4, x0 + 3), std::optional<QColor>(colour(0x83ABE3)));
        // Dark frame inside, light line outside it, and the rule.
        QCOMPARE(g->cellBorder(r0 + 2, x0 + 1, GridControl::Left), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(r0 + 2, x0, GridControl::Right), (GridControl::BorderLine{1, colour(0xE0E0E0)}));
        QCOMPARE(g->cellBorder(r0 + 5, x0 + 3, GridControl::Bottom), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(r0 + 3, x0 + 3, GridControl::Top), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(s.cevap(q), std::string());
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            QCOMPARE(g->cellData(r, c), list.questionAt(r, c));
    }
    QCOMPARE(s.window->session().stageQuestionsElement().attribute("etapSuresi"),
             std::to_string(s.window->session().stageTimeLimit()));
    QCOMPARE(s.window->session().stageTimeLimit(), stage::stageTimeLimitFor(n));
    QCOMPARE(currentBlocks(s), 0);  // no question is current before the first activation
}

void TestStageWindow::answerGridOnTheGrid_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    for (int width : {1024, 1280}) {
        const QByteArray w = QByteArray::number(width);
        QTest::newRow("stacked, N=3, " + w) << 1 << 3 << width << 218 << 128;
        QTest::newRow("stacked, N=8, " + w) << 1 << 8 << width << 558 << 128;
        QTest::newRow("stacked, N=9, " + w) << 1 << 9 << width << 626 << 128;
        QTest::newRow("stacked, N=10, " + w) << 1 << 10 << width << 694 << 128;
    }
    QTest::newRow("one line, N=3, 1280") << 2 << 3 << 1280 << 490 << 48;
    QTest::newRow("one line, N=3, 1024: only column 9 narrow") << 2 << 3 << 1024 << 478 << 48;
    QTest::newRow("one line, N=8, 1280") << 2 << 8 << 1280 << 1170 << 48;
    QTest::newRow("one line, N=8, 1024") << 2 << 8 << 1024 << 954 << 48;
    QTest::newRow("one line, N=9 from an edited file, 1280") << 2 << 9 << 1280 << 1306 << 48;
    QTest::newRow("one line, N=9 from an edited file, 1024") << 2 << 9 << 1024 << 1042 << 48;
    QTest::newRow("one line, N=10 from an edited file, 1280") << 2 << 10 << 1280 << 1442 << 48;
    QTest::newRow("one line, N=10 from an edited file, 1024") << 2 << 10 << 1024 << 1130 << 48;
}

// Guards the answer grid on the real grid in both formats and both window
// widths: its shape and sizes (the narrow columns of format 2 below 1280
// pixels), "x" and "=", the rule, the answer cells' colour, and the mark and
// option boxes made for it.
void TestStageWindow::answerGridOnTheGrid()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(int, settingsWidth);
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    Stage s(n, format, true, settingsWidth);
    const GridControl *g = s.grid();

    QCOMPARE(g->rowCount(), format == 1 ? 7 : 3);
    QCOMPARE(g->colCount(), format == 1 ? 2 * n + 2 : 4 * n + 4);
    int twips = 0;
    for (int c = 0; c < g->colCount(); ++c)
        twips += g->colWidth(c);
    QCOMPARE(int(platform::numbers::roundHalfEven(twips / 15.0 + 2)), gridWidth);
    QCOMPARE(s.window->answerGeometry().width(), gridWidth);
    QCOMPARE(s.window->answerGeometry().height(), gridHeight);
    QCOMPARE(g->fontSize(), 22.0);
    QCOMPARE(g->colWidth(0), 90);
    QCOMPARE(g->colWidth(g->colCount() - 1), 90);

    const QColor answerBack = colour(0xC5D6ED);
    if (format == 1) {
        QCOMPARE(g->text(2, 1), QString("x"));
        for (int c = 1; c <= 2 * n; ++c) {
            QCOMPARE(g->cellBorder(4, c, GridControl::Top).width, 1);
            QCOMPARE(g->cellBackground(5, c), std::optional<QColor>(answerBack));
        }
        QVERIFY(s.window->pOpt.empty());
    } else {
        QCOMPARE(g->text(1, n + 1), QString("x"));
        QCOMPARE(g->cellTextColour(1, n + 1), std::optional<QColor>(colour(0xFF0000)));
        QCOMPARE(g->text(1, 2 * n + 2), QString("="));
        for (int c = 2 * n + 3; c <= 4 * n + 2; ++c)
            QCOMPARE(g->cellBackground(1, c), std::optional<QColor>(answerBack));
        QCOMPARE(int(s.window->pOpt.size()), 2 * n);
        for (platform::PictureBox *circle : s.window->pOpt)
            QVERIFY(circle->isHidden());
        const bool narrow = settingsWidth < 1280;
        QCOMPARE(g->colWidth(9), narrow ? 330 : 510);
    }
    QCOMPARE(int(s.window->pIsaret.size()), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(s.window->pIsaret[std::size_t(i)]->objectName(), QString("pIsaret(%1)").arg(i));
}

// Guards the first activation: question 1 current in the list and in the
// answer grid with the cursor where typing starts, the countdown started,
// the answer grid holding the keyboard with its editor open.
void TestStageWindow::firstActivationSelectsQuestionOne()
{
    Stage s(4, 1, true);
    QVERIFY(s.window->session().firstActivation());
    QVERIFY(s.show());
    QVERIFY(!s.window->session().firstActivation());
    QCOMPARE(s.window->session().currentQuestion(), 1);
    QCOMPARE(currentBlocks(s), 1);
    const platform::XmlElement soru = s.window->session().stageQuestionsElement().selectChild("Soru_1");
    QString operand1;
    for (int c = 5; c <= 8; ++c)
        operand1 += s.grid()->text(1, c);
    QCOMPARE(operand1.toStdString(), soru.attribute("sayi_1"));
    QCOMPARE(s.grid()->currentCol(), 8);
    QVERIFY(s.window->trmConcentration.isActive());
    QCOMPARE(s.window->trmConcentration.timerType(), Qt::PreciseTimer);
    QCOMPARE(s.window->trmConcentration.interval(), stage::nextLookMilliseconds(0.0, 3));
    QVERIFY(s.window->picConcentration->isVisible());
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QVERIFY(s.grid()->isEditing());
    // A second activation changes nothing.
    s.window->activateWindow();
    QCOMPARE(currentBlocks(s), 1);
}

void TestStageWindow::keysInTheCountdownChangeNothing_data()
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
void TestStageWindow::keysInTheCountdownChangeNothing()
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

void TestStageWindow::typing_data()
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
void TestStageWindow::typing()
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

void TestStageWindow::reloadAlignment_data()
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
void TestStageWindow::reloadAlignment()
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

void TestStageWindow::switchingKeys_data()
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
void TestStageWindow::switchingKeys()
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
void TestStageWindow::enterWithEveryAnswerAsksToFinish()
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

void TestStageWindow::listClicks_data()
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
void TestStageWindow::listClicks()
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
void TestStageWindow::listPointer()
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

void TestStageWindow::guideMarks_data()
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
void TestStageWindow::guideMarks()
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

void TestStageWindow::digitCircles_data()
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
void TestStageWindow::digitCircles()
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

// Guards the countdown on the fake clock: its first number, a repaint only
// when the number changes, "00" in the last half second, then the panel gone,
// the stage clock running from that moment and the editor open.
void TestStageWindow::countdown()
{
    Stage s(4, 1, true);
    QVERIFY(s.show());
    platform::Surface *panel = s.window->picConcentration;
    QCOMPARE(s.window->session().clocks().phase(), stage::StageClocks::Phase::Countdown);
    qint64 key = panel->persistentImage().cacheKey();
    s.clock.advance(400);
    s.window->concentrationTick();
    QCOMPARE(panel->persistentImage().cacheKey(), key);  // still "03"
    s.clock.advance(110);
    s.window->concentrationTick();
    QVERIFY(panel->persistentImage().cacheKey() != key);  // "02" at 0.51 s
    key = panel->persistentImage().cacheKey();
    s.clock.advance(2000);
    s.window->concentrationTick();  // 2.51 s: "00"
    QCOMPARE(s.window->trmConcentration.interval(), stage::nextLookMilliseconds(2.51, 3));
    QVERIFY(panel->isVisible());
    QVERIFY(s.window->trmConcentration.isActive());
    s.clock.advance(490);
    s.window->concentrationTick();  // 3.00 s: over
    QVERIFY(!panel->isVisible());
    QVERIFY(!s.window->trmConcentration.isActive());
    QVERIFY(s.window->trmSure.isActive());
    QCOMPARE(s.window->trmSure.timerType(), Qt::PreciseTimer);
    QCOMPARE(s.window->session().clocks().clockStart(), s.clock.seconds());
    QVERIFY(s.grid()->isEditing());
    // Later layouts leave the panel hidden.
    s.window->resize(s.window->width() - 2, s.window->height());
    QVERIFY(!panel->isVisible());
    s.window->hide();
}

void TestStageWindow::stageClockAndLimit_data()
{
    QTest::addColumn<bool>("timer");
    QTest::newRow("clock shown") << true;
    QTest::newRow("clock hidden") << false;
}

// Guards the stage clock on the fake clock: the box redrawn only when the
// shown second changes, in the clock text style, and at the limit with no
// box open the stage finished at once, once, with used_time the limit; with
// the timer off the box stays empty and the limit still ends the stage.
void TestStageWindow::stageClockAndLimit()
{
    QFETCH(bool, timer);
    Stage s(4, 1, true, 1280, timer);  // limit 225 s
    QVERIFY(s.start());
    QSignalSpy finished(s.window, &frmMentalMultiplication_Main::stageFinished);
    platform::Surface *box = s.window->picTime;
    auto inkPixels = [box] {
        const QImage image = box->persistentImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += pixel(image, x, y) == qRgb(0x0B, 0x03, 0x67);
        return n;
    };
    QCOMPARE(inkPixels() > 0, timer);  // the limit, shown during the countdown

    // With the clock shown, a redraw gives the box a new image; with it
    // hidden, the box never gets any ink.
    auto checkRedrawn = [&](qint64 before, bool redrawn) {
        if (timer)
            QCOMPARE(box->persistentImage().cacheKey() != before, redrawn);
        else
            QCOMPARE(inkPixels(), 0);
    };
    qint64 key = box->persistentImage().cacheKey();
    s.clock.advance(400);
    s.window->stageClockTick();
    checkRedrawn(key, true);  // first tick: 03:45 drawn
    key = box->persistentImage().cacheKey();
    s.clock.advance(90);
    s.window->stageClockTick();
    checkRedrawn(key, false);  // 0.49 s: the same second
    key = box->persistentImage().cacheKey();
    s.clock.advance(20);
    s.window->stageClockTick();
    checkRedrawn(key, true);  // 0.51 s: 03:44

    if (timer) {
        // Centred across the box, with a white copy 2 pixels right and down:
        // beyond the ink pixel furthest down and right lies its white twin.
        const QImage image = box->persistentImage();
        int left = image.width(), right = -1;
        QPoint furthest(-1, -1);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (pixel(image, x, y) != qRgb(0x0B, 0x03, 0x67))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                if (x + y > furthest.x() + furthest.y())
                    furthest = QPoint(x, y);
            }
        }
        QVERIFY(std::abs((left + right + 1) - image.width()) <= 4);
        QCOMPARE(pixel(image, furthest.x() + 2, furthest.y() + 2), qRgb(255, 255, 255));
    }

    s.clock.advance(224480);  // 224.99 s
    s.window->stageClockTick();
    QVERIFY(s.window->trmSure.isActive());
    QCOMPARE(finished.count(), 0);
    s.clock.advance(10);
    s.window->stageClockTick();  // 225.00 s
    QVERIFY(!s.window->trmSure.isActive());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(s.window->session().clocks().phase(), stage::StageClocks::Phase::TimeUp);
    QCOMPARE(s.window->session().stageQuestionsElement().attribute("used_time"), std::string("225"));
    QCOMPARE(inkPixels() > 0, timer);
    QVERIFY(!s.window->isVisible());
    // A late tick before the window is gone ends nothing a second time.
    s.clock.advance(5000);
    s.window->stageClockTick();
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY(s.window.isNull());
}

// Guards the click on the clock: it switches between time left and time used.
void TestStageWindow::questionTimes_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // "wait:ms" moves the clock on, "start" ends the countdown, "limit" runs
    // the clock to the limit (120 s for 3 x 3), which ends the stage; anything
    // else is played on the answer grid.
    QTest::newRow("switch by keypad") << "start wait:2000 1 wait:1000 kp+ wait:500 5 limit"
                                      << "f1=2000 q1=3000 f2=3500 q2=117000 f3=- q3=0";
    QTest::newRow("back to a question") << "start wait:1000 kp+ wait:2000 kp- wait:4000 7 limit"
                                        << "f1=7000 q1=118000 f2=- q2=2000";
    QTest::newRow("countdown not counted") << "wait:1500 start wait:250 enter limit"
                                           << "f1=- q1=250 q2=119750";
    QTest::newRow("letters are not digits") << "start wait:100 a x wait:100 kp* wait:100 4 limit"
                                            << "f1=300 q1=120000";
}

// Guards question times that are not taken from the stage clock's readings:
// time counted during the countdown, a switch that does not move the time to
// the new question, or a non-digit key counted as the first digit.
void TestStageWindow::questionTimes()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    Stage s(3, 1, true);
    QVERIFY(s.show());
    frmMentalMultiplication_Main *w = s.window;
    QString seen;
    connect(w, &frmMentalMultiplication_Main::stageFinished,
            [&] { seen = questionTimesText(w->session().questionTimes(), expected); });
    for (const QString &step : steps.split(' ')) {
        if (step.startsWith("wait:")) {
            s.clock.advance(step.mid(5).toInt());
        } else if (step == "start") {
            s.clock.advance(w->session().concentrationSeconds() * 1000);
            w->concentrationTick();
        } else if (step == "limit") {
            s.clock.advance(130000);
            w->stageClockTick();
        } else {
            play(s, step);
        }
    }
    QCOMPARE(seen, expected);
}

void TestStageWindow::clockClickSwitchesDisplay()
{
    Stage s(4, 1, true);
    QVERIFY(s.start());
    QVERIFY(s.window->session().showRemainingTime());
    QTest::mouseClick(s.window->picTime, Qt::LeftButton);
    QVERIFY(!s.window->session().showRemainingTime());
    QTest::mouseClick(s.window->picTime, Qt::LeftButton);
    QVERIFY(s.window->session().showRemainingTime());
    QCOMPARE(QApplication::focusWidget(), s.grid());
}

// Guards the focus rule: the answer grid is the only child that can take the
// keyboard, and clicks on the list, the clock and the boxes leave it there.
void TestStageWindow::focusStaysOnTheAnswerGrid()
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

void TestStageWindow::composition_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("settingsWidth");
    QTest::newRow("stacked, N=8, 1280") << 1 << 8 << 1280;
    QTest::newRow("stacked, N=10, 1024") << 1 << 10 << 1024;
    QTest::newRow("one line, N=3, 1024") << 2 << 3 << 1024;
    QTest::newRow("one line, N=8, 1280") << 2 << 8 << 1280;
}

// Guards layoutStageScreen on the real window: the controls where the layout
// puts them, the clock plate's caps copied at their places, the titles, and
// the control frame's rings around the list and the answer panel.
void TestStageWindow::composition()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(int, settingsWidth);
    Stage s(n, format, true, settingsWidth);
    QVERIFY(s.show());
    frmMentalMultiplication_Main *w = s.window;
    const int W = w->width();
    const int H = w->height();
    QCOMPARE(QSize(W, H), QSize(settingsWidth, 775));
    const stage::StageScreenLayout l
        = stage::layoutStageScreen(W, H, format, w->session().questionsPerBand(), w->listGeometry().width(),
                                   w->answerGeometry().width(), w->answerGeometry().height());
    auto rect = [](const platform::PixelRect &r) { return QRect(r.left, r.top, r.width, r.height); };
    QCOMPARE(w->picTime->geometry(), rect(l.picTime));
    QCOMPARE(w->gTumSorular->geometry(), rect(l.gTumSorular));
    QCOMPARE(w->pSoruAlt->geometry(), rect(l.pSoruAlt));
    QCOMPARE(w->btnBack->geometry(), rect(l.btnBack));
    QCOMPARE(w->btnFinish->geometry(), rect(l.btnFinish));
    QCOMPARE(w->picConcentration->geometry(), QRect(20, 90, W - 40, H - 120));
    QCOMPARE(w->btnCancel->geometry(), QRect((W - 40 - 150) / 2, H - 120 - 80, 150, 50));
    QVERIFY(w->btnBack->isVisible() && w->btnFinish->isVisible() && w->btnCancel->isVisible());
    QCOMPARE(w->gSoru->geometry(), QRect(4, 50, w->answerGeometry().width(), w->answerGeometry().height()));
    QCOMPARE(w->pIsaret[0]->geometry().top(), 10);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);

    const QImage image = w->persistentImage();
    const QImage &atlasImage = skin::pSablon(1.0);
    auto samePiece = [&](const atlas::Rect &piece, int x, int y) {
        for (int dy = 0; dy < piece.h; ++dy)
            for (int dx = 0; dx < piece.w; ++dx)
                if (pixel(image, x + dx, y + dy) != pixel(atlasImage, piece.x + dx, piece.y + dy))
                    return false;
        return true;
    };
    QVERIFY(samePiece(atlas::clockPlateLeftCap, l.clockPlateLeftCap, 26));
    QVERIFY(samePiece(atlas::clockPlateRightCap, l.clockPlateRightCap, 26));
    // The plate's middle shows below the clock box: rows 81 and 82.
    QCOMPARE(pixel(image, W / 2 + 140, 81), pixel(atlasImage, 545, 97 + 55));
    QCOMPARE(pixel(image, W / 2 + 140, 82), pixel(atlasImage, 545, 97 + 56));

    // The titles: navy from x = 210, red ending at W - 70.
    auto columnsWith = [&](QRgb c, int top, int bottom) {
        int first = W, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < W; ++x)
                if (pixel(image, x, y) == c) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(first, last);
    };
    const auto navy = columnsWith(qRgb(0, 0, 0x80), 2, 26);
    QVERIFY(navy.first >= 210 && navy.first <= 214);
    const auto red = columnsWith(qRgb(0xFF, 0, 0), 5, 26);
    QVERIFY(red.second < W - 70 && red.second >= W - 74);

    // The control frame's rings, darkest outside at the top and left.
    for (QWidget *control : {static_cast<QWidget *>(w->gTumSorular), static_cast<QWidget *>(w->pSoruAlt)}) {
        const QRect g = control->geometry();
        const int midX = g.left() + g.width() / 2;
        const int midY = g.top() + g.height() / 2;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pixel(image, midX, g.top() - 4 + i), colour(atlas::frameTopRowColours[i]).rgb());
            QCOMPARE(pixel(image, g.left() - 4 + i, midY), colour(atlas::frameLeftColumnColours[i]).rgb());
            QCOMPARE(pixel(image, g.right() + 1 + i, midY), colour(atlas::frameRightColumnColours[i]).rgb());
            QCOMPARE(pixel(image, midX, g.bottom() + 1 + i), colour(atlas::frameBottomRowColours[i]).rgb());
        }
    }
    w->hide();
}

// Guards the stage following its owner: hidden when it is minimised, shown
// again when it comes back, and its clock running all the while. (Which
// window gets the keyboard then is up to the window system; the Xvfb test
// covers activation.)
void TestStageWindow::minimisedWithItsOwner()
{
    Stage s(3, 1, true);
    s.owner.show();
    QVERIFY(s.start());
    s.owner.showMinimized();
    QVERIFY(!s.window->isVisible());
    QVERIFY(s.window->trmSure.isActive());
    s.clock.advance(1500);
    s.window->stageClockTick();
    s.owner.showNormal();
    QTRY_VERIFY(s.window->isVisible());
    QCOMPARE(s.window->session().clocks().elapsedSeconds(), 1.5);
    s.window->hide();
    s.owner.close();
}

// Guards START: the stage window made, loaded and placed over the settings
// window 25 pixels down, owned by it, out of the taskbar and active; a
// second START puts it back in place without new questions.
void TestStageWindow::startOpensTheStage()
{
    QTemporaryDir dir;
    const std::filesystem::path settingsPath = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    {
        std::ofstream file(settingsPath);
        file << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\"><MentalMultiplication "
                "set01=\"1\" set02=\"2\" set03=\"2\" set04=\"0\" set05=\"3\"/></Ayarlar>\n";
    }
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(settingsPath, QGuiApplication::primaryScreen());
    settingsWindow->flow().setStageSeams(clock, fixedDraws());
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);

    frmMentalMultiplication_Main *stageWindow = settingsWindow->flow().stageWindow();
    QVERIFY(stageWindow);
    QCOMPARE(stageWindow->objectName(), QString("frmMentalMultiplication_Main"));
    QCOMPARE(stageWindow->parentWidget(), settingsWindow.get());
    QVERIFY(stageWindow->isWindow());
    QVERIFY((stageWindow->windowFlags() & Qt::Tool) == Qt::Tool);
    QVERIFY(stageWindow->windowFlags() & Qt::FramelessWindowHint);
    const QRect settingsPlace = settingsWindow->geometry();
    QCOMPARE(stageWindow->geometry(), settingsPlace.adjusted(0, 25, 0, 0));
    QTRY_COMPARE(QApplication::activeWindow(), stageWindow);
    QCOMPARE(stageWindow->session().currentQuestion(), 1);
    QCOMPARE(stageWindow->session().digitCount(), 5);
    QCOMPARE(stageWindow->session().questionFormat(), 2);
    QVERIFY(!stageWindow->session().rightToLeftEntry());
    QCOMPARE(stageWindow->session().concentrationSeconds(), 3);
    QCOMPARE(settingsWindow->flow().stageOpen(), 1);

    const std::string firstOperand
        = stageWindow->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1");
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QCOMPARE(settingsWindow->flow().stageWindow(), stageWindow);
    QCOMPARE(stageWindow->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1"), firstOperand);
    QVERIFY(stageWindow->isVisible());
    settingsWindow.reset();
}

// Guards the stage's drawn buttons: BACK and FINISH on the stage and CANCEL
// on the countdown panel, each in the normal look from the atlas, the hand
// pointer while hot on BACK and FINISH and the arrow on CANCEL, and none of
// them taking the focus from the answer grid.
void TestStageWindow::drawnButtons()
{
    Stage s(3, 1, true);
    QVERIFY(s.show());
    const QImage &atlasImage = skin::pSablon(1.0);
    const struct
    {
        skin::DrawnButton *button;
        QString caption;
        QWidget *parent;
        bool hand;
    } buttons[] = {{s.window->btnBack, "BACK", s.window, true},
                   {s.window->btnFinish, "FINISH", s.window, true},
                   {s.window->btnCancel, "CANCEL", s.window->picConcentration, false}};
    for (const auto &b : buttons) {
        QCOMPARE(b.button->caption(), b.caption);
        QCOMPARE(b.button->parentWidget(), b.parent);
        QCOMPARE(b.button->size(), QSize(150, 50));
        QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
        const QImage image = b.button->persistentImage();
        QCOMPARE(pixel(image, 3, 3), pixel(atlasImage, 68 + 3, 593 + 3));
        QCOMPARE(pixel(image, 147, 46), pixel(atlasImage, 228 + 17, 593 + 46));
        b.button->buttonMouseMove(Qt::NoButton, 75, 25);
        QCOMPARE(b.button->hot(), 1);
        QCOMPARE(b.button->cursor().shape(), b.hand ? Qt::BitmapCursor : Qt::ArrowCursor);
        b.button->buttonMouseMove(Qt::NoButton, 0, 25);
        QCOMPARE(b.button->hot(), 0);
    }
    QCOMPARE(QApplication::focusWidget(), s.grid());
    s.window->hide();
}

// Guards the click rule on the stage: a click on a button that is not hot
// (the pointer dragged out before the release) asks nothing.
void TestStageWindow::idleClickAsksNothing()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    modMsgBox::messageBoxRequest.text.clear();
    skin::DrawnButton *finish = s.window->btnFinish;
    QTest::mousePress(finish, Qt::LeftButton, {}, QPoint(75, 25));
    finish->buttonMouseMove(Qt::LeftButton, 200, 25);
    QTest::mouseRelease(finish, Qt::LeftButton, {}, QPoint(75, 25));
    QCOMPARE(finish->hot(), 0);
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());
    QVERIFY(s.window->isVisible());
    s.window->hide();
}

void TestStageWindow::leaving_data()
{
    // `askAt`: stage milliseconds when the question is asked (-1: during the
    // countdown). `inBox`, run inside the box: "clock:MS" the clock moves on
    // and the running clock ticks; "auto:K" K confirmation ticks; "open" the
    // box is still open; "limit" the stage clock stopped at the limit and
    // nothing ended yet; "running" the countdown is over and the stage clock
    // runs; "yes"/"no" the user answers. `ending`: "on" (the stage goes on),
    // "finished" or "back".
    QTest::addColumn<int>("askAt");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("inBox");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("usedTime");

    QTest::newRow("FINISH, Yes after 37.523 s") << 37523 << "FINISH"
                                                << "yes" << 5 << "finished"
                                                << "37.52";
    QTest::newRow("FINISH, No: the stage goes on") << 10000 << "FINISH"
                                                   << "no" << 5 << "on"
                                                   << "";
    QTest::newRow("FINISH unanswered: No at the fifth tick, the clock on behind the box")
        << 10000 << "FINISH"
        << "clock:2500 auto:4 open clock:1600 auto:1" << 5 << "on"
        << "";
    QTest::newRow("BACK unanswered: No at the fifth tick") << 10000 << "BACK"
                                                           << "auto:4 open auto:1" << 5 << "on"
                                                           << "";
    QTest::newRow("BACK, Yes") << 10000 << "BACK"
                               << "yes" << 5 << "back"
                               << "";
    QTest::newRow("FINISH with 2.6 s left: the limit behind the box, No at tick 3")
        << 117400 << "FINISH"
        << "clock:2600 limit auto:2 open auto:1" << 3 << "finished"
        << "120";
    QTest::newRow("BACK with 2.6 s left, unanswered: the stage ends") << 117400 << "BACK"
                                                                      << "clock:2600 limit auto:3" << 3 << "finished"
                                                                      << "120";
    QTest::newRow("FINISH with 0.3 s left: the box waits, No ends the stage")
        << 119700 << "FINISH"
        << "clock:300 limit auto:8 open clock:4000 no" << 0 << "finished"
        << "120";
    QTest::newRow("BACK with 0.3 s left: the box waits, Yes goes back")
        << 119700 << "BACK"
        << "clock:300 limit auto:8 open yes" << 0 << "back"
        << "";
    QTest::newRow("CANCEL in the countdown, No after the countdown ended behind the box")
        << -1 << "CANCEL"
        << "clock:3000 running no" << 5 << "on"
        << "";
    QTest::newRow("CANCEL in the countdown, Yes") << -1 << "CANCEL"
                                                  << "clock:1000 yes" << 5 << "back"
                                                  << "";
    QTest::newRow("Enter with every answer, Yes") << 20000 << "enter"
                                                  << "yes" << 5 << "finished"
                                                  << "20";
    QTest::newRow("a close request asks the BACK question, No") << 10000 << "close"
                                                                << "no" << 5 << "on"
                                                                << "";
    QTest::newRow("a close request, Yes") << 10000 << "close"
                                          << "yes" << 5 << "back"
                                          << "";
    // Found by random play (seed 10, events 2355 to 2358): the second
    // request opened a second box inside the first one's loop, and its Yes
    // destroyed the window, and the first box with it, under that loop.
    QTest::newRow("two close requests before the box opens: one question, Yes") << 10000 << "close twice"
                                                                                << "yes" << 5 << "back"
                                                                                << "";
}

// Guards leaving the stage through the real buttons and boxes: the question
// and its automatic answer time, the countdown and the stage clock going on
// behind the box, the time limit reached behind it (the stage ends when the
// box answers No, on its own or by the user), the box that waits when no
// whole second is left, used_time written before stageFinished, going back
// without it, and the stage window destroyed after either ending; after a
// No the answer grid keeps the focus.
void TestStageWindow::leaving()
{
    QFETCH(int, askAt);
    QFETCH(QString, ask);
    QFETCH(QString, inBox);
    QFETCH(int, ticks);
    QFETCH(QString, ending);
    QFETCH(QString, usedTime);
    Stage s(3, 1, true);  // limit 120 s
    frmMentalMultiplication_Main *w = s.window;
    if (askAt < 0) {
        QVERIFY(s.show());
    } else {
        QVERIFY(s.start());
        if (ask == "enter") {
            for (int q = 1; q <= 9; ++q)
                play(s, "1 kp+");
            play(s, "1");
        }
        s.clock.advance(askAt);
        w->stageClockTick();
    }
    const std::string usedBefore = w->session().stageQuestionsElement().attribute("used_time");
    QSignalSpy finished(w, &frmMentalMultiplication_Main::stageFinished);
    QSignalSpy back(w, &frmMentalMultiplication_Main::wentBack);
    std::string usedAtFinish;
    connect(w, &frmMentalMultiplication_Main::stageFinished,
            [&] { usedAtFinish = w->session().stageQuestionsElement().attribute("used_time"); });
    long long advanced = 0;
    bool answered = false;

    auto runInBox = [&](QMessageBox *box) {
        QCOMPARE(modMsgBox::messageBoxWindow.data(), box);
        QCOMPARE(box->windowTitle(), QString("KALVORET"));
        QCOMPARE(box->text(),
                 QString(ask == "FINISH" || ask == "enter" ? "Do you want to finish this stage?"
                                                           : "Do you want to go back?"));
        QCOMPARE(box->parentWidget(), w);
        QCOMPARE(modMsgBox::messageBoxRequest.autoPressTicks, ticks);
        QVERIFY(w->msgBox.tickTimer().isActive());
        QCOMPARE(w->msgBox.tickTimer().interval(), 1000);
        for (const QString &step : inBox.split(' ')) {
            if (step.startsWith("clock:")) {
                const int ms = step.mid(6).toInt();
                advanced += ms;
                s.clock.advance(ms);
                if (w->trmConcentration.isActive())
                    w->concentrationTick();
                if (w->trmSure.isActive())
                    w->stageClockTick();
            } else if (step.startsWith("auto:")) {
                for (int i = 0; i < step.mid(5).toInt(); ++i)
                    w->msgBox.tick();
            } else if (step == "open") {
                QVERIFY(box->isVisible());
            } else if (step == "limit") {
                QVERIFY(!w->trmSure.isActive());
                QCOMPARE(w->session().clocks().phase(), stage::StageClocks::Phase::TimeUp);
                QCOMPARE(finished.count(), 0);
                QVERIFY(w->isVisible());
            } else if (step == "running") {
                QVERIFY(!w->picConcentration->isVisible());
                QVERIFY(w->trmSure.isActive());
            } else if (step == "yes" || step == "no") {
                box->button(step == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        }
        QVERIFY(!box->isVisible());
        answered = true;
    };

    if (ask.startsWith("close")) {
        // A close request from outside (a window manager's Alt+F4).
        w->close();
        if (ask == "close twice")
            w->close();
        QVERIFY(w->isVisible());
        whenBoxOpens(runInBox);
        QTRY_VERIFY(answered);
    } else {
        whenBoxOpens(runInBox);
        if (ask == "BACK")
            clickAsUser(w->btnBack);
        else if (ask == "FINISH")
            clickAsUser(w->btnFinish);
        else if (ask == "CANCEL")
            clickAsUser(w->btnCancel);
        else
            play(s, "enter");
        QVERIFY(answered);
    }
    QVERIFY(!modMsgBox::messageBoxWindow);
    // (After a close request the event loop has run: an unloaded window may
    // be gone already.)
    if (s.window)
        QVERIFY(!w->msgBox.tickTimer().isActive());

    if (ending == "on") {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(back.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(w->trmSure.isActive());
        QCOMPARE(w->session().clocks().elapsedSeconds(), askAt < 0 ? 0.0 : (askAt + advanced) / 1000.0);
        QCOMPARE(w->session().stageQuestionsElement().attribute("used_time"), usedBefore);
        QTRY_COMPARE(QApplication::focusWidget(), s.grid());
        w->hide();
        return;
    }
    QCOMPARE(finished.count(), ending == "finished" ? 1 : 0);
    QCOMPARE(back.count(), ending == "back" ? 1 : 0);
    if (ending == "finished")
        QCOMPARE(QString::fromStdString(usedAtFinish), usedTime);
    else
        QCOMPARE(s.record.selectChild("Kalvoret").selectChild("MentalMultiplication").attribute("used_time"),
                 usedBefore);
    if (s.window) {
        QVERIFY(!w->isVisible());
        QVERIFY(!w->trmSure.isActive() && !w->trmConcentration.isActive());
    }
    QTRY_VERIFY(s.window.isNull());
}

// Guards going back through the settings window: BACK answered Yes shows
// the settings look again with stageOpen 0 and the settings window active,
// the stage window is destroyed, and the next START plays a new stage with
// new questions.
void TestStageWindow::backThenNewStart()
{
    QTemporaryDir dir;
    const std::filesystem::path settingsPath = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(settingsPath, QGuiApplication::primaryScreen());
    // One walk shared by every stage of the run, as the program's own draws are.
    settingsWindow->flow().setStageSeams(
        clock, [walk = std::make_shared<stage::RandomDraws>(fixedDraws())] { return (*walk)(); });
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    // The settings look's header: its top tile, which the competition
    // background has not.
    auto settingsLook = [&] {
        const QImage image = settingsWindow->persistentImage();
        const QImage &atlasImage = skin::pSablon(1.0);
        for (int y = 0; y < 40; ++y)
            if (pixel(image, 500, y) != pixel(atlasImage, atlas::settingsTopTile.x + 500 % 10, y))
                return false;
        return true;
    };
    QVERIFY(settingsLook());
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> first = settingsWindow->flow().stageWindow();
    QVERIFY(first);
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QVERIFY(!settingsLook());  // the competition background
    const std::string firstQuestion = first->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1")
        + "x" + first->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_2");
    clock.advance(first->session().concentrationSeconds() * 1000);
    first->concentrationTick();

    whenBoxOpens([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    clickAsUser(first->btnBack);
    QCOMPARE(settingsWindow->flow().stageOpen(), 0);
    QVERIFY(!settingsWindow->flow().stageWindow());
    QVERIFY(settingsLook());
    QTRY_VERIFY(first.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), settingsWindow.get());

    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    frmMentalMultiplication_Main *second = settingsWindow->flow().stageWindow();
    QVERIFY(second);
    QCOMPARE(settingsWindow->flow().stageOpen(), 1);
    const std::string secondQuestion
        = second->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1") + "x"
        + second->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_2");
    QVERIFY(secondQuestion != firstQuestion);
    QTRY_COMPARE(QApplication::activeWindow(), second);
    settingsWindow.reset();
}

// Guards the end of the program during a stage: closing the settings window
// closes the stage window without asking whether to go back.
void TestStageWindow::closingTheSettingsWindowAsksNothing()
{
    QTemporaryDir dir;
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(std::filesystem::path(dir.path().toStdString()) / "settings.xml",
                                                    QGuiApplication::primaryScreen());
    settingsWindow->flow().setStageSeams(clock, fixedDraws());
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stageWindow = settingsWindow->flow().stageWindow();
    QTRY_COMPARE(QApplication::activeWindow(), stageWindow.data());
    modMsgBox::messageBoxRequest.text.clear();
    QVERIFY(settingsWindow->close());
    QVERIFY(!stageWindow->isVisible());
    QCOMPARE(modMsgBox::messageBoxRequest.text, QString());
    QVERIFY(!QApplication::activeModalWidget());
    settingsWindow.reset();
    QVERIFY(stageWindow.isNull());  // destroyed with its owner
}

QTEST_MAIN(TestStageWindow)
#include "tst_stagewindow.moc"
