// A whole stage through the real windows: START, the products typed into the
// answer grid, FINISH and Yes on the stage, the results, FINISH back to the
// settings screen. Registered to run on an X server of its own too, where
// activation, focus and the mouse go through a real window system.

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "records/History.h"
#include "results/ResultsScreen.h"
#include "results/ReviewGrid.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/HistoryLock.h"
#include "support/MessageBoxes.h"
#include "support/StageStart.h"
#include "support/UserInput.h"
#include "support/WindowPixels.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <ctime>
#include <filesystem>
#include <fstream>

class TestWholeStage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void playsAStageToItsResults_data();
    void playsAStageToItsResults();
};

void TestWholeStage::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestWholeStage::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestWholeStage::playsAStageToItsResults_data()
{
    QTest::addColumn<QByteArray>("historyHeld");  // until when
    QTest::newRow("history free") << QByteArray();
    QTest::newRow("history held by another program a while") << QByteArray("a while");
    QTest::newRow("history held until the program ends") << QByteArray("the end");
}

namespace {

// The results' notice line: how many of its pixels are far redder than the
// window's blue (the glyphs, their edges blended), and whether every one is
// the window's colour (the window as it is without the line).
int redPixels(const frmMentalMultiplication_Fin &results)
{
    const QImage image = results.persistentImage();
    const platform::PixelRect r
        = results::layoutResultsScreen(results.width(), results.questionGridWidth, results.questionGridHeight).notice;
    int red = 0;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            const QColor c(opaquePixel(image, x, y));
            red += c.red() > c.blue() + 60 && c.red() > c.green() + 60 ? 1 : 0;
        }
    return red;
}

bool lineAsWithout(const frmMentalMultiplication_Fin &results)
{
    const QImage image = results.persistentImage();
    const platform::PixelRect r
        = results::layoutResultsScreen(results.width(), results.questionGridWidth, results.questionGridHeight).notice;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            if (opaquePixel(image, x, y) != skin::windowColour.rgb())
                return false;
    return true;
}

}  // namespace

// Guards the round as a user plays it: the stage's end reaching the results
// window, the results scoring the typed products as a complete stage, the
// stage kept in the history, played now by the wall clock, even when another
// program holds it as the results come up (stored with nobody asking once
// it lets go, or, held until the program ends, by the next run), the results
// saying meanwhile that it waits, and FINISH leaving nothing but the
// settings screen.
void TestWholeStage::playsAStageToItsResults()
{
    QFETCH(QByteArray, historyHeld);
    const std::int64_t startedAt = std::time(nullptr);
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    // Typed from the right, 3 x 3, stacked, clock shown, 3 seconds' concentration.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
                           "<MentalMultiplication set01=\"0\" set02=\"0\" set03=\"1\" set04=\"0\" set05=\"3\"/>"
                           "</Ayarlar>\n";
    FakeMonotonicClock clock(10'000);
    auto settings = std::make_unique<frmMain>(path, QGuiApplication::primaryScreen());
    settings->flow().setStageSeams(clock, stage::newStageDraws());
    const std::filesystem::path historyPath = std::filesystem::path(dir.path().toStdString()) / "history.sqlite3";
    settings->flow().setHistoryPath(historyPath);
    QVERIFY(settings->load());
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings.get()));

    QPointer<frmMentalMultiplication_Main> stageWindow = startStage(*settings, clock, 3);
    QVERIFY(stageWindow);
    clock.advance(2'000);  // thinking before the first digit

    // Each product typed units first, as the answer grid takes it from the
    // right, then keypad + to the next question.
    const platform::XmlElement element
        = settings->stageRecord().selectChild("Kalvoret").selectChild("MentalMultiplication");
    platform::GridControl *answerGrid = stageWindow->gSoru;
    std::vector<std::string> products;
    for (int q = 1; q <= stage::questionCount; ++q) {
        QTRY_COMPARE(stageWindow->session().currentQuestion(), q);
        const std::string product = element.selectChild(stage::questionElementName(q)).attribute("dogrucevap");
        products.push_back(product);
        for (auto digit = product.rbegin(); digit != product.rend(); ++digit)
            QTest::keyClick(answerGrid, *digit);
        QCOMPARE(element.selectChild(stage::questionElementName(q)).attribute("cevap"), product);
        if (q < stage::questionCount)
            QTest::keyClick(answerGrid, Qt::Key_Plus, Qt::KeypadModifier);
    }
    clock.advance(43'000);

    std::optional<ExclusiveHolder> holder;
    if (!historyHeld.isEmpty()) {
        QVERIFY(records::HistoryDatabase(historyPath).isOpen());  // a history for it to hold
        holder.emplace(historyPath);
        QVERIFY(holder->held);
    }
    int asked = 0;
    whenBoxOpens([&](QMessageBox *box) {
        ++asked;
        box->button(QMessageBox::Yes)->click();
    });
    clickAsUser(stageWindow->btnFinish);
    QTRY_COMPARE(asked, 1);
    QTRY_VERIFY(stageWindow.isNull());
    QCOMPARE(element.attribute("used_time"), std::string("45"));

    QPointer<frmMentalMultiplication_Fin> results = settings->flow().resultsWindow();
    QVERIFY(results);
    QTRY_VERIFY(results->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), results.data());
    QCOMPARE(results->geometry(), settings->geometry().adjusted(0, 25, 0, 0));
    // 120 s limit, 45 s used: 10 x 120 / 45.
    QVERIFY(results->score >= 10);
    QCOMPARE(results->gScore->text(1, 0), QString("26.667"));
    for (int q = 1; q <= stage::questionCount; ++q) {
        const stage::CellAddress a = results::ReviewGridGeometry::answerCell(q);
        QVERIFY2(!results->gTumSorular->cellPicture(a.row, a.col).isNull(), qPrintable(QString::number(q)));
    }
    QCOMPARE(settings->flow().stageOpen(), 1);

    if (!holder) {
        QTRY_COMPARE(settings->flow().history().waitingCount(), size_t{0});
        QCoreApplication::processEvents();
        QCOMPARE(results->historyNotice(), QString());
        QVERIFY(lineAsWithout(*results));
    }
    if (holder) {
        // Shown while the history is held: the stage waits for it, the
        // results say so, and it goes in once the holder lets go.
        QTRY_VERIFY(!settings->flow().history().whyWaiting().empty());
        QCOMPARE(settings->flow().history().waitingCount(), size_t{1});
        QTRY_VERIFY2(results->historyNotice().startsWith("1 stage waits to be stored in the history"),
                     qPrintable(results->historyNotice()));
        QVERIFY(results->historyNotice().contains("another program holds it"));
        QVERIFY2(redPixels(*results) > 20, qPrintable(QString::number(redPixels(*results))));
        if (historyHeld == "the end") {
            settings.reset();
            QVERIFY(std::filesystem::exists(records::HistoryKeeper::spareFilePath(historyPath)));
            QVERIFY(holder->release());
            holder.reset();
            records::HistoryKeeper nextRun(historyPath);
            QCOMPARE(nextRun.summary(3, 1).stagesPlayed, 1);
        } else {
            QVERIFY(holder->release());
            holder.reset();
            QTRY_COMPARE(settings->flow().history().waitingCount(), size_t{0});
            QTRY_COMPARE(results->historyNotice(), QString());
            QVERIFY(lineAsWithout(*results));
        }
    }
    if (settings)
        QTRY_COMPARE(settings->flow().history().waitingCount(), size_t{0});
    // The stage is in the history as the results judged it, with the time
    // spent on each question.
    const records::RecordsSummary stored = records::HistoryDatabase(historyPath).summary(3, 1);
    QCOMPARE(stored.stagesPlayed, 1);
    QVERIFY(stored.lastStage);
    QCOMPARE(stored.lastStage->scoreThousandths, 26667);
    QVERIFY2(stored.lastStage->playedAt >= startedAt && stored.lastStage->playedAt <= std::time(nullptr),
             qPrintable(QString("played at %1, the test ran from %2").arg(stored.lastStage->playedAt).arg(startedAt)));
    QCOMPARE(stored.lastStage->usedHundredths, 4500);
    QCOMPARE(stored.lastStage->rightCount, 10);
    QCOMPARE(stored.lastStage->entryDirection, 0);
    QCOMPARE(stored.lastStage->questions.front().firstDigitMs, std::optional<std::int64_t>(2000));
    QCOMPARE(stored.lastStage->questions.front().currentMs, 2000);
    QCOMPARE(stored.lastStage->questions.back().currentMs, 43000);
    for (int q = 1; q <= stage::questionCount; ++q) {
        const records::QuestionHistory &h = stored.lastStage->questions[std::size_t(q - 1)];
        QCOMPARE(h.product, products[std::size_t(q - 1)]);
        QCOMPARE(h.answer, h.product);
        QVERIFY(h.right);
    }
    if (!settings)
        return;  // the program has ended

    clickAsUser(results->btnFinish);
    QTRY_VERIFY(results.isNull());
    QCOMPARE(settings->flow().stageOpen(), 0);
    // The settings look again: its top tile beside the right corner.
    const QImage image = settings->persistentImage();
    const int x = settings->width() - 45;
    for (int y = 25; y < 97; ++y)
        QCOMPARE(opaquePixel(image, x, y), opaquePixel(skin::pSablon(1.0), atlas::settingsTopTile.x + x % 10, y));
    QTRY_COMPARE(QApplication::activeWindow(), settings.get());
    settings.reset();
}

QTEST_MAIN(TestWholeStage)
#include "tst_wholestage.moc"
