// The stage and results windows on the smallest screen the program takes,
// 1024 x 768, for every question type and format: started from the settings
// window as a user starts them, then checked to stand inside their window.

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/PictureBox.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "stage/StageGrids.h"
#include "stage/StageRecord.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/FixedDraws.h"
#include "support/StageStart.h"
#include "support/WindowPixels.h"

#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

// Where `control`, and the control frame of `frame` pixels around it, are cut
// by the edges of `window`; empty when they are whole inside it.
QString outside(const QWidget *control, const QWidget *window, int frame)
{
    const QRect drawn = control->geometry().adjusted(-frame, -frame, frame, frame);
    if (window->rect().contains(drawn))
        return {};
    return QString("%1 at %2..%3 in a window %4 wide")
        .arg(control->objectName())
        .arg(drawn.left())
        .arg(drawn.right())
        .arg(window->width());
}

// What is wrong with the framed `controls` of `window`: one cut by its edges,
// or its control frame not all drawn; empty when nothing is.
QString framedProblem(const platform::Surface *window, std::initializer_list<const QWidget *> controls)
{
    const QImage image = window->persistentImage();
    for (const QWidget *control : controls) {
        const QString cut = outside(control, window, atlas::frameRingWidth);
        if (!cut.isEmpty())
            return cut;
        const QString mismatch = controlFrameMismatch(image, control->geometry());
        if (!mismatch.isEmpty())
            return control->objectName() + ": " + mismatch;
    }
    return {};
}

}  // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowsFitTheScreen_data();
    void windowsFitTheScreen();
};

void TestSmallScreen::initTestCase()
{
    registerProgramFonts();
    initPictures();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void TestSmallScreen::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSmallScreen::windowsFitTheScreen_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    for (int n = 3; n <= 10; ++n)
        QTest::addRow("stacked, N=%d", n) << 1 << n;
    for (int n = 3; n <= 8; ++n)
        QTest::addRow("one line, N=%d", n) << 2 << n;
}

// Guards the layouts on a 1024-pixel window: the stage's list, answer panel,
// BACK and FINISH, and the results' grids and FINISH, each with any control
// frame around it, whole inside the window and drawn there; BACK and FINISH
// clear of the answer panel's frame; and every digit circle centred under its
// own digit's column, narrowed or not.
void TestSmallScreen::windowsFitTheScreen()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
                        << "<MentalMultiplication set01=\"0\" set02=\"" << n - 3 << "\" set03=\"" << format
                        << "\" set04=\"0\" set05=\"3\"/></Ayarlar>\n";
    FakeMonotonicClock clock(10'000);
    auto settings = std::make_unique<frmMain>(path, QGuiApplication::primaryScreen());
    settings->flow().setStageSeams(clock, fixedDraws(goldenStep));
    QVERIFY(settings->load());
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings.get()));
    QCOMPARE(settings->geometry(), QRect(0, 0, 1024, 768));

    QPointer<frmMentalMultiplication_Main> stageWindow = startStage(*settings, clock, 3);
    QVERIFY(stageWindow);

    const QString stageProblem = framedProblem(stageWindow, {stageWindow->gTumSorular, stageWindow->pSoruAlt});
    QVERIFY2(stageProblem.isEmpty(), qPrintable(stageProblem));
    const int frame = atlas::frameRingWidth;
    const QRect panelFrame = stageWindow->pSoruAlt->geometry().adjusted(-frame, -frame, frame, frame);
    for (QWidget *button : std::initializer_list<QWidget *>{stageWindow->btnBack, stageWindow->btnFinish}) {
        const QString cut = outside(button, stageWindow, 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY2(!button->geometry().intersects(panelFrame), qPrintable(button->objectName()));
    }

    if (format == 2) {
        const stage::AnswerGridGeometry &answer = stageWindow->answerGeometry();
        const platform::GridControl *g = stageWindow->gSoru;
        for (int k = 0; k < 2 * n; ++k) {
            const stage::CellAddress digit = answer.operandDigitCell(k < n ? 1 : 2, k % n + 1);
            const double middle
                = g->x() + g->frameWidth() + (g->colPos(digit.col) + g->colWidth(digit.col) / 2.0) / 15.0;
            const QRect circle = stageWindow->pOpt[std::size_t(k)]->geometry();
            const double circleMiddle = circle.x() + circle.width() / 2.0;
            QVERIFY2(
                std::abs(circleMiddle - middle) <= 1.0,
                qPrintable(QString("circle %1 centred at %2, its digit at %3").arg(k).arg(circleMiddle).arg(middle)));
        }
    }

    // The stage ended as a finish does: every answer right, a minute used.
    platform::XmlElement element = stageWindow->session().stageQuestionsElement();
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        soru.setAttribute("cevap", soru.attribute("dogrucevap"));
    }
    element.setAttribute("used_time", "60");
    emit stageWindow->stageFinished();
    delete stageWindow;

    QPointer<frmMentalMultiplication_Fin> results = settings->flow().resultsWindow();
    QVERIFY(results);
    QTRY_VERIFY(results->isVisible());
    QCOMPARE(results->width(), 1024);
    const QString resultsProblem = framedProblem(results, {results->gTumSorular, results->gScore});
    QVERIFY2(resultsProblem.isEmpty(), qPrintable(resultsProblem));
    const QString cut = outside(results->btnFinish, results, 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    results->close();
    settings.reset();
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
