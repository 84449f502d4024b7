#include "results/frmMentalMultiplication_Fin.h"

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/Numbers.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "results/ResultsScreen.h"
#include "results/ReviewGrid.h"
#include "skin/AtlasRegions.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FixedDraws.h"
#include "support/TestFiles.h"
#include "support/UserInput.h"
#include "support/WindowPixels.h"

#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <filesystem>
#include <fstream>
#include <memory>

using platform::GridControl;
using results::ReviewGridGeometry;

namespace {

using platform::colour;

QRgb pixel(const QImage &image, int x, int y)
{
    return opaquePixel(image, x, y);
}

// The product with its last digit changed.
std::string wrongProduct(std::string product)
{
    char &last = product.back();
    last = char('0' + (last - '0' + 1) % 10);
    return product;
}

// How each of the ten answers was typed, one letter a question:
// R right; G right with an empty cell in the middle; Z wrong, typed with two
// leading zeros; W wrong; S right but one digit short; E not answered.
std::string typedAnswer(char kind, const std::string &product)
{
    switch (kind) {
    case 'R':
        return product;
    case 'G':
        return product.substr(0, 2) + " " + product.substr(2);
    case 'Z':
        return "00" + wrongProduct(product);
    case 'W':
        return wrongProduct(product);
    case 'S':
        return product.substr(0, product.size() - 1);
    default:
        return "";
    }
}

bool right(char kind)
{
    return kind == 'R' || kind == 'G';
}

// What the answer cell shows for it: "" for the tick, " " for a blank, else
// the red digits.
std::string shownAnswer(char kind, const std::string &product)
{
    switch (kind) {
    case 'Z':
    case 'W':
        return wrongProduct(product);
    case 'S':
        return product.substr(0, product.size() - 1);
    case 'E':
        return " ";
    default:
        return "";
    }
}

// The settings window on its own settings file, and a played stage in its
// record: N-digit questions, the answers typed as `kinds` says, used_time.
struct Played
{
    Played(int digitCount, const QString &kinds, const std::string &usedTime, int settingsWidth = 1280,
           const stage::RandomDraws &draws = fixedDraws(goldenStep))
        : digitCount(digitCount), limit(stage::stageTimeLimitFor(digitCount))
    {
        const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
        settings = std::make_unique<frmMain>(path, QGuiApplication::primaryScreen());
        settings->load();
        if (settingsWidth != settings->width())
            settings->setGeometry(0, 0, settingsWidth, 768);
        settings->show();

        platform::XmlDocument &record = settings->stageRecord();
        stage::buildStageRecordTemplate(record);
        element = stage::generateQuestions(record, digitCount, limit, draws);
        for (int q = 1; q <= stage::questionCount; ++q) {
            platform::XmlElement soru = question(q);
            soru.setAttribute("cevap", typedAnswer(kinds.at(q - 1).toLatin1(), soru.attribute("dogrucevap")));
        }
        element.setAttribute("used_time", usedTime);
        settings->flow().setStageOpen(1);
    }
    ~Played() { settings.reset(); }

    // The results window as the flow opens it when a stage ends.
    frmMentalMultiplication_Fin *open()
    {
        settings->flow().setHistoryPath(std::filesystem::path(dir.path().toStdString()) / "history.sqlite3");
        const stage::Choices played{stage::EntryDirection::RightToLeft, digitCount, 1, true, 3};
        settings->flow().showResults(played, stage::QuestionTimes(stage::questionCount, limit));
        window = settings->flow().resultsWindow();
        return window;
    }

    platform::XmlElement question(int q) const { return element.selectChild(stage::questionElementName(q)); }

    int digitCount;
    int limit;
    QTemporaryDir dir;
    std::unique_ptr<frmMain> settings;
    platform::XmlElement element;
    QPointer<frmMentalMultiplication_Fin> window;
};

// A cell's rectangle in its grid's pixels.
QRect cellRect(const GridControl *grid, int row, int col)
{
    auto edge = [](int twips) { return int(platform::numbers::roundHalfEven(twips / 15.0)); };
    const int left = edge(grid->colPos(col));
    const int top = edge(grid->rowPos(row));
    return QRect(
        QPoint(left, top),
        QPoint(edge(grid->colPos(col) + grid->colWidth(col)) - 1, edge(grid->rowPos(row) + grid->rowHeight(row)) - 1));
}

// The leftmost and rightmost columns of `rect` with a pixel that `ink` accepts.
std::pair<int, int> inkColumns(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &ink)
{
    int first = INT_MAX, last = INT_MIN;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (ink(QColor(image.pixel(x, y)))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Where `picture` stands in `rect` of `image`, pixel for pixel; nullopt when
// it is not there.
std::optional<QPoint> findPicture(const QImage &image, const QRect &rect, const QImage &picture)
{
    for (int y = rect.top(); y + picture.height() - 1 <= rect.bottom(); ++y)
        for (int x = rect.left(); x + picture.width() - 1 <= rect.right(); ++x) {
            bool same = true;
            for (int dy = 0; same && dy < picture.height(); ++dy)
                for (int dx = 0; same && dx < picture.width(); ++dx)
                    same = pixel(image, x + dx, y + dy) == pixel(picture, dx, dy);
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

// Every operand of a stage, one after another.
std::string operands(const platform::XmlElement &element)
{
    std::string all;
    for (int q = 1; q <= stage::questionCount; ++q)
        for (const char *name : {"sayi_1", "sayi_2"})
            all += element.selectChild(stage::questionElementName(q)).attribute(name) + " ";
    return all;
}

}  // namespace

class TestResultsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void reviewGrid_data();
    void reviewGrid();
    void gridShape_data();
    void gridShape();
    void scoreTable_data();
    void scoreTable();
    void longNumbersRightAligned_data();
    void longNumbersRightAligned();
    void composition();
    void gridsAreDisplayOnly();
    void leaving_data();
    void leaving();
    void finishIgnoresAClickWhileNotHot();
    void stageFinishedOpensTheResults();
    void startBehindTheResults_data();
    void startBehindTheResults();

private:
    QLocale m_locale;
};

void TestResultsWindow::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestResultsWindow::cleanup()
{
    QLocale::setDefault(m_locale);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestResultsWindow::reviewGrid_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<QString>("scoreText");
    QTest::newRow("all ten right") << 3 << "RRRRRRRRRR"
                                   << "95.5"
                                   << "12.565";
    QTest::newRow("all right, one typed with a gap") << 3 << "RRRRGRRRRR"
                                                     << "95.5"
                                                     << "12.565";
    QTest::newRow("all right at the limit") << 3 << "RRRRRRRRRR"
                                            << "120"
                                            << "10";
    QTest::newRow("a wrong answer with leading zeros") << 4 << "RRZRRRRRRR"
                                                       << "37.52"
                                                       << "9";
    QTest::newRow("an unanswered question") << 3 << "RRRRRRRRRE"
                                            << "12.5"
                                            << "9";
    QTest::newRow("one digit short") << 5 << "RSRRRRRRRR"
                                     << "80"
                                     << "9";
    QTest::newRow("twenty-digit products, one wrong") << 10 << "RRRRRWRRRR"
                                                      << "900.25"
                                                      << "9";
    QTest::newRow("mixed") << 6 << "REZWSGRRER"
                           << "300"
                           << "5";
}

// Guards the review grid's content: operands, products, ticks for the right
// answers only, wrong answers in red without leading zeros, a blank for an
// unanswered question, the block colours, and the score that goes with them.
void TestResultsWindow::reviewGrid()
{
    QFETCH(int, n);
    QFETCH(QString, kinds);
    QFETCH(QString, usedTime);
    QFETCH(QString, scoreText);
    Played p(n, kinds, usedTime.toStdString());
    frmMentalMultiplication_Fin *w = p.open();
    GridControl *g = w->gTumSorular;

    QCOMPARE(w->gScore->text(1, 0), scoreText);
    const QImage tick = skin::loadPicture(pictures::imgOK).toImage();
    for (int q = 1; q <= stage::questionCount; ++q) {
        const char kind = kinds.at(q - 1).toLatin1();
        const std::string product = p.question(q).attribute("dogrucevap");
        const QString label = QString("question %1").arg(q);
        for (int operand : {1, 2}) {
            const stage::CellAddress cell = ReviewGridGeometry::operandCell(q, operand);
            QCOMPARE(g->text(cell.row, cell.col),
                     QString::fromStdString(p.question(q).attribute("sayi_" + std::to_string(operand))));
        }
        const stage::CellAddress productCell = ReviewGridGeometry::productCell(q);
        QCOMPARE(g->text(productCell.row, productCell.col), QString::fromStdString(product));
        QCOMPARE(g->cellBackground(productCell.row, productCell.col), colour(0x83ABE3));

        const stage::CellAddress a = ReviewGridGeometry::answerCell(q);
        QCOMPARE(g->cellBackground(a.row, a.col), colour(0xE5EFFB));
        QCOMPARE(g->cellTextColour(a.row, a.col), colour(0xFF0000));
        if (right(kind)) {
            QVERIFY2(!g->cellPicture(a.row, a.col).isNull(), qPrintable(label));
            QCOMPARE(g->cellPicture(a.row, a.col).toImage().convertToFormat(QImage::Format_ARGB32),
                     tick.convertToFormat(QImage::Format_ARGB32));
            QCOMPARE(g->cellPictureAlignment(a.row, a.col), 4);
            QCOMPARE(g->text(a.row, a.col), QString(" "));
            QCOMPARE(p.question(q).attribute("cevap"), product);
        } else {
            QVERIFY2(g->cellPicture(a.row, a.col).isNull(), qPrintable(label));
            QCOMPARE(g->text(a.row, a.col), QString::fromStdString(shownAnswer(kind, product)));
        }

        // The block's own colour everywhere but the product and answer cells.
        const platform::CellRange area = ReviewGridGeometry::blockArea(q);
        for (int row = area.row1; row <= area.row2; ++row)
            for (int col = area.col1; col <= area.col2; ++col)
                if (!(row == productCell.row && col == productCell.col) && !(row == a.row && col == a.col))
                    QCOMPARE(g->cellBackground(row, col), colour(0xD7E5F8));
        const auto [R, C] = ReviewGridGeometry::blockBase(q);
        QCOMPARE(g->cellBorder(R + 5, C + 2, GridControl::Top), (GridControl::BorderLine{3, colour(0x808080)}));
        QCOMPARE(g->cellBorder(R + 3, C + 3, GridControl::Top), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(R + 9, C, GridControl::Right), (GridControl::BorderLine{1, colour(0xE0E0E0)}));
        QCOMPARE(g->cellBorder(R + 1, C + 1, GridControl::Left), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(R + 10, C + 3, GridControl::Top), (GridControl::BorderLine{1, colour(0xE0E0E0)}));
        // No line between the block's inner cells.
        QCOMPARE(g->cellBorder(R + 6, C + 2, GridControl::Right).width, 0);
    }
    QCOMPARE(g->defaultBackground(), colour(0x97BCEE));
    w->close();
}

void TestResultsWindow::gridShape_data()
{
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("content");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("gridWidth");
    QTest::newRow("wide settings window") << 1280 << 194 << 10.5 << 12 << 80 << 1164;
    QTest::newRow("narrow settings window") << 1152 << 168 << 9.5 << 12 << 80 << 1034;
    QTest::newRow("1024 settings window: labels, margins and gaps give to fit inside the outline")
        << 1024 << 168 << 9.5 << 6 << 72 << 982;
}

// Guards the wide and narrow review grid: content columns, text size, labels
// at 10 points either way and whole in their column, the grid's size and its
// place on the window, inside the window's outline.
void TestResultsWindow::gridShape()
{
    QFETCH(int, settingsWidth);
    QFETCH(int, content);
    QFETCH(double, points);
    QFETCH(int, gap);
    QFETCH(int, labels);
    QFETCH(int, gridWidth);
    Played p(3, "RRRRRRRRRR", "60", settingsWidth);
    frmMentalMultiplication_Fin *w = p.open();
    GridControl *g = w->gTumSorular;
    QCOMPARE(g->rowCount(), 21);
    QCOMPARE(g->colCount(), 21);
    for (int col : {2, 6, 10, 14, 18})
        QCOMPARE(g->colWidth(col), content * 15);
    for (int col : {4, 8, 12, 16})
        QCOMPARE(g->colWidth(col), gap * 15);
    QCOMPARE(g->colWidth(0), labels * 15);
    QCOMPARE(g->fontSize(), points);
    QCOMPARE(g->font().family(), QString("Tahoma"));
    QVERIFY(g->font().bold());
    for (int row = 0; row <= 20; ++row)
        QCOMPARE(g->cellFontSize(row, 0), std::optional<double>(10.0));
    QCOMPARE(g->cellFontSize(6, 2), std::nullopt);
    QCOMPARE(g->text(6, 0), QString("QUESTION"));
    QCOMPARE(g->text(16, 0), QString("QUESTION"));
    QCOMPARE(g->text(8, 0), QString("ANSWER"));
    QCOMPARE(g->text(18, 0), QString("ANSWER"));
    for (int col = 0; col < 21; ++col)
        QCOMPARE(g->colAlignment(col), 7);

    QCOMPARE(w->questionGridWidth, gridWidth);
    QCOMPARE(w->questionGridHeight, 244);
    QCOMPARE(g->sizeHint(), QSize(gridWidth, 244));
    QCOMPARE(w->width(), settingsWidth);
    const results::ResultsScreenLayout l = results::layoutResultsScreen(w->width(), gridWidth, 244);
    auto rect = [](const platform::PixelRect &r) { return QRect(r.left, r.top, r.width, r.height); };
    QCOMPARE(g->geometry(), rect(l.gTumSorular));
    QCOMPARE(w->gScore->geometry(), rect(l.gScore));
    QCOMPARE(w->btnFinish->geometry(), rect(l.btnFinish));
    QVERIFY(g->isVisible() && w->gScore->isVisible() && w->btnFinish->isVisible());
    // "QUESTION", the longest label, whole: as wide as its text.
    const QImage gridImage = g->grab().toImage();
    const QRect labelRect = cellRect(g, 6, 0);
    const auto [labelLeft, labelRight] = inkColumns(gridImage, labelRect, [](QColor c) { return c.lightness() < 160; });
    const QFont labelFont = platform::pointFont("Tahoma", ReviewGridGeometry::labelPoints, true);
    QVERIFY(labelRight - labelLeft + 1 >= QFontMetrics(labelFont).tightBoundingRect("QUESTION").width() - 1);
    // The grid and its control frame lie inside the window's outline; the
    // rows above the score table show it plain.
    const QRect frame = g->geometry().adjusted(-4, -4, 4, 4);
    QVERIFY(outlineShows(w->grab().toImage(), {frame.top(), frame.bottom()}, 60));
    w->close();
}

void TestResultsWindow::scoreTable_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("maxTime");
    QTest::addColumn<QString>("used");
    QTest::newRow("C locale") << "C"
                              << "95.5"
                              << "12.565"
                              << "120.00"
                              << "95.50";
    QTest::newRow("German locale") << "de_DE"
                                   << "95.5"
                                   << "12,565"
                                   << "120,00"
                                   << "95,50";
    QTest::newRow("German locale, at the limit") << "de_DE"
                                                 << "120"
                                                 << "10"
                                                 << "120,00"
                                                 << "120,00";
}

// Guards the score table: its cells, sizes, fonts and colours, and the
// user's decimal separator in the score and the times.
void TestResultsWindow::scoreTable()
{
    QFETCH(QString, locale);
    QFETCH(QString, usedTime);
    QFETCH(QString, score);
    QFETCH(QString, maxTime);
    QFETCH(QString, used);
    QLocale::setDefault(QLocale(locale));
    Played p(3, "RRRRRRRRRR", usedTime.toStdString());
    frmMentalMultiplication_Fin *w = p.open();
    GridControl *g = w->gScore;
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(g->colCount(), 3);
    QCOMPARE(g->text(0, 0), QString("SCORE"));
    QCOMPARE(g->text(1, 0), score);
    QCOMPARE(g->text(0, 1), QString("Maximum Time (sec.) : "));
    QCOMPARE(g->text(0, 2), maxTime);
    QCOMPARE(g->text(1, 1), QString("Used Time (sec.) : "));
    QCOMPARE(g->text(1, 2), used);
    QCOMPARE(g->cellFontSize(0, 0), std::optional<double>(30));
    QCOMPARE(g->cellFontSize(1, 0), std::optional<double>(36));
    QCOMPARE(g->cellFontSize(0, 1), std::nullopt);
    QCOMPARE(g->cellTextColour(0, 0), colour(0xFF0000));
    QCOMPARE(g->cellTextColour(1, 0), colour(0xFF0000));
    QCOMPARE(g->cellTextColour(1, 2), std::nullopt);
    QCOMPARE(g->defaultTextColour(), QColor(Qt::black));
    QCOMPARE(g->defaultBackground(), QColor(Qt::white));
    QCOMPARE(g->fontSize(), 15.75);
    QCOMPARE(g->font().family(), QString("Tahoma"));
    QVERIFY(g->font().bold());
    QCOMPARE(QList<int>({g->colWidth(0), g->colWidth(1), g->colWidth(2)}), QList<int>({4200, 4500, 1800}));
    QCOMPARE(QList<int>({g->rowHeight(0), g->rowHeight(1)}), QList<int>({1050, 1050}));
    QCOMPARE(QList<int>({g->colAlignment(0), g->colAlignment(1), g->colAlignment(2)}), QList<int>({4, 7, 1}));
    QCOMPARE(g->sizeHint(), QSize(700, 140));
    QCOMPARE(w->maxTime, 120);
    QCOMPARE(w->usedTime, usedTime.toDouble());
    w->close();
}

void TestResultsWindow::longNumbersRightAligned_data()
{
    QTest::addColumn<int>("settingsWidth");
    QTest::newRow("wide settings window") << 1280;
    QTest::newRow("narrow settings window") << 1024;
}

// Guards twenty-digit products and answers: whole, right-aligned 2 pixels in
// from the content column's right edge, like any other number.
void TestResultsWindow::longNumbersRightAligned()
{
    QFETCH(int, settingsWidth);
    // Leading digits of 5 or more: every product has twenty digits.
    const stage::RandomDraws upperHalf = [draw = fixedDraws(goldenStep)] { return 0.5 + draw() / 2; };
    Played p(10, "WWWWWWWWWW", "900", settingsWidth, upperHalf);
    frmMentalMultiplication_Fin *w = p.open();
    GridControl *g = w->gTumSorular;
    const QImage image = g->grab().toImage();
    auto dark = [](QColor c) { return c.lightness() < 90; };
    auto red = [](QColor c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; };
    for (int q = 1; q <= stage::questionCount; ++q) {
        const stage::CellAddress productCell = ReviewGridGeometry::productCell(q);
        QCOMPARE(g->text(productCell.row, productCell.col).size(), 20);
        const QRect productRect = cellRect(g, productCell.row, productCell.col);
        const auto [productLeft, productRight] = inkColumns(image, productRect, dark);
        QVERIFY2(productRight <= productRect.right() - 2 && productRight >= productRect.right() - 5,
                 qPrintable(QString("question %1: product ink ends at %2, cell at %3")
                                .arg(q)
                                .arg(productRight)
                                .arg(productRect.right())));
        // Whole: the first digit's ink starts inside the cell, not cut at its
        // edge (at 9.5 points twenty digits take 165 of the 168 pixels).
        QVERIFY(productLeft > productRect.left());

        const stage::CellAddress a = ReviewGridGeometry::answerCell(q);
        const QRect answerRect = cellRect(g, a.row, a.col);
        const auto [answerLeft, answerRight] = inkColumns(image, answerRect, red);
        QVERIFY(answerRight <= answerRect.right() - 2 && answerRight >= answerRect.right() - 5);
        QVERIFY(answerLeft > answerRect.left());
    }
    w->close();
}

// Guards the composition: the stage look with "RESULTS", the control frames
// around both grids, and the green tick centred in each right answer's cell.
void TestResultsWindow::composition()
{
    Played p(3, "RRRRRRRRRR", "95.5");
    frmMentalMultiplication_Fin *w = p.open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int W = w->width();
    QCOMPARE(w->geometry(), p.settings->geometry().adjusted(0, 25, 0, 0));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->objectName(), QString("frmMentalMultiplication_Fin"));

    const QImage image = w->persistentImage();
    // The stage look's header bar, separator and interior at a plain column.
    const QImage &atlasImage = skin::pSablon(1.0);
    for (int y = 0; y < 35; ++y)
        QCOMPARE(pixel(image, W / 2, y),
                 pixel(atlasImage, atlas::stageTopTile.x + (W / 2) % 10, atlas::stageTopTile.y + y));
    const auto navy = columnsWith(image, qRgb(0, 0, 0x80), 2, 26);
    QVERIFY(navy.first >= 210 && navy.first <= 214);
    const auto red = columnsWith(image, qRgb(0xFF, 0, 0), 5, 26);
    QVERIFY(red.second < W - 70 && red.second >= W - 74);
    for (QWidget *control : {static_cast<QWidget *>(w->gTumSorular), static_cast<QWidget *>(w->gScore)}) {
        const QString mismatch = controlFrameMismatch(image, control->geometry());
        QVERIFY2(mismatch.isEmpty(), qPrintable(control->objectName() + ": " + mismatch));
    }

    // FINISH in its normal look: the atlas's left end of look "N".
    const QImage button = w->btnFinish->persistentImage();
    QCOMPARE(w->btnFinish->caption(), QString("FINISH"));
    for (int x : {0, 5, 12})
        QCOMPARE(pixel(button, x, 25), pixel(atlasImage, 68 + x, 593 + 25));

    // The tick, pixel for pixel, in the middle of every answer cell.
    const QImage grid = w->gTumSorular->grab().toImage();
    const QImage tick = skin::loadPicture(pictures::imgOK).toImage();
    for (int q = 1; q <= stage::questionCount; ++q) {
        const stage::CellAddress a = ReviewGridGeometry::answerCell(q);
        const QRect cell = cellRect(w->gTumSorular, a.row, a.col);
        const std::optional<QPoint> at = findPicture(grid, cell, tick);
        QVERIFY2(at, qPrintable(QString("no tick in question %1's answer cell").arg(q)));
        QVERIFY(std::abs((at->x() + 10) - (cell.left() + cell.width() / 2)) <= 1);
        QVERIFY(std::abs((at->y() + 10) - (cell.top() + cell.height() / 2)) <= 1);
    }
    w->close();
}

// Guards the grids as display only: they take no focus, and a click on a
// block marks no cell over the block colours.
void TestResultsWindow::gridsAreDisplayOnly()
{
    Played p(3, "RRRRRRRRRE", "95.5");
    frmMentalMultiplication_Fin *w = p.open();
    for (GridControl *g : {w->gTumSorular, w->gScore})
        QCOMPARE(g->focusPolicy(), Qt::NoFocus);
    GridControl *g = w->gTumSorular;
    const QRect product = cellRect(g, ReviewGridGeometry::productCell(2).row, ReviewGridGeometry::productCell(2).col);
    const QRect answer = cellRect(g, ReviewGridGeometry::answerCell(10).row, ReviewGridGeometry::answerCell(10).col);
    QTest::mouseClick(g, Qt::LeftButton, {}, product.center());
    QTest::mouseClick(g, Qt::LeftButton, {}, answer.center());
    QVERIFY(!g->hasFocus());
    const QImage image = g->grab().toImage();
    QCOMPARE(pixel(image, product.left() + 3, product.top() + 4), colour(0x83ABE3).rgb());
    QCOMPARE(pixel(image, answer.center().x(), answer.center().y()), colour(0xE5EFFB).rgb());
    const stage::CellAddress blockCell{ReviewGridGeometry::blockArea(4).row1 + 2,
                                       ReviewGridGeometry::blockArea(4).col1};
    const QRect margin = cellRect(g, blockCell.row, blockCell.col);
    QTest::mouseClick(g, Qt::LeftButton, {}, margin.center());
    QCOMPARE(pixel(g->grab().toImage(), margin.center().x(), margin.center().y()), colour(0xD7E5F8).rgb());
    w->close();
}

void TestResultsWindow::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("FINISH") << "FINISH";
    QTest::newRow("close request from the desktop") << "close";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("Escape") << "Escape";
}

// Guards leaving the results: stageOpen 0, the settings look drawn again,
// and the window destroyed with its grids; a close request from the desktop,
// Enter and Escape do the same as FINISH (the results never need the mouse).
void TestResultsWindow::leaving()
{
    QFETCH(QString, how);
    Played p(3, "RRRRRRRRRR", "95.5");
    frmMentalMultiplication_Fin *w = p.open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QPointer<GridControl> grid = w->gTumSorular;
    QPointer<GridControl> score = w->gScore;
    auto settingsLook = [&] { return settingsTopDrawn(p.settings->persistentImage(), p.settings->width()); };
    QVERIFY(!settingsLook());

    if (how == "close") {
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::sendEvent(w->windowHandle(), &request);
    } else if (how == "FINISH") {
        clickAsUser(w->btnFinish);
    } else {
        QVERIFY(waitForKeyboard(w));
        const Qt::Key key = how == "Escape" ? Qt::Key_Escape : how == "Enter" ? Qt::Key_Return : Qt::Key_Enter;
        QTest::keyClick(w, key, how == "keypad Enter" ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QCOMPARE(p.settings->flow().stageOpen(), 0);
    QVERIFY(settingsLook());
    QTRY_VERIFY(p.window.isNull());
    QVERIFY(grid.isNull() && score.isNull());
    QVERIFY(p.settings->isVisible());
}

// Guards the hot rule of FINISH: a press and release that never made the
// button hot leave the results as they are.
void TestResultsWindow::finishIgnoresAClickWhileNotHot()
{
    Played p(3, "RRRRRRRRRR", "95.5");
    frmMentalMultiplication_Fin *w = p.open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->btnFinish->hot(), 0);
    w->btnFinish->buttonClick();
    QVERIFY(!p.window.isNull());
    QVERIFY(w->isVisible());
    QCOMPARE(p.settings->flow().stageOpen(), 1);
    // Made hot, the same click leaves.
    w->btnFinish->buttonMouseMove(Qt::NoButton, 75, 25);
    QCOMPARE(w->btnFinish->hot(), 1);
    w->btnFinish->buttonClick();
    QCOMPARE(p.settings->flow().stageOpen(), 0);
    QTRY_VERIFY(p.window.isNull());
}

// Guards the hand-over from the stage: stageFinished opens the results over
// the settings window, in the stage window's place, owned by it, frameless
// and active; FINISH then leaves the settings window alone, and the next
// START plays a new stage in a new stage window.
void TestResultsWindow::stageFinishedOpensTheResults()
{
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    {
        std::ofstream file(path);
        file << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\"><MentalMultiplication "
                "set01=\"0\" set02=\"0\" set03=\"1\" set04=\"0\" set05=\"3\"/></Ayarlar>\n";
    }
    frmMain settings(path, QGuiApplication::primaryScreen());
    QVERIFY(settings.load());
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    QTest::mouseClick(settings.btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stageWindow = settings.flow().stageWindow();
    QVERIFY(stageWindow);

    platform::XmlElement element = stageWindow->session().stageQuestionsElement();
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        soru.setAttribute("cevap", soru.attribute("dogrucevap"));
    }
    const std::string firstOperands = operands(element);
    element.setAttribute("used_time", "60");
    emit stageWindow->stageFinished();
    delete stageWindow;

    QPointer<frmMentalMultiplication_Fin> results = settings.flow().resultsWindow();
    QVERIFY(results);
    QCOMPARE(results->parentWidget(), &settings);
    QVERIFY(results->isWindow() && results->isVisible());
    QCOMPARE(results->windowFlags() & Qt::Tool, Qt::Tool);
    QVERIFY(results->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(results->geometry(), settings.geometry().adjusted(0, 25, 0, 0));
    QTRY_COMPARE(QApplication::activeWindow(), results.data());
    QCOMPARE(results->gScore->text(1, 0), QString("20"));
    QCOMPARE(settings.flow().stageOpen(), 1);

    clickAsUser(results->btnFinish);
    QTRY_VERIFY(results.isNull());
    QCOMPARE(settings.flow().stageOpen(), 0);
    QVERIFY(!settings.flow().stageWindow());

    QTest::mouseClick(settings.btnStart, Qt::LeftButton);
    QVERIFY(settings.flow().stageWindow());
    QVERIFY(settings.flow().stageWindow()->isVisible());
    QCOMPARE(settings.flow().stageOpen(), 1);
    QVERIFY(operands(settings.flow().stageWindow()->session().stageQuestionsElement()) != firstOperands);
}

void TestResultsWindow::startBehindTheResults_data()
{
    QTest::addColumn<bool>("byEnter");  // else a click on START
    QTest::newRow("Enter on START") << true;
    QTest::newRow("click on START") << false;
}

// Guards START reached while the results are open (the settings window given
// the keyboard again behind them): a second stage beside the results, and
// two results windows after it. The results come back to the front instead,
// and nothing else happens.
void TestResultsWindow::startBehindTheResults()
{
    QFETCH(bool, byEnter);
    Played p(3, "RRRRRRRRRR", "95.5");
    QPointer<frmMentalMultiplication_Fin> w = p.open();
    QVERIFY(waitForKeyboard(w.data()));
    p.settings->settingsFile().waitForSaves();
    const std::string settingsFile = readFile(p.dir.filePath("settings.xml").toStdString());

    p.settings->activateWindow();
    QVERIFY(waitForKeyboard(p.settings.get()));
    if (byEnter)
        QTest::keyClick(p.settings->btnStart, Qt::Key_Return);
    else
        QTest::mouseClick(p.settings->btnStart, Qt::LeftButton);

    QVERIFY(!p.settings->flow().stageWindow());
    QCOMPARE(p.settings->flow().resultsWindow(), w.data());
    QVERIFY(w->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), w.data());
    QCOMPARE(p.settings->flow().stageOpen(), 1);
    p.settings->settingsFile().waitForSaves();
    QCOMPARE(readFile(p.dir.filePath("settings.xml").toStdString()), settingsFile);
}

QTEST_MAIN(TestResultsWindow)
#include "tst_resultswindow.moc"
