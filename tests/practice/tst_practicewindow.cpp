// Practice as a trainee plays it through the real windows: the practice
// window opened from the settings window, choices made by keyboard, a
// practice stage with its verdicts, its results, the history it leaves, the
// mistakes drilled until they leave the list, the ladder climbed, and the
// twenty questions of a stage ten at a time. Registered to run on an X
// server of its own too.

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "platform/QtValues.h"
#include "practice/Ladder.h"
#include "practice/frmPractice.h"
#include "practice/frmPracticeResults.h"
#include "records/History.h"
#include "records/RecordsList.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/modMsgBox.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/FixedDraws.h"
#include "support/StderrCapture.h"
#include "support/TestFiles.h"
#include "support/UserInput.h"

#include <QLabel>
#include <QTest>

#include <filesystem>
#include <memory>
#include <set>

namespace {

using Verdict = stage::StageSession::Verdict;

// Typed from the right, 3 x 3, stacked, clock shown, 3 seconds' concentration.
constexpr const char *settingsText = "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">"
                                     "<MentalMultiplication set01=\"0\" set02=\"0\" set03=\"1\" set04=\"0\" "
                                     "set05=\"3\"/></Ayarlar>\n";

// The settings window on its own files, shown and active.
struct Settings
{
    Settings()
    {
        writeFile(folder() / "settings.xml", settingsText);
        window = std::make_unique<frmMain>(folder() / "settings.xml", QGuiApplication::primaryScreen());
        window->flow().setStageSeams(clock, fixedDraws());
        window->flow().setHistoryPath(folder() / "history.sqlite3");
        window->load();
        window->show();
        window->activateWindow();
    }
    ~Settings() { window.reset(); }

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // The practice window as Ctrl+P opens it on the active settings window.
    QPointer<frmPractice> open()
    {
        if (!waitForKeyboard(window.get()))
            return nullptr;
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QPointer<frmPractice> practice = window->flow().practiceWindow();
        if (!practice || !waitForKeyboard(practice.data()))
            return nullptr;
        return practice;
    }

    // START in `practice` by Enter: the practice stage, its countdown run out.
    QPointer<frmMentalMultiplication_Main> start(frmPractice *practice)
    {
        QTest::keyClick(practice->choiceLists[practice::Multiplicand], Qt::Key_Return);
        QPointer<frmMentalMultiplication_Main> stage = window->flow().stageWindow();
        if (!stage || !waitForKeyboard(stage.data()))
            return nullptr;
        clock.advance(3000);
        if (!QTest::qWaitFor([&] { return stage && !stage->picConcentration->isVisible(); }))
            return nullptr;
        return stage;
    }

    // FINISH on `stage`, answered Yes: the practice results.
    QPointer<frmPracticeResults> finish(frmMentalMultiplication_Main *stage)
    {
        modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
        clickAsUser(stage->btnFinish);
        QPointer<frmPracticeResults> results = window->flow().practiceResultsWindow();
        if (!results || !waitForKeyboard(results.data()))
            return nullptr;
        return results;
    }

    // BACK on `stage`, answered Yes: the practice window again.
    QPointer<frmPractice> back(QPointer<frmMentalMultiplication_Main> &stage)
    {
        modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
        clickAsUser(stage->btnBack);
        if (!QTest::qWaitFor([&] { return stage.isNull(); }))
            return nullptr;
        return window->flow().practiceWindow();
    }

    records::HistoryDatabase history() const { return records::HistoryDatabase(folder() / "history.sqlite3"); }

    QTemporaryDir dir;
    FakeMonotonicClock clock{10'000};
    std::unique_ptr<frmMain> window;
};

// Types `digits` into the stage's answer grid from the right, then the key.
void type(frmMentalMultiplication_Main *stage, const std::string &digits, Qt::Key then = Qt::Key_Plus)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
        QTest::keyClick(stage->gSoru, *digit);
    const bool keypad = then == Qt::Key_Plus || then == Qt::Key_Minus;
    QTest::keyClick(stage->gSoru, then, keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

// The product with its tens digit one higher: a wrong answer of the right length.
std::string wrongTens(std::string product)
{
    char &tens = product[product.size() - 2];
    tens = tens == '9' ? '0' : char(tens + 1);
    return product;
}

QString listText(const RecordsList *list)
{
    return list->currentRow() < 0 ? QString() : QString::number(list->currentRow());
}

}  // namespace

class TestPracticeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // Guards a practice stage as the trainee plays it by keyboard: 8 x 4
    // chosen in the lists, START by Enter, the stage of 8 x 4 products, a
    // question judged as it is left (the product shown under a wrong answer
    // with its wrong digit marked, a right one marked right, nothing on a
    // question not yet left), the results without a competition score, the
    // stage kept as practice with its keystrokes, its mistakes waiting, the
    // choices kept in practice.xml and settings.xml left byte for byte.
    void eightByFourWithFeedback();
    // Guards the trainee's mistakes: asked again newest first, each once,
    // and gone once two practice stages in a row got them right; with none
    // left START is no longer offered.
    void mistakesUntilTheyLeave();
    // Guards the ladder: a stage of ten at the trainee's step, all right in
    // time moving one step up, shown in the results and marked in the
    // window, and the next stage played at the new step.
    void ladderClimbs();
    // Guards a stage of twenty: the list shows ten at a time, keypad + from
    // the tenth shows the next ten, the page button takes the trainee back.
    void twentyQuestionsTenAtATime();
    // Guards BACK from a practice stage: back in the practice window,
    // nothing kept in the history.
    void backToThePracticeWindow();
    // Guards practice opened over a stage or its results (one window at a
    // time over the settings window).
    void notWhileAStageIsOpen();
    // Guards a damaged practice.xml: the defaults, one line on standard
    // error, and the next START writing a good file.
    void damagedChoicesFile();
};

void TestPracticeWindow::initTestCase()
{
    registerProgramFonts();
    initPictures();
}

void TestPracticeWindow::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPracticeWindow::eightByFourWithFeedback()
{
    Settings s;
    QPointer<frmPractice> practice = s.open();
    QVERIFY(practice);
    QCOMPARE(practice->geometry(), s.window->geometry().adjusted(0, 25, 0, 0));
    QVERIFY(s.window->flow().competitionLook());
    // 3 x 3 by default: five rows down to 8 digits, Tab, one down to 4.
    RecordsList *multiplicand = practice->choiceLists[practice::Multiplicand];
    QTRY_VERIFY(multiplicand->hasFocus());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(multiplicand, Qt::Key_Down);
    QTest::keyClick(multiplicand, Qt::Key_Tab);
    RecordsList *multiplier = practice->choiceLists[practice::Multiplier];
    QTRY_VERIFY(multiplier->hasFocus());
    QTest::keyClick(multiplier, Qt::Key_Up);
    QTest::keyClick(multiplier, Qt::Key_Up);
    QTest::keyClick(multiplier, Qt::Key_Down);
    QCOMPARE(practice->choices().multiplicandDigits, 8);
    QCOMPARE(practice->choices().multiplierDigits, 2);
    QTest::keyClick(multiplier, Qt::Key_Down);
    QCOMPARE(practice->choices().multiplierDigits, 3);
    QTest::keyClick(multiplier, Qt::Key_Down);
    QCOMPARE(practice->choices().multiplierDigits, 4);
    QVERIFY(QString::fromStdString(practice->startLine().text).contains("8 x 4"));

    QPointer<frmMentalMultiplication_Main> stage = s.start(practice);
    QVERIFY(stage);
    QTRY_VERIFY(practice.isNull());
    QCOMPARE(stage->session().multiplicandDigits(), 8);
    QCOMPARE(stage->session().multiplierDigits(), 4);
    QCOMPARE(stage->session().questionCount(), 10);
    QCOMPARE(stage->answerGeometry().answerCellCount(), 12);
    QCOMPARE(stage->gTumSorular
                 ->text(stage->listGeometry().operandCell(1, 1).row, stage->listGeometry().operandCell(1, 1).col)
                 .size(),
             8);
    QCOMPARE(stage->gTumSorular
                 ->text(stage->listGeometry().operandCell(1, 2).row, stage->listGeometry().operandCell(1, 2).col)
                 .size(),
             4);

    // Question 1 wrong at the tens, question 2 right, question 3 typed but
    // not left.
    s.clock.advance(4000);
    const std::string product1 = stage->session().product(1);
    type(stage, wrongTens(product1));
    QCOMPARE(stage->session().currentQuestion(), 2);
    QCOMPARE(stage->session().verdict(1), Verdict::Wrong);
    const platform::CellRange verdictRow = *stage->listGeometry().verdictCells(1);
    QCOMPARE(stage->gTumSorular->text(verdictRow.row1, verdictRow.col1), QString::fromStdString(product1));
    const platform::CellRange answer1 = stage->listGeometry().answerCells(1);
    QVERIFY(!stage->gTumSorular->cellPicture(answer1.row1, answer1.col1).isNull());
    QCOMPARE(stage->gTumSorular->cellBackground(answer1.row1, answer1.col1),
             std::optional(platform::colour(frmMentalMultiplication_Main::wrongVerdictBack)));
    s.clock.advance(3000);
    type(stage, stage->session().product(2), Qt::Key_Return);
    QCOMPARE(stage->session().verdict(2), Verdict::Right);
    const platform::CellRange answer2 = stage->listGeometry().answerCells(2);
    QCOMPARE(stage->gTumSorular->cellBackground(answer2.row1, answer2.col1),
             std::optional(platform::colour(frmMentalMultiplication_Main::rightVerdictBack)));
    QCOMPARE(stage->gTumSorular->text(stage->listGeometry().verdictCells(2)->row1, answer2.col1), QString());
    for (const char digit : std::string("12"))
        QTest::keyClick(stage->gSoru, digit);
    QCOMPARE(stage->session().verdict(3), Verdict::None);

    s.clock.advance(1000);
    QPointer<frmPracticeResults> results = s.finish(stage);
    QVERIFY(results);
    QTRY_VERIFY(stage.isNull());
    QCOMPARE(results->texts().right, std::string("1 of 10 right"));
    QCOMPARE(results->texts().timeUsed, std::string("Time used: 00:08.00 (no limit)"));
    QCOMPARE(results->texts().questions[0][4], std::string("wrong"));

    QTRY_COMPARE(s.window->flow().history().waitingCount(), size_t{0});
    const records::RecordsSummary stored = s.history().summary({8, 1, true, 4});
    QCOMPARE(stored.stagesPlayed, 1);
    QVERIFY(stored.lastStage->practice);
    QCOMPARE(stored.lastStage->source, std::optional(records::PracticeSource::Random));
    QCOMPARE(stored.lastStage->rightCount, 1);
    QCOMPARE(stored.lastStage->usedHundredths, 800);
    // Question 1's keystrokes: it became current at 0, then its digits from
    // the last cell leftwards, all at stage time 4 s (the fake clock stood).
    const std::vector<records::Keystroke> &keys = stored.lastStage->questions[0].keystrokes;
    QCOMPARE(keys.size(), product1.size() + 1);
    QCOMPARE(keys.front(), (records::Keystroke{'>', 0, 0}));
    QCOMPARE(keys[1], (records::Keystroke{wrongTens(product1).back(), 12, 4000}));
    QCOMPARE(keys.back().cell, 12 - int(product1.size()) + 1);
    QCOMPARE(s.history().summary(3, 1).stagesPlayed, 0);
    QCOMPARE(s.history().mistakeCounts(), (std::vector<records::MistakeCount>{{8, 4, 9}}));

    QCOMPARE(readFile(s.folder() / "settings.xml"), std::string(settingsText));
    QVERIFY(readFile(s.folder() / "practice.xml").find("multiplicand=\"8\" multiplier=\"4\"") != std::string::npos);

    // Enter leaves the results for the practice window, which shows the
    // mistakes now waiting.
    QTest::keyClick(results->lstQuestions, Qt::Key_Return);
    QTRY_VERIFY(results.isNull());
    practice = s.window->flow().practiceWindow();
    QVERIFY(practice);
    QVERIFY(waitForKeyboard(practice.data()));
    QCOMPARE(practice->lstMistakes->rowCount(), 1);
    QCOMPARE(listText(practice->lstMistakes), QString("0"));
    QTest::keyClick(practice, Qt::Key_Escape);
    QTRY_VERIFY(practice.isNull());
    QVERIFY(!s.window->flow().competitionLook());
    QCOMPARE(readFile(s.folder() / "settings.xml"), std::string(settingsText));
}

void TestPracticeWindow::mistakesUntilTheyLeave()
{
    Settings s;
    // A competition stage of 3 x 3 with three wrong answers, the last the newest.
    records::StageHistory played;
    played.playedAt = 1'700'000'000;
    played.digitCount = 3;
    played.timeLimit = 120;
    for (int q = 0; q < 10; ++q) {
        records::QuestionHistory question;
        question.multiplicand = std::to_string(111 + q);
        question.multiplier = "222";
        question.product = std::to_string((111 + q) * 222);
        question.right = q < 7;
        question.answer = question.right ? question.product : "5";
        played.questions.push_back(question);
    }
    s.window->flow().history().keep(played);

    for (int round = 1; round <= 2; ++round) {
        QPointer<frmPractice> practice = s.open();
        QVERIFY(practice);
        QCOMPARE(practice->lstMistakes->rowCount(), 1);
        // Enter in the list of mistakes practises that size.
        practice->lstMistakes->setFocus();
        QTest::keyClick(practice->lstMistakes, Qt::Key_Return);
        QCOMPARE(practice->choices().source, practice::Source::Mistakes);
        QCOMPARE(practice->choices().multiplicandDigits, 3);
        QVERIFY(practice->startLine().offered);
        QPointer<frmMentalMultiplication_Main> stage = s.start(practice);
        QVERIFY(stage);
        QCOMPARE(stage->session().questionCount(), 3);
        // The three wrong ones, each once.
        std::set<std::string> asked;
        for (int q = 1; q <= 3; ++q)
            asked.insert(stage->session().operands(q).multiplicand);
        QCOMPARE(asked, (std::set<std::string>{"118", "119", "120"}));
        for (int q = 1; q <= 3; ++q)
            type(stage, stage->session().product(q));
        QPointer<frmPracticeResults> results = s.finish(stage);
        QVERIFY(results);
        QCOMPARE(results->texts().right, std::string("3 of 3 right"));
        QTRY_COMPARE(s.window->flow().history().waitingCount(), size_t{0});
        QCOMPARE(s.history().mistakes(3, 3, 10).size(), std::size_t(round == 1 ? 3 : 0));
        QTest::keyClick(results, Qt::Key_Escape);
        QTRY_VERIFY(results.isNull());
        practice = s.window->flow().practiceWindow();
        QVERIFY(practice && waitForKeyboard(practice.data()));
        if (round == 2) {
            QCOMPARE(practice->lstMistakes->rowCount(), 0);
            QVERIFY(!practice->startLine().offered);
            QTRY_VERIFY(!practice->btnStart->isVisible());
            // Enter starts nothing.
            QTest::keyClick(practice->choiceLists[practice::Multiplicand], Qt::Key_Return);
            QVERIFY(!s.window->flow().stageWindow());
        }
        QTest::keyClick(practice, Qt::Key_Escape);
        QTRY_VERIFY(practice.isNull());
    }
}

void TestPracticeWindow::ladderClimbs()
{
    Settings s;
    QPointer<frmPractice> practice = s.open();
    QVERIFY(practice);
    QCOMPARE(practice->ladderStep(), 1);
    RecordsList *from = practice->choiceLists[practice::From];
    from->setFocus();
    QTest::keyClick(from, Qt::Key_End);
    QCOMPARE(practice->choices().source, practice::Source::Ladder);
    QPointer<frmMentalMultiplication_Main> stage = s.start(practice);
    QVERIFY(stage);
    QCOMPARE(stage->session().multiplicandDigits(), 2);
    QCOMPARE(stage->session().multiplierDigits(), 1);
    QCOMPARE(stage->session().questionCount(), practice::ladderQuestions);
    for (int q = 1; q <= 10; ++q) {
        s.clock.advance(2000);  // within 2.8 s a question
        type(stage, stage->session().product(q));
    }
    QPointer<frmPracticeResults> results = s.finish(stage);
    QVERIFY(results);
    QVERIFY2(results->texts().ladder.find("2 x 1") != std::string::npos
                 && results->texts().ladder.find("-> 2 x 2") != std::string::npos,
             results->texts().ladder.c_str());
    QTRY_COMPARE(s.window->flow().history().waitingCount(), size_t{0});
    const records::RecordsSummary stored = s.history().summary({2, 1, true, 1});
    QCOMPARE(stored.lastStage->ladderStep, std::optional(1));
    QCOMPARE(stored.lastStage->ladderNext, std::optional(2));

    QTest::keyClick(results, Qt::Key_Return);
    practice = s.window->flow().practiceWindow();
    QVERIFY(practice && waitForKeyboard(practice.data()));
    QCOMPARE(practice->ladderStep(), 2);
    QCOMPARE(practice->lstLadder->currentRow(), 1);
    stage = s.start(practice);
    QVERIFY(stage);
    QCOMPARE(stage->session().multiplicandDigits(), 2);
    QCOMPARE(stage->session().multiplierDigits(), 2);
    practice = s.back(stage);
    QVERIFY(practice);
    practice->returnToSettings();
}

void TestPracticeWindow::twentyQuestionsTenAtATime()
{
    Settings s;
    QPointer<frmPractice> practice = s.open();
    QVERIFY(practice);
    RecordsList *questions = practice->choiceLists[practice::Questions];
    questions->setFocus();
    QTest::keyClick(questions, Qt::Key_End);
    QCOMPARE(practice->choices().questionCount, 20);
    QTest::keyClick(questions, Qt::Key_Return);
    QPointer<frmMentalMultiplication_Main> stage = s.window->flow().stageWindow();
    QVERIFY(stage && waitForKeyboard(stage.data()));
    // The countdown covers the page button as it covers the list.
    QVERIFY(stage->picConcentration->isVisible() && stage->btnPage && stage->btnPage->isVisible());
    QCOMPARE(stage->childAt(stage->btnPage->geometry().center()), stage->picConcentration);
    s.clock.advance(3000);
    QTRY_VERIFY(!stage->picConcentration->isVisible());
    QCOMPARE(stage->childAt(stage->btnPage->geometry().center()), stage->btnPage);
    QCOMPARE(stage->session().questionCount(), 20);
    QCOMPARE(stage->listGeometry().blocks(), 10);
    QVERIFY(stage->btnPage);
    QCOMPARE(stage->btnPage->caption(), QString("11 - 20"));
    const stage::CellAddress first = stage->listGeometry().operandCell(1, 1);
    for (int q = 1; q < 10; ++q)
        QTest::keyClick(stage->gSoru, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(stage->session().currentQuestion(), 10);
    QCOMPARE(stage->questionInBlock(1), 1);
    QTest::keyClick(stage->gSoru, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(stage->session().currentQuestion(), 11);
    QCOMPARE(stage->questionInBlock(1), 11);
    QCOMPARE(stage->gTumSorular->text(first.row, first.col),
             QString::fromStdString(stage->session().operands(11).multiplicand));
    QCOMPARE(stage->btnPage->caption(), QString("1 - 10"));
    // Question 11's answer shows in the list's first block.
    type(stage, "7", Qt::Key_Minus);
    QCOMPARE(stage->session().currentQuestion(), 10);
    QCOMPARE(stage->questionInBlock(1), 1);
    clickAsUser(stage->btnPage);
    QCOMPARE(stage->session().currentQuestion(), 11);
    const platform::CellRange answer = stage->listGeometry().answerCells(1);
    QCOMPARE(stage->gTumSorular->text(answer.row1, answer.col2).trimmed(), QString("7"));
    clickAsUser(stage->btnPage);
    QCOMPARE(stage->session().currentQuestion(), 1);
    practice = s.back(stage);
    QVERIFY(practice);
    practice->returnToSettings();
}

void TestPracticeWindow::backToThePracticeWindow()
{
    Settings s;
    QPointer<frmPractice> practice = s.open();
    QVERIFY(practice);
    QPointer<frmMentalMultiplication_Main> stage = s.start(practice);
    QVERIFY(stage);
    type(stage, stage->session().product(1));
    practice = s.back(stage);
    QVERIFY(practice);
    QVERIFY(waitForKeyboard(practice.data()));
    QCOMPARE(s.window->flow().stageOpen(), 0);
    QCOMPARE(s.window->flow().history().typeRecords().size(), std::size_t(0));
    practice->returnToSettings();
    QTRY_VERIFY(practice.isNull());
}

void TestPracticeWindow::notWhileAStageIsOpen()
{
    Settings s;
    QVERIFY(waitForKeyboard(s.window.get()));
    QTest::mouseClick(s.window->btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stage = s.window->flow().stageWindow();
    QVERIFY(stage);
    s.window->flow().openPractice(stage::Choices{});
    QVERIFY(!s.window->flow().practiceWindow());
    QVERIFY(!s.window->lbPractice->isVisible());
    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    clickAsUser(stage->btnBack);
    QTRY_VERIFY(stage.isNull());
    // On the settings screen again, the link is there and opens practice.
    QTRY_VERIFY(s.window->lbPractice->isVisible());
    QTest::mouseClick(s.window->lbPractice, Qt::LeftButton);
    QPointer<frmPractice> practice = s.window->flow().practiceWindow();
    QVERIFY(practice);
    // The records do not open over it: it comes to the front instead.
    s.window->flow().openRecords(3, 1);
    QVERIFY(!s.window->flow().recordsWindow());
    practice->returnToSettings();
    QTRY_VERIFY(practice.isNull());
}

void TestPracticeWindow::damagedChoicesFile()
{
    Settings s;
    writeFile(s.folder() / "practice.xml", "<Kalvoret><Practice multiplicand=\"8\" questions=\"7\"");
    QPointer<frmPractice> practice;
    {
        StderrCapture said(s.folder() / "stderr.txt");
        practice = s.open();
        QVERIFY(practice);
        const QStringList lines = said.lines();
        QVERIFY2(lines.size() == 1 && lines[0].contains("practice.xml"), qPrintable(lines.join('\n')));
    }
    QCOMPARE(practice->choices(), practice::PracticeChoices{});
    QPointer<frmMentalMultiplication_Main> stage = s.start(practice);
    QVERIFY(stage);
    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    clickAsUser(stage->btnBack);
    QTRY_VERIFY(stage.isNull());
    std::string problem;
    practice::choicesFromText(readFile(s.folder() / "practice.xml"), problem);
    QCOMPARE(problem, std::string());
    practice = s.window->flow().practiceWindow();
    QVERIFY(practice);
    practice->returnToSettings();
}

QTEST_MAIN(TestPracticeWindow)
#include "tst_practicewindow.moc"
