#include "records/frmRecords.h"

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "records/History.h"
#include "records/RecordsList.h"
#include "records/RecordsScreen.h"
#include "results/ResultsScreen.h"
#include "results/ReviewGrid.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/MarkedDigitsPainting.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/HistoryLock.h"
#include "support/LongReadsGate.h"
#include "support/MessageBoxes.h"
#include "support/UserInput.h"
#include "support/WindowPixels.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sqlite3.h>

using records::FiguresTable;
using records::QuestionsTable;
using records::StageHistory;

namespace {

constexpr std::int64_t day = 24 * 3600;
constexpr std::int64_t firstDay = 1'700'000'000;  // 2023-11-14 UTC

// A stage of N-digit questions in `format`: `rightCount` questions right
// (the first ones), each current for 3000 + 100 q milliseconds, and the
// wrong ones answered with `wrongAnswer` against the product 123456.
StageHistory stageOf(std::int64_t playedAt, int digitCount, int format, std::int64_t score, int rightCount = 10,
                     const std::string &wrongAnswer = "124466")
{
    StageHistory s;
    s.playedAt = playedAt;
    s.digitCount = digitCount;
    s.questionFormat = format;
    s.timeLimit = 120;
    s.usedHundredths = 6000;
    s.rightCount = rightCount;
    s.scoreThousandths = score;
    for (int q = 0; q < 10; ++q) {
        records::QuestionHistory question;
        question.multiplicand = "384";
        question.multiplier = "321";
        question.product = "123456";
        question.right = q < rightCount;
        question.answer = question.right ? question.product : wrongAnswer;
        question.firstDigitMs = 1000 * q;
        // 0.4 s of thinking from the second question on.
        question.firstCurrentMs = std::max(1000 * q - 400, 0);
        question.currentMs = 3000 + 100 * q;
        s.questions.push_back(question);
    }
    return s;
}

// The settings window on its own settings file and history, shown, with
// N-digit questions in the first format chosen.
struct Settings
{
    explicit Settings(int digitCount = 4)
    {
        const std::filesystem::path folder(dir.path().toStdString());
        window = std::make_unique<frmMain>(folder / "settings.xml", QGuiApplication::primaryScreen());
        window->flow().setHistoryPath(folder / "history.sqlite3");
        window->load();
        window->cmbSoruTipi->setCurrentIndex(digitCount - 3);
        window->show();
        window->activateWindow();
    }
    ~Settings() { window.reset(); }

    void store(const std::vector<StageHistory> &stages)
    {
        for (const StageHistory &s : stages)
            window->flow().history().keep(s);
        window->flow().history().waitUntilIdle();
        QCOMPARE(window->flow().history().waitingCount(), size_t{0});
    }

    // The records window as Ctrl+R opens it on the active settings window.
    frmRecords *open()
    {
        if (!waitForKeyboard(window.get()))
            return nullptr;
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        frmRecords *records = window->flow().recordsWindow();
        if (records && !QTest::qWaitForWindowExposed(records))
            return nullptr;
        return records;
    }

    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
};

}  // namespace

class TestFrmRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void figures_data();
    void figures();
    void plotPoints_data();
    void plotPoints();
    void wrongDigitsMarked_data();
    void wrongDigitsMarked();
    void emptyHistory();
    void unusableHistoryIsSaid_data();
    void unusableHistoryIsSaid();
    void finishBackToSettings_data();
    void finishBackToSettings();
    void startBehindTheRecords();
    void reopenedAtOnce_data();
    void reopenedAtOnce();
    void rightAfterTheResults_data();
    void rightAfterTheResults();
    void clearAsks_data();
    void clearAsks();
    void wayIn_data();
    void wayIn();
    void linkBesideTheAddress();

    void stageListAndReview_data();
    void stageListAndReview();
    void typesInTheWindow();
    void downFromNoType();
    void keyboardReachesEverything();
    void exportWritesTheHistory_data();
    void exportWritesTheHistory();
    void exportLeavesTheWindowFree();
    void waitingStagesAreSaid();
    void noticePaintsItsLineAlone();
    void mistakeBars();
    void bestLabelClearOfTheLines();
    void listFiguresWhole_data();
    void listFiguresWhole();
    void slashWithoutAGap();
    void practiceTypes();
};

void TestFrmRecords::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestFrmRecords::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestFrmRecords::figures_data()
{
    QTest::addColumn<QList<qint64>>("scores");  // of 4 x 4 stacked stages, oldest first, a day apart
    QTest::addColumn<QStringList>("expected");  // stages played, best, last ten in rows of four, their average

    QTest::newRow("three stages") << QList<qint64>{7500, 12565, 9000}
                                  << QStringList{"3", "12.565  (2023-11-15)", "9   12.565   7.5", "", "", "9.688"};
    QTest::newRow("twelve stages: the first two out of the last ten, the earliest best kept")
        << QList<qint64>{20000, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000}
        << QStringList{"12", "20  (2023-11-14)", "20   10   9   8", "7   6   5   4", "3   2", "7.4"};
}

// Guards the records window showing another question type's figures, the
// last ten out of order or the best score without its date.
void TestFrmRecords::figures()
{
    QFETCH(QList<qint64>, scores);
    QFETCH(QStringList, expected);

    Settings s(4);
    std::vector<StageHistory> stages;
    for (int i = 0; i < scores.size(); ++i)
        stages.push_back(stageOf(firstDay + i * day, 4, 1, scores[i], 7));
    stages.push_back(stageOf(firstDay, 5, 1, 99000));  // another type
    stages.push_back(stageOf(firstDay, 4, 2, 99000));  // another format
    s.store(stages);

    frmRecords *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("RECORDS"));
    QCOMPARE(w->geometry(), QRect(s.window->x(), s.window->y() + 25, s.window->width(), s.window->height() - 25));
    QCOMPARE(w->gFigures->text(FiguresTable::QuestionType, 1), QString("4 x 4, stacked"));
    QCOMPARE(w->gFigures->text(FiguresTable::StagesPlayed, 1), expected[0]);
    QCOMPARE(w->gFigures->text(FiguresTable::Best, 1), expected[1]);
    QCOMPARE(w->gFigures->text(FiguresTable::LastTen, 1), expected[2]);
    QCOMPARE(w->gFigures->text(FiguresTable::LastTenMore, 1), expected[3]);
    QCOMPARE(w->gFigures->text(FiguresTable::LastTenRest, 1), expected[4]);
    QCOMPARE(w->gFigures->text(FiguresTable::LastTenAverage, 1), expected[5]);
    QCOMPARE(w->gFigures->text(FiguresTable::ShareRight, 1), QString("70 %"));
    // 3000 + 100 q over q = 0..9.
    QCOMPARE(w->gFigures->text(FiguresTable::AverageTime, 1), QString("3.45 sec."));
    // Nine of ten questions thought 0.4 s, the first none.
    QCOMPARE(w->gFigures->text(FiguresTable::AverageThinking, 1), QString("0.36 sec."));
    w->close();
}

void TestFrmRecords::plotPoints_data()
{
    QTest::addColumn<QList<qint64>>("scores");
    QTest::newRow("one stage") << QList<qint64>{4321};
    QTest::newRow("rising and falling") << QList<qint64>{1000, 9000, 0, 12565, 5000};
}

// Guards points drawn off where the plot's own scale puts them: each stage's
// point in the plot colour at the pixel plotPoints gives for it.
void TestFrmRecords::plotPoints()
{
    QFETCH(QList<qint64>, scores);
    Settings s;
    std::vector<StageHistory> stages;
    std::vector<records::ScorePoint> points;
    for (int i = 0; i < scores.size(); ++i) {
        stages.push_back(stageOf(firstDay + i * day, 4, 1, scores[i]));
        points.push_back({firstDay + i * day, scores[i]});
    }
    s.store(stages);
    frmRecords *w = s.open();
    QVERIFY(w);

    const records::PlotGeometry plot
        = records::plotGeometry(records::layoutRecordsScreen(w->width(), w->height()).plot, points);
    const QImage image = w->persistentImage();
    const QRgb pointColour = rgbColour(frmRecords::plotPoint).rgb();
    for (const records::PlotPoint &p : records::plotPoints(plot, points)) {
        // A 3 x 3 square centred on it, and nothing of its colour just above or below.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                QVERIFY2((opaquePixel(image, p.x + dx, p.y + dy) == pointColour) == (std::abs(dy) <= 1),
                         qPrintable(QString("(%1, %2)").arg(p.x + dx).arg(p.y + dy)));
    }
    // Nothing of the point colour outside those points' squares (which may
    // reach a pixel past the area's edges).
    int pointPixels = 0;
    const QRect area = QRect(plot.area.left, plot.area.top, plot.area.width, plot.area.height).adjusted(-1, -1, 1, 1);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pointPixels += opaquePixel(image, x, y) == pointColour;
    QCOMPARE(pointPixels, 9 * int(scores.size()));
    w->close();
}

void TestFrmRecords::wrongDigitsMarked_data()
{
    QTest::addColumn<QString>("answer");  // against 123456
    QTest::addColumn<QString>("marks");  // a cell each: x a wrong digit, _ a missing one, . plain

    QTest::newRow("one digit off") << "124456"
                                   << "..x...";
    QTest::newRow("two digits off") << "023450"
                                    << "x....x";
    QTest::newRow("one digit short: its place shown") << "23456"
                                                      << "_.....";
    QTest::newRow("one digit too many") << "1123456"
                                        << "x......";
}

// Guards the marks of a wrong answer landing on the wrong digits (or on the
// right answers), a too-short answer marking nothing, and a wrong answer red
// from end to end: wrong cells solid in the mark colour, a missing one
// outlined, the others plain with black digits.
void TestFrmRecords::wrongDigitsMarked()
{
    QFETCH(QString, answer);
    QFETCH(QString, marks);
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000), stageOf(firstDay + day, 4, 1, 6000, 8, answer.toStdString())});
    frmRecords *w = s.open();
    QVERIFY(w);

    const QImage image = w->persistentImage();
    const QuestionsTable table(w->layout().questions, records::reviewDigits(*w->reviewed()));
    const QRgb plain = rgbColour(results::colours::blockBack).rgb();
    auto cellOf = [&](int row, QuestionsTable::Column column, int index, int length) {
        const platform::PixelRect c = table.digitCell(row, column, index, length);
        return QRect(c.left, c.top, c.width, c.height);
    };
    auto reddish = [](QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; };
    // A plain digit: dark ink, none of it red.
    auto plainDigit = [&](const QRect &cell) {
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb p = opaquePixel(image, x, y);
                if (reddish(p))
                    return false;
                dark += qGray(p) < 110;
            }
        return dark > 0;
    };
    const int cells = int(marks.size());
    for (int row : {9, 10}) {  // the wrong ones
        for (int i = 0; i < cells; ++i) {
            const QRect cell = cellOf(row, QuestionsTable::Answer, i, cells);
            const QRgb corner = opaquePixel(image, cell.left(), cell.top());
            if (marks[i] == 'x') {
                QCOMPARE(corner, rgbColour(stage::markColours::wrongBack).rgb());
            } else if (marks[i] == '_') {
                QCOMPARE(corner, rgbColour(stage::markColours::missingEdge).rgb());
                QCOMPARE(opaquePixel(image, cell.center().x(), cell.center().y()),
                         rgbColour(stage::markColours::missingBack).rgb());
            } else {
                QCOMPARE(corner, plain);
                QVERIFY(plainDigit(cell));
            }
        }
        // Nothing drawn left of the cells.
        const QRect first = cellOf(row, QuestionsTable::Answer, 0, cells);
        QCOMPARE(opaquePixel(image, first.left() - 2, first.top()), plain);
    }
    for (int i = 0; i < 6; ++i) {
        const QRect right = cellOf(1, QuestionsTable::Answer, i, 6);  // a right one
        QCOMPARE(opaquePixel(image, right.left(), right.top()), plain);
        QVERIFY(plainDigit(cellOf(9, QuestionsTable::Product, i, 6)));
    }
    w->close();
}

// Guards an empty history showing garbage: zeros and dashes, no point drawn,
// no question listed.
void TestFrmRecords::emptyHistory()
{
    Settings s;
    s.store({stageOf(firstDay, 5, 1, 5000)});  // another type only
    frmRecords *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->gFigures->text(FiguresTable::StagesPlayed, 1), QString("0"));
    for (int row : {FiguresTable::Best, FiguresTable::LastTen, FiguresTable::LastTenAverage, FiguresTable::ShareRight,
                    FiguresTable::AverageTime, FiguresTable::AverageThinking})
        QCOMPARE(w->gFigures->text(row, 1), QString("-"));
    const QImage image = w->persistentImage();
    const platform::PixelRect a = w->plot().area;
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x)
            QVERIFY(opaquePixel(image, x, y) != rgbColour(frmRecords::plotPoint).rgb());
    const platform::PixelRect digit
        = QuestionsTable(w->layout().questions, QuestionsTable::maxDigits).digitCell(1, QuestionsTable::Product, 5, 6);
    for (int y = digit.top; y < digit.top + digit.height; ++y)
        for (int x = digit.left; x < digit.left + digit.width; ++x)
            QCOMPARE(opaquePixel(image, x, y), rgbColour(results::colours::blockBack).rgb());
    w->close();
}

void TestFrmRecords::unusableHistoryIsSaid_data()
{
    QTest::addColumn<bool>("newer");
    QTest::newRow("a history of ours") << false;
    QTest::newRow("a newer version's history") << true;
}

// Guards a history the program cannot use going unseen by the trainee: the
// records say so on a line of their own, in the wrong answers' red, and
// nothing is drawn there while the history is fine.
void TestFrmRecords::unusableHistoryIsSaid()
{
    QFETCH(bool, newer);
    Settings s;
    const std::filesystem::path file = std::filesystem::path(s.dir.path().toStdString()) / "history.sqlite3";
    if (newer) {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE t (x); PRAGMA user_version = 99", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    frmRecords *w = s.open();
    QVERIFY(w);
    const QString notice = QString::fromStdString(w->notice());
    QCOMPARE(notice.contains("newer version"), newer);
    QCOMPARE(notice.contains(QString::fromStdString(file.string())), newer);

    const QImage image = w->persistentImage();
    const platform::PixelRect r = w->layout().notice;
    int red = 0;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            // The glyphs' edges blend the red ink into the window's blue:
            // any pixel far redder than the background counts.
            const QColor c(opaquePixel(image, x, y));
            red += c.red() > c.blue() + 60 && c.red() > c.green() + 60 ? 1 : 0;
        }
    // How many depends on the line's text, which holds a temporary folder's
    // random name: a margin well below a line's worth, well above none.
    if (newer)
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    else
        QCOMPARE(red, 0);
    w->close();
}

void TestFrmRecords::finishBackToSettings_data()
{
    QTest::addColumn<bool>("byEscape");  // else FINISH
    QTest::newRow("FINISH") << false;
    QTest::newRow("Escape") << true;
}

// Guards FINISH (or Escape) leaving the records anywhere but the settings
// screen: stageOpen stays 0, the settings window active again and drawn as
// the settings screen, the records window destroyed. While the records are
// open the settings window's top shows the competition header, as behind a
// stage, not the settings screen's logo cut in half.
void TestFrmRecords::finishBackToSettings()
{
    QFETCH(bool, byEscape);
    Settings s;
    QVERIFY(settingsTopDrawn(s.window->persistentImage(), s.window->width()));
    QPointer<frmRecords> w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w.data()));
    QVERIFY(!settingsTopDrawn(s.window->persistentImage(), s.window->width()));
    QVERIFY(!s.window->lbRecords->isVisible());
    QCOMPARE(w->btnFinish->caption(), QString("FINISH"));
    if (byEscape)
        QTest::keyClick(w.data(), Qt::Key_Escape);
    else
        clickAsUser(w->btnFinish);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(s.window->flow().stageOpen(), 0);
    QVERIFY(waitForKeyboard(s.window.get()));
    QVERIFY(!s.window->flow().recordsWindow());
    QVERIFY(settingsTopDrawn(s.window->persistentImage(), s.window->width()));
    QVERIFY(s.window->lbRecords->isVisible());
}

// Guards START reached while the records are open (the settings window given
// the keyboard again behind them): a stage opened beside the records. The
// records come back to the front instead, and nothing starts.
void TestFrmRecords::startBehindTheRecords()
{
    Settings s;
    QPointer<frmRecords> w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w.data()));
    s.window->activateWindow();
    QVERIFY(waitForKeyboard(s.window.get()));
    QTest::keyClick(s.window->btnStart, Qt::Key_Return);
    QVERIFY(!s.window->flow().stageWindow());
    QCOMPARE(s.window->flow().stageOpen(), 0);
    QCOMPARE(s.window->flow().recordsWindow(), w.data());
    QTRY_COMPARE(QApplication::activeWindow(), w.data());
}

void TestFrmRecords::reopenedAtOnce_data()
{
    QTest::addColumn<bool>("finish");  // FINISH, else a close request from the desktop
    QTest::newRow("FINISH, then the link") << true;
    QTest::newRow("close request, then the link") << false;
}

// Guards a way in lost when it comes in the same batch of input as the
// leaving of the records: the window then closing, its destruction pending,
// shown again and destroyed under the trainee. A new records window opens
// and stays.
void TestFrmRecords::reopenedAtOnce()
{
    QFETCH(bool, finish);
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000)});
    QPointer<frmRecords> first = s.open();
    QVERIFY(first);
    QVERIFY(waitForKeyboard(first.data()));
    if (finish) {
        clickAsUser(first->btnFinish);
    } else {
        QCloseEvent close;
        QCoreApplication::sendEvent(first->windowHandle(), &close);
    }
    // No turn of the event loop in between.
    QTest::mouseClick(s.window->lbRecords, Qt::LeftButton);
    QTRY_VERIFY(first.isNull());
    QPointer<frmRecords> second = s.window->flow().recordsWindow();
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second.data()));
    QCOMPARE(second->summary().stagesPlayed, 1);
    second->close();
}

void TestFrmRecords::rightAfterTheResults_data()
{
    QTest::addColumn<bool>("finish");  // FINISH, else a close request from the desktop
    QTest::newRow("FINISH, then the link") << true;
    QTest::newRow("close request, then the link") << false;
}

// Guards the way in refused right after the results are left: their window,
// closed and waiting for its destruction, still counted as open. The records
// open, with the stage just played in them.
void TestFrmRecords::rightAfterTheResults()
{
    QFETCH(bool, finish);
    Settings s(3);
    FakeMonotonicClock clock(10'000);
    s.window->flow().setStageSeams(clock, stage::newStageDraws());
    QVERIFY(waitForKeyboard(s.window.get()));
    QTest::mouseClick(s.window->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stage = s.window->flow().stageWindow();
    QVERIFY(stage);
    QTRY_VERIFY(!stage->session().firstActivation());
    clock.advance(stage->session().concentrationSeconds() * 1000);
    stage->concentrationTick();
    clock.advance((stage->session().stageTimeLimit() + 1) * 1000);
    stage->stageClockTick();  // the limit: the stage ends, the results open
    QPointer<frmMentalMultiplication_Fin> results = s.window->flow().resultsWindow();
    QVERIFY(results);
    QVERIFY(waitForKeyboard(results.data()));

    if (finish) {
        clickAsUser(results->btnFinish);
    } else {
        QCloseEvent close;
        QCoreApplication::sendEvent(results->windowHandle(), &close);
    }
    // No turn of the event loop in between.
    QTest::mouseClick(s.window->lbRecords, Qt::LeftButton);
    QPointer<frmRecords> records = s.window->flow().recordsWindow();
    QVERIFY(records);
    QTRY_VERIFY(results.isNull());
    QVERIFY(QTest::qWaitForWindowExposed(records.data()));
    QCOMPARE(records->summary().stagesPlayed, 1);
    records->returnToSettings();
    QTRY_VERIFY(records.isNull());
}

void TestFrmRecords::clearAsks_data()
{
    QTest::addColumn<QString>("answer");  // "yes", "no", or "enter"
    QTest::addColumn<bool>("held");  // another program holds the history
    QTest::addColumn<bool>("yes");  // the history cleared
    QTest::newRow("No keeps the history") << "no" << false << false;
    QTest::newRow("Yes clears it") << "yes" << false << true;
    QTest::newRow("Enter keeps it") << "enter" << false << false;
    QTest::newRow("Yes while another program holds it") << "yes" << true << false;
}

// Guards CLEAR deleting without asking, ignoring the answer, or deleting on
// a stray Enter: No and Enter keep every stage, Yes clears them and the
// window shows the empty records; a history that could not be cleared is
// shown again as it is, and the notice line says so.
void TestFrmRecords::clearAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, held);
    QFETCH(bool, yes);
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000), stageOf(firstDay, 6, 1, 5000)});
    std::optional<ExclusiveHolder> holder;
    if (held) {
        holder.emplace(std::filesystem::path(s.dir.path().toStdString()) / "history.sqlite3");
        QVERIFY(holder->held);
    }
    frmRecords *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->btnClear->caption(), QString("CLEAR"));

    // The box is answered from inside its own loop, once it is there.
    QString asked;
    bool answering = true;
    whenBoxOpens([&](QMessageBox *box) {
        answering = false;
        asked = box->text();
        if (answer == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(answer == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    clickAsUser(w->btnClear);
    QVERIFY(!answering);
    QCOMPARE(asked, QString(frmRecords::clearQuestion));
    QCOMPARE(s.window->flow().history().summary(4, 1).stagesPlayed, yes ? 0 : 1);
    QCOMPARE(s.window->flow().history().summary(6, 1).stagesPlayed, yes ? 0 : 1);
    QTRY_COMPARE(w->gFigures->text(FiguresTable::StagesPlayed, 1), QString(yes ? "0" : "1"));
    QCOMPARE(w->notice().find("could not be cleared") != std::string::npos, held);
    QCOMPARE(w->gFigures->text(FiguresTable::Best, 1), QString(yes ? "-" : "5  (2023-11-14)"));
    const records::PlotPoint lone = records::plotPoints(w->plot(), {{firstDay, 5000}}).front();
    QCOMPARE(opaquePixel(w->persistentImage(), lone.x, lone.y) == rgbColour(frmRecords::plotPoint).rgb(), !yes);
    w->close();
}

void TestFrmRecords::wayIn_data()
{
    QTest::addColumn<QString>("how");  // "link" or "shortcut"
    QTest::addColumn<int>("stageOpen");
    QTest::addColumn<bool>("opens");

    QTest::newRow("link on the settings screen") << "link" << 0 << true;
    QTest::newRow("Ctrl+R on the settings screen") << "shortcut" << 0 << true;
    QTest::newRow("link during a stage") << "link" << 1 << false;
    QTest::newRow("Ctrl+R during a stage") << "shortcut" << 1 << false;
}

// Guards the records opening over a stage or its results: only with
// stageOpen 0 does the link or Ctrl+R open them, with the chosen type.
void TestFrmRecords::wayIn()
{
    QFETCH(QString, how);
    QFETCH(int, stageOpen);
    QFETCH(bool, opens);
    Settings s(6);
    s.store({stageOf(firstDay, 6, 1, 5000)});
    s.window->flow().setStageOpen(stageOpen);
    s.window->temelYarismaEkraniCiz();
    QVERIFY(waitForKeyboard(s.window.get()));
    QCOMPARE(s.window->lbRecords->isVisible(), stageOpen == 0);

    if (how == "link")
        QTest::mouseClick(s.window->lbRecords, Qt::LeftButton);
    else
        QTest::keyClick(s.window.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(bool(s.window->flow().recordsWindow()), opens);
    if (opens) {
        QCOMPARE(s.window->flow().recordsWindow()->summary().stagesPlayed, 1);
        QVERIFY(waitForKeyboard(s.window->flow().recordsWindow()));
        // Ctrl+R on the records window itself makes no second one.
        QTest::keyClick(s.window->flow().recordsWindow(), Qt::Key_R, Qt::ControlModifier);
        int open = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            open += window->objectName() == "frmRecords";
        QCOMPARE(open, 1);
        s.window->flow().recordsWindow()->close();
    }
    s.window->flow().setStageOpen(0);
}

// Guards the link moving anything or looking unlike the address: it stands
// 20 pixels left of lbKucukURL on the same line, in its font and colours,
// with its shadow one pixel down and right.
void TestFrmRecords::linkBesideTheAddress()
{
    Settings s;
    QLabel *link = s.window->lbRecords;
    QLabel *address = s.window->lbKucukURL;
    QCOMPARE(link->text(), QString("RECORDS"));
    QCOMPARE(link->font(), address->font());
    QCOMPARE(link->y(), address->y());
    QCOMPARE(link->x() + link->width() + 20, address->x());
    QCOMPARE(s.window->lbRecordsGolge->pos(), link->pos() + QPoint(1, 1));
    QCOMPARE(link->palette().color(QPalette::WindowText), address->palette().color(QPalette::WindowText));
    QCOMPARE(s.window->lbRecordsGolge->palette().color(QPalette::WindowText),
             s.window->lbKucukURLGolge->palette().color(QPalette::WindowText));
    QCOMPARE(link->cursor().shape(), address->cursor().shape());
}

namespace {

// The key pressed where the keyboard is in the records window.
void press(frmRecords *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target && target->window() == w, "the keyboard is not in the records window");
    QTest::keyClick(target, key, modifiers);
}

}  // namespace

void TestFrmRecords::stageListAndReview_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");  // 0 the newest
    QTest::addColumn<bool>("byClick");
    QTest::newRow("as opened: the newest") << QList<int>{} << 0 << false;
    QTest::newRow("Down three times") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 3 << false;
    QTest::newRow("End: the oldest, far below the first page")
        << QList<int>{Qt::Key_End, Qt::Key_Return} << 299 << false;
    QTest::newRow("Page Down, then Up") << QList<int>{Qt::Key_PageDown, Qt::Key_Up} << -1 << false;
    QTest::newRow("End, then Page Up: inside a later page of the list")
        << QList<int>{Qt::Key_End, Qt::Key_PageUp} << -2 << false;
    QTest::newRow("a click on the fifth row") << QList<int>{} << 4 << true;
}

// Guards the review showing another stage than the one chosen in the list
// (the list's rows read in pages: one off at a page's edge), the list out of
// the newest-first order, and a stage's questions, times or answers not
// those the history holds for it.
void TestFrmRecords::stageListAndReview()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(bool, byClick);
    Settings s;
    std::vector<StageHistory> stages;
    for (int i = 0; i < 300; ++i) {
        StageHistory stage = stageOf(firstDay + i * 3600, 4, 1, 1000 + i, i % 11, "12" + std::to_string(i));
        stage.entryDirection = i % 2;
        stage.usedHundredths = 5000 + i;
        stages.push_back(stage);
    }
    s.store(stages);
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    QCOMPARE(QApplication::focusWidget(), w->lstStages);
    QCOMPARE(w->lstStages->rowCount(), 300);
    for (int key : keys)
        press(w, Qt::Key(key));
    if (byClick)
        clickAsUser(w->lstStages, QPoint(40, records::listRowHeight * (row + 1) + 1 + records::listRowHeight / 2));
    // -1: a page down and one up; -2: a page up from the end.
    if (row == -1)
        row = w->lstStages->visibleRows() - 2;
    if (row == -2)
        row = 299 - (w->lstStages->visibleRows() - 1);
    QCOMPARE(w->lstStages->currentRow(), row);
    QVERIFY(w->reviewed());
    QCOMPARE(*w->reviewed(), stages[std::size_t(299 - row)]);
    // The list's row says the same stage.
    QVERIFY(w->lstStages->currentRow() >= w->lstStages->firstVisibleRow());
    QVERIFY(w->lstStages->currentRow() < w->lstStages->firstVisibleRow() + w->lstStages->visibleRows());
    w->close();
}

// Guards the type table leaving the window on the type it was opened with:
// choosing another type by keyboard or mouse shows its figures, stages and
// newest stage, and the type table lists every type played with its figures.
void TestFrmRecords::typesInTheWindow()
{
    Settings s(4);
    s.store({stageOf(firstDay, 4, 1, 5000), stageOf(firstDay + day, 4, 1, 7000),
             stageOf(firstDay + 2 * day, 4, 1, 6000), stageOf(firstDay, 6, 2, 8000),
             stageOf(firstDay + 3 * day, 6, 2, 12565), stageOf(firstDay, 3, 1, 4000)});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    QCOMPARE(w->types().size(), size_t(3));
    QCOMPARE(w->types()[1], (records::TypeRecord{4, 1, 3, 7000, 6000, firstDay + 2 * day}));
    QCOMPARE(w->lstTypes->currentRow(), 1);

    press(w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->lstTypes);
    press(w, Qt::Key_Down);
    QCOMPARE(w->digitCount(), 6);
    QCOMPARE(w->questionFormat(), 2);
    QCOMPARE(w->gFigures->text(FiguresTable::QuestionType, 1), QString("6 x 6, on one line"));
    QCOMPARE(w->gFigures->text(FiguresTable::StagesPlayed, 1), QString("2"));
    QCOMPARE(w->lstStages->rowCount(), 2);
    QCOMPARE(w->lstStages->currentRow(), 0);
    QVERIFY(w->reviewed());
    QCOMPARE(w->reviewed()->scoreThousandths, 12565);

    press(w, Qt::Key_Home);
    QCOMPARE(w->digitCount(), 3);
    QCOMPARE(w->lstStages->rowCount(), 1);

    clickAsUser(w->lstTypes, QPoint(40, records::listRowHeight * 2 + 1 + records::listRowHeight / 2));
    QCOMPARE(w->digitCount(), 4);
    QCOMPARE(w->reviewed()->scoreThousandths, 6000);
    w->close();
}

// Guards the first Down in the type table skipping its first row when the
// records were opened on a type never played (no row is current then).
void TestFrmRecords::downFromNoType()
{
    Settings s(4);
    s.store({stageOf(firstDay, 3, 1, 4000), stageOf(firstDay, 5, 1, 5000)});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    QCOMPARE(w->lstTypes->currentRow(), -1);
    press(w, Qt::Key_Tab);
    press(w, Qt::Key_Down);
    QCOMPARE(w->digitCount(), 3);
    QCOMPARE(w->lstTypes->currentRow(), 0);
    w->close();
}

// Guards a part of the window the keyboard cannot reach: Tab goes round the
// stage list, the type table and the three buttons, and Enter on FINISH
// leaves as a click does.
void TestFrmRecords::keyboardReachesEverything()
{
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000)});
    QPointer<frmRecords> w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w.data()));
    const QList<QWidget *> order{w->lstStages, w->lstTypes, w->btnClear, w->btnExport, w->btnFinish, w->lstStages};
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (int i = 1; i < order.size(); ++i) {
        press(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    press(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->btnFinish);
    press(w, Qt::Key_Return);
    QTRY_VERIFY(w.isNull());
    QVERIFY(waitForKeyboard(s.window.get()));
}

void TestFrmRecords::exportWritesTheHistory_data()
{
    QTest::addColumn<QString>("chosen");  // under the test's folder; "" for a cancelled dialog
    QTest::addColumn<bool>("written");
    QTest::newRow("a file named") << "history.csv" << true;
    QTest::newRow("the dialog cancelled") << "" << false;
    QTest::newRow("a folder that is not there") << "missing/history.csv" << false;
}

// Guards EXPORT writing nothing or something else than the whole history,
// writing when the trainee cancelled, and a failure going unsaid.
void TestFrmRecords::exportWritesTheHistory()
{
    QFETCH(QString, chosen);
    QFETCH(bool, written);
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000), stageOf(firstDay + day, 7, 2, 6000)});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    const QString file = chosen.isEmpty() ? QString() : s.dir.filePath(chosen);
    QString suggested;
    w->setExportFileChooser([&](QWidget *parent, const QString &suggestion) {
        suggested = suggestion;
        return parent == w ? file : QString();
    });
    press(w, Qt::Key_Tab);
    press(w, Qt::Key_Tab);
    press(w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->btnExport);
    press(w, Qt::Key_Space);
    // Offered in the documents or home folder, never where the program was
    // started.
    QVERIFY(suggested.endsWith(".csv"));
    QVERIFY(suggested.startsWith(QDir::homePath()));
    // Written on the history's own thread: the notice says when it is done.
    if (!chosen.isEmpty())
        QTRY_VERIFY(w->notice().find(written ? "exported to" : "could not be exported") != std::string::npos);
    QCOMPARE(QFileInfo::exists(file), written);
    if (written) {
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // A header, a row per question of both stages, and the last line's end.
        QCOMPARE(lines.size(), 1 + 20 + 1);
        QVERIFY(lines[0].startsWith("stage,played_at,"));
        QVERIFY(w->notice().find("exported to " + file.toStdString()) != std::string::npos);
    } else if (chosen.isEmpty()) {
        QCOMPARE(w->notice(), std::string());
    } else {
        QVERIFY(w->notice().find("could not be exported") != std::string::npos);
    }
    w->close();
}

// Guards EXPORT freezing the window while it writes (1.4 s for 100,000
// stages), and a stopped export leaving a file: the export runs off the
// window's thread, the keyboard goes on reviewing stages meanwhile, the
// notice line says how it stands, and EXPORT again stops it, leaving no
// file.
void TestFrmRecords::exportLeavesTheWindowFree()
{
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000), stageOf(firstDay + day, 4, 1, 6000)});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    const QString file = s.dir.filePath("history.csv");
    w->setExportFileChooser([&](QWidget *, const QString &) { return file; });
    std::optional<LongReadsGate> gate(std::in_place, s.window->flow().history());
    clickAsUser(w->btnExport);
    QCOMPARE(QString::fromStdString(w->notice()),
             "Exporting the whole history to " + file + " (EXPORT again stops it).");
    // The stage list answers while the export waits for its thread.
    w->lstStages->setFocus();
    QCOMPARE(w->reviewed()->playedAt, firstDay + day);
    press(w, Qt::Key_Down);
    QCOMPARE(w->reviewed()->playedAt, firstDay);
    clickAsUser(w->btnExport);
    gate.reset();
    QTRY_COMPARE(QString::fromStdString(w->notice()), "The export to " + file + " was stopped; no file was written.");
    s.window->flow().history().waitUntilIdle();
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(QDir(s.dir.path()).entryList(QStringList{"*.csv*", ".history.csv*"}, QDir::Files | QDir::Hidden),
             QStringList());
    w->close();
}

// Guards stages waiting for the history going unsaid in the records (they
// were said on standard error alone), and the records staying without them
// once stored: the notice line says how many wait and why, and when the
// other program lets go they are stored with nobody asking, the line empties
// and the records show them.
void TestFrmRecords::waitingStagesAreSaid()
{
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000)});
    std::optional<ExclusiveHolder> holder(std::in_place,
                                          std::filesystem::path(s.dir.path().toStdString()) / "history.sqlite3");
    QVERIFY(holder->held);
    s.window->flow().history().keep(stageOf(firstDay + day, 4, 1, 6000));
    s.window->flow().history().waitUntilIdle();
    frmRecords *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->summary().stagesPlayed, 1);
    QVERIFY2(w->notice().starts_with("1 stage waits to be stored in the history"), w->notice().c_str());
    QVERIFY(w->notice().find("another program holds it") != std::string::npos);
    holder.reset();
    QTRY_COMPARE_WITH_TIMEOUT(w->summary().stagesPlayed, 2, 2 * int(records::HistoryKeeper::longestRetry.count()));
    QCOMPARE(w->notice(), std::string());
    QCOMPARE(w->gFigures->text(FiguresTable::StagesPlayed, 1), QString("2"));
    QCOMPARE(w->reviewed()->playedAt, firstDay + day);
    w->close();
}

// Guards the notice line painting the whole window, its lists and tables
// included, each time it changes: an export says how far it is a hundred
// times, and each whole repaint kept input waiting for tens of milliseconds
// on a busy machine. Only the line is painted again.
void TestFrmRecords::noticePaintsItsLineAlone()
{
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 5000)});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    struct PaintLog : QObject {
        QList<std::pair<QWidget *, QRect>> painted;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted.append({static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event)->rect()});
            return false;
        }
    } log;
    w->installEventFilter(&log);
    const QList<QWidget *> controls = w->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->installEventFilter(&log);
    QCoreApplication::processEvents();
    log.painted.clear();

    w->historyChanged();
    QTRY_VERIFY(!log.painted.isEmpty());
    QCoreApplication::processEvents();
    const QRect line = platform::toRect(w->layout().notice);
    for (const auto &[widget, rect] : log.painted) {
        const QRect inWindow(widget->mapTo(w, rect.topLeft()), rect.size());
        QVERIFY2(line.contains(inWindow), qPrintable(QString("%1 painted at %2,%3 %4 x %5")
                                                         .arg(widget->objectName())
                                                         .arg(inWindow.x())
                                                         .arg(inWindow.y())
                                                         .arg(inWindow.width())
                                                         .arg(inWindow.height())));
    }
    w->close();
}

// Guards the chart of wrong digits counting other positions than those wrong,
// or reading them from the left: a carry missed into the third digit from the
// units in every wrong answer gives one full bar there and no other.
void TestFrmRecords::mistakeBars()
{
    Settings s;
    // 123456 answered 123756 (hundreds wrong) in the wrong questions.
    s.store({stageOf(firstDay, 4, 1, 5000, 7, "123756"), stageOf(firstDay + day, 4, 1, 6000, 8, "123756")});
    frmRecords *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->summary().mistakes.wrongDigits, 5);
    const records::MistakeChart chart = records::mistakeChart(w->layout().mistakes, w->summary().mistakes, 8);
    const QImage image = w->persistentImage();
    const QRgb bar = rgbColour(frmRecords::mistakeBar).rgb();
    for (const records::MistakeChart::Bar &b : chart.barList) {
        const int x = b.column.left + b.column.width / 2;
        const int y = b.column.top + b.column.height - 2;
        QCOMPARE(opaquePixel(image, x, y) == bar, b.position == 3);
        QCOMPARE(b.bar.height == b.column.height, b.position == 3);
    }
    w->close();
}

// Guards the label "best" drawn over the score line or the average: around
// a best stage between two close scores, no pixel of either line lies where
// the label is, and the label is there.
void TestFrmRecords::bestLabelClearOfTheLines()
{
    Settings s;
    s.store({stageOf(firstDay, 4, 1, 9000), stageOf(firstDay + day, 4, 1, 12000),
             stageOf(firstDay + 2 * day, 4, 1, 11000), stageOf(firstDay + 3 * day, 4, 1, 11500)});
    frmRecords *w = s.open();
    QVERIFY(w);
    const std::vector<records::ScorePoint> &scores = w->summary().allScores;
    const records::PlotPoint best = records::plotPoints(w->plot(), scores)[1];
    const QFontMetrics metrics(platform::pointFont("Tahoma", 7.5));
    const platform::PixelRect label
        = records::bestLabel(w->plot(), best, metrics.horizontalAdvance(frmRecords::bestText), metrics.height());
    const QImage image = w->persistentImage();
    int labelInk = 0;
    for (int y = label.top; y < label.top + label.height; ++y)
        for (int x = label.left; x < label.left + label.width; ++x) {
            const QRgb p = opaquePixel(image, x, y);
            QVERIFY2(p != rgbColour(frmRecords::plotLine).rgb() && p != rgbColour(frmRecords::averageLine).rgb(),
                     qPrintable(QString("a line at (%1, %2)").arg(x).arg(y)));
            labelInk += qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40;
        }
    QVERIFY(labelInk > 10);
    w->close();
}

void TestFrmRecords::listFiguresWhole_data()
{
    QTest::addColumn<bool>("types");  // the type table, else the stage list
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const std::string point = ".";
    const QString widestScore = QString::fromStdString(results::scoreText(records::widestScoreThousandths, point));
    const QString widestCount = QString::number(records::widestCount);
    const records::TypeRecord many{3, 1, 100'001, 12565, 9688, firstDay};
    QTest::newRow("type table: the type") << true << 0 << "10 x 10 stacked";
    QTest::newRow("type table: 100,001 stages")
        << true << 1 << QString::fromStdString(records::typeRowTexts(many, point)[1]);
    QTest::newRow("type table: the largest count") << true << 1 << widestCount;
    QTest::newRow("type table: the largest best score") << true << 2 << widestScore;
    QTest::newRow("type table: the largest average") << true << 3 << widestScore;
    QTest::newRow("type table: the last date") << true << 4 << QString::fromStdString(records::dateText(firstDay));
    QTest::newRow("stage list: date and time") << false << 0 << QString::fromStdString(records::dateTimeText(firstDay));
    QTest::newRow("stage list: the largest score") << false << 1 << widestScore;
    QTest::newRow("stage list: ten right") << false << 2 << "10";
    QTest::newRow("stage list: the longest time") << false << 3 << "1410.00 / 1410";
}

namespace {

// The list of every type (or of the stages) as the records window sizes it,
// with more rows than it shows (so its scroll bar takes its room), its first
// row holding `text` in `column` and nothing else; and the columns that row
// has ink in.
std::pair<int, int> inkOfOneFigure(bool types, int column, const QString &text, int &rowsRight)
{
    QWidget parent;
    RecordsList list(types ? records::typeColumns() : records::stageColumns(), &parent);
    const records::RecordsScreenLayout l = records::layoutRecordsScreen(1024, 743);
    list.resize(l.types.width, types ? l.types.height : l.stages.height);
    const int columns = int((types ? records::typeColumns() : records::stageColumns()).captions.size());
    list.setRows(
        40,
        [&](int row) {
            std::vector<std::string> cells(static_cast<std::size_t>(columns));
            if (row == 0)
                cells[std::size_t(column)] = text.toStdString();
            return cells;
        },
        -1);
    parent.resize(l.types.width, l.types.height);
    parent.show();
    const QImage image = list.grab().toImage();
    const QScrollBar *bar = list.findChild<QScrollBar *>();
    rowsRight = bar && bar->isVisible() ? bar->geometry().left() - 1 : list.width() - 2;
    int first = INT_MAX, last = INT_MIN;
    const int top = 1 + records::listRowHeight;
    for (int y = top; y < top + records::listRowHeight; ++y)
        for (int x = 0; x <= rowsRight; ++x)
            if (qGray(image.pixel(x, y)) < 190) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

}  // namespace

// Guards figures cut in the lists ("00001" for 100,001 stages): the largest
// count and score a column is sized for, a date and the type drawn whole in
// the plain face, clear of the scroll bar.
void TestFrmRecords::listFiguresWhole()
{
    QFETCH(bool, types);
    QFETCH(int, column);
    QFETCH(QString, text);
    int rowsRight = 0;
    const auto [first, last] = inkOfOneFigure(types, column, text, rowsRight);
    const QRect whole = QFontMetrics(platform::pointFont("Tahoma", records::listFontPoints)).tightBoundingRect(text);
    // Whole, and clear of the scroll bar (ink under it is not looked at).
    QVERIFY2(last - first + 1 >= whole.width() - 1,
             qPrintable(QString("ink %1..%2 for a text %3 wide").arg(first).arg(last).arg(whole.width())));
}

// Guards the gap the bold face leaves after "/" ("95.50 /  120", and in the
// paths of the notice line): in the face the lists and the notice draw in,
// the slash between two spaces of "0 / 0" stands as far from either zero.
void TestFrmRecords::slashWithoutAGap()
{
    QWidget parent;
    RecordsList list(records::stageColumns(), &parent);
    list.resize(320, 200);
    list.setRows(
        1,
        [](int) {
            return std::vector<std::string>{"0 / 0", "", "", ""};
        },
        -1);
    parent.resize(320, 200);
    parent.show();
    const QImage image = list.grab().toImage();
    const int top = 1 + records::listRowHeight;
    // Columns with any ink (a pixel darker than the row's pale blue).
    std::vector<bool> ink(std::size_t(image.width()));
    for (int y = top; y < top + records::listRowHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ink[std::size_t(x)] = true;
    // The blank runs between the first and the last ink: one each side of
    // the slash.
    std::vector<int> runs;
    const auto firstInk = std::find(ink.begin(), ink.end(), true) - ink.begin();
    const auto lastInk = ink.rend() - std::find(ink.rbegin(), ink.rend(), true) - 1;
    int run = 0;
    for (auto x = firstInk; x <= lastInk; ++x) {
        if (!ink[std::size_t(x)]) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    QCOMPARE(int(runs.size()), 2);
    QVERIFY2(std::abs(runs[0] - runs[1]) <= 1,
             qPrintable(QString("%1 blank columns before the slash, %2 after").arg(runs[0]).arg(runs[1])));
}

// Guards practice in the records: its types listed after the competition's
// as rows of their own, a practice type's figures, list and review apart
// from the competition's (its best as right answers of ten), the time by
// position drawn over its chart from the keystrokes, and the chosen
// question's keystrokes under the review, chosen by Left and Right in the
// stage list or a click on the question.
void TestFrmRecords::practiceTypes()
{
    Settings s(4);
    StageHistory practice = stageOf(firstDay + day, 4, 1, 7000, 7);
    practice.practice = true;
    practice.multiplierDigits = 2;
    practice.source = records::PracticeSource::Random;
    for (records::QuestionHistory &q : practice.questions) {
        q.multiplicand = "3841";
        q.multiplier = "32";
        q.product = "122912";
        q.answer = q.right ? q.product : "122812";
        // Each digit a second after the one before, from the last cell.
        q.keystrokes = {{'>', 0, 0}};
        for (int i = 0; i < 6; ++i)
            q.keystrokes.push_back({q.answer[std::size_t(5 - i)], 6 - i, 1000 * (i + 1)});
    }
    practice.questions[1].keystrokes.push_back({'x', 6, 7500});
    s.store({stageOf(firstDay, 4, 1, 5000), practice});
    frmRecords *w = s.open();
    QVERIFY(w);
    QVERIFY(waitForKeyboard(w));
    // Opened on 4 x 4: the practice stage is not one of its stages.
    QCOMPARE(w->summary().stagesPlayed, 1);
    QCOMPARE(w->types().size(), size_t(2));
    QVERIFY(!w->types()[0].practice);
    QVERIFY(w->types()[1].practice);
    QCOMPARE(w->types()[1].multiplierDigits, 2);

    press(w, Qt::Key_Tab);
    press(w, Qt::Key_Down);
    QCOMPARE(w->type(), (records::StageType{4, 1, true, 2}));
    QCOMPARE(w->gFigures->text(FiguresTable::QuestionType, 1), QString("4 x 2 practice, stacked"));
    QCOMPARE(w->gFigures->text(FiguresTable::Best, 0), QString("Most right of ten : "));
    QCOMPARE(w->lstStages->rowCount(), 1);
    QVERIFY(w->reviewed() && w->reviewed()->practice);
    // A second a digit, and question 2's units erased 1.5 s after its last.
    QCOMPARE(w->summary().positionTimes.averageMs(2), std::optional<std::int64_t>(1000));
    QCOMPARE(w->summary().positionTimes.averageMs(1), std::optional<std::int64_t>(1150));

    // The time by position, blue, over the chart's bars.
    const records::MistakeChart chart
        = records::mistakeChart(w->layout().mistakes, w->summary().mistakes, 6, w->summary().positionTimes);
    QCOMPARE(chart.timeLine.size(), size_t(6));
    const QImage image = w->persistentImage();
    for (const records::MistakeChart::TimePoint &point : chart.timeLine)
        QCOMPARE(opaquePixel(image, point.x, point.y), rgbColour(frmRecords::timeLine).rgb());

    // Question 2 chosen from the stage list, then 1 by a click.
    press(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->lstStages);
    QCOMPARE(w->chosenQuestion(), 1);
    press(w, Qt::Key_Right);
    QCOMPARE(w->chosenQuestion(), 2);
    press(w, Qt::Key_Left);
    press(w, Qt::Key_Left);
    QCOMPARE(w->chosenQuestion(), 1);
    press(w, Qt::Key_Right);
    const platform::PixelRect table = w->layout().questions;
    clickAsUser(w,
                QPoint(table.left + 10,
                       table.top + records::QuestionsTable::captionHeight + records::QuestionsTable::rowHeight * 3
                           + records::QuestionsTable::rowHeight / 2));
    QCOMPARE(w->chosenQuestion(), 3);
    w->close();
}

QTEST_MAIN(TestFrmRecords)
#include "tst_frmrecords.moc"
