// Every window as a screen reader has it, with a reader following: what each
// reads, what each is told as the pixels change, and the actions that work
// the windows without the mouse or the keys.

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "practice/frmPractice.h"
#include "practice/frmPracticeResults.h"
#include "records/RecordsList.h"
#include "records/RecordsScreen.h"
#include "records/frmRecords.h"
#include "results/frmMentalMultiplication_Fin.h"
#include "skin/DrawnButton.h"
#include "skin/KeysHelp.h"
#include "skin/WindowControlStrip.h"
#include "skin/frmKeys.h"
#include "stage/StageWindowTest.h"
#include "support/MessageBoxes.h"
#include "support/Reader.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

QString pressAction()
{
    return QAccessibleActionInterface::pressAction();
}

// The children of `parent` of `role` that show.
QList<QAccessibleInterface *> showing(QAccessibleInterface *parent, QAccessible::Role role)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->role() == role && !child->state().invisible)
            found << child;
        found << showing(child, role);
    }
    return found;
}

// How many of the descendants of `parent` are named `name`.
int namedCount(QAccessibleInterface *parent, const QString &name)
{
    int count = 0;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        count += (child && child->text(QAccessible::Name) == name) + namedCount(child, name);
    }
    return count;
}

QString operandsOf(const stage::StageSession &session, int q)
{
    const stage::Operands operands = session.operands(q);
    return QString::fromStdString(operands.multiplicand + " x " + operands.multiplier);
}

// The settings window on its own settings file and history, shown.
struct Settings
{
    Settings()
    {
        const std::filesystem::path folder(dir.path().toStdString());
        window = std::make_unique<frmMain>(folder / "settings.xml", QGuiApplication::primaryScreen());
        window->flow().setHistoryPath(folder / "history.sqlite3");
        window->load();
        window->show();
        window->activateWindow();
    }

    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
};

}  // namespace

class TestWindowsReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void settingsWindow();
    void formatChoicesFollowTheType();
    void stageQuestionsAndAnswerGrid();
    void stageToldAsTheStageIsPlayed();
    void stageQuestionChosenByItsAction();
    void stageClocks();
    void boxSaysWhenItAnswersByItself();
    void resultsScoreAndVerdicts();
    void recordsTablesAndReview();
    void practiceRoundTrip();
    void keysListIsATable();
    void drawnButtonPressAndFocus();

private:
    std::unique_ptr<Reader> m_reader;
};

void TestWindowsReading::initTestCase()
{
    initStageWindowTest();
    m_reader = std::make_unique<Reader>();
    QVERIFY2(m_reader->active(), "no reader follows: run the test through run-with-reader.sh");
}

void TestWindowsReading::cleanup()
{
    modMsgBox::messageBoxWindow = nullptr;
    checkNoWindowLeftOpen();
    m_reader->clear();
}

// Guards a nameless window, lists a reader names by their value alone, the
// format pictures read as images, links read as plain labels, and a control
// strip with no button to press, and a caption read twice (its shadow).
void TestWindowsReading::settingsWindow()
{
    Settings s;
    QAccessibleInterface *window = Reader::of(s.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kalvoret Mental Multiplications"));

    for (auto [list, caption] : {std::pair{s.window->cmbGirisYonu, "Type the answer from :"},
                                 {s.window->cmbSoruTipi, "Question type :"},
                                 {s.window->cmbTimer, "Timer is enabled :"},
                                 {s.window->cmbConTime, "Concentration Time (sec.) :"}}) {
        const auto labels = Reader::of(list)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QString::fromLatin1(caption));
    }

    QStringList choices;
    for (QAccessibleInterface *choice : showing(window, QAccessible::RadioButton))
        choices << choice->text(QAccessible::Name) + (choice->state().checked ? " (checked)" : "");
    QCOMPARE(choices, (QStringList{"Operands stacked (checked)", "Operands on one line"}));

    QAccessibleInterface *records = Reader::find(window, QAccessible::Link, "RECORDS");
    QVERIFY(records);
    QVERIFY(Reader::find(window, QAccessible::Link, "www.kalvoret.example"));
    for (const char *link : {"RECORDS", "PRACTICE", "www.kalvoret.example"})
        QCOMPARE(namedCount(window, QString::fromLatin1(link)), 1);
    records->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(s.window->flow().recordsWindow());
    s.window->flow().recordsWindow()->returnToSettings();

    QAccessibleInterface *strip = Reader::of(s.window->PFormKontrol);
    QCOMPARE(strip->role(), QAccessible::ToolBar);
    QCOMPARE(Reader::childNames(strip), (QStringList{"Show or hide the backdrop", "Minimise", "Maximise", "Close"}));
    QVERIFY(strip->child(2)->state().disabled);
    QVERIFY(strip->child(2)->actionInterface()->actionNames().isEmpty());
    QSignalSpy closing(s.window->PFormKontrol, &WindowControlStrip::closeClicked);
    strip->child(3)->actionInterface()->doAction(pressAction());
    QTRY_COMPARE(closing.size(), 1);
    QVERIFY(Reader::find(window, QAccessible::Button, "START"));
}

// Guards choices read from the pictures' names alone: the checked one must be
// the ticked picture shown, after a click and after a type that has one format.
void TestWindowsReading::formatChoicesFollowTheType()
{
    Settings s;
    QAccessibleInterface *window = Reader::of(s.window.get());
    auto choices = [&] {
        QStringList names;
        for (QAccessibleInterface *choice : showing(window, QAccessible::RadioButton))
            names << choice->text(QAccessible::Name) + (choice->state().checked ? " (checked)" : "");
        return names;
    };
    QAccessibleInterface *oneLine = showing(window, QAccessible::RadioButton).last();
    oneLine->actionInterface()->doAction(pressAction());
    QTRY_COMPARE(choices(), (QStringList{"Operands stacked", "Operands on one line (checked)"}));
    QCOMPARE(s.window->questionFormat(), 2);
    s.window->cmbSoruTipi->setCurrentIndex(6);
    emit s.window->cmbSoruTipi->activated(6);
    QCOMPARE(choices(), QStringList{"Operands stacked (checked)"});
}

// Guards a stage a reader cannot read: questions without their operands or
// answers, no current question, an answer grid named for no question.
void TestWindowsReading::stageQuestionsAndAnswerGrid()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    QAccessibleInterface *window = Reader::of(s.window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Competition stage"));

    QAccessibleInterface *list = Reader::of(s.window->gTumSorular);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Questions"));
    QCOMPARE(list->childCount(), stage::questionCount);
    for (int q = 1; q <= stage::questionCount; ++q)
        QCOMPARE(list->child(q - 1)->text(QAccessible::Name),
                 QString("Question %1: %2, no answer").arg(q).arg(operandsOf(s.window->session(), q)));
    QVERIFY(list->child(0)->state().selected && list->child(0)->state().focused);
    QVERIFY(!list->child(1)->state().selected);

    QAccessibleInterface *answer = Reader::of(s.grid());
    QCOMPARE(answer->role(), QAccessible::EditableText);
    QVERIFY(answer->state().focused);
    QCOMPARE(answer->text(QAccessible::Name), "Answer to question 1: " + operandsOf(s.window->session(), 1));
    QCOMPARE(answer->textInterface()->text(0, -1), QStringLiteral("      "));
    QCOMPARE(answer->textInterface()->cursorPosition(), 5);
    for (skin::DrawnButton *button : {s.window->btnBack, s.window->btnFinish})
        QVERIFY(Reader::find(window, QAccessible::Button, button->caption()));
}

// Guards events raised late or never: a typed digit told to the answer grid
// (what went, what came, then the caret) and to its list item, a new current
// question told to the list and by the answer grid's name.
void TestWindowsReading::stageToldAsTheStageIsPlayed()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    m_reader->clear();
    play(s, "4");
    QList<Reader::Told> line;
    for (const Reader::Told &t : m_reader->events())
        if (t.object == s.grid() && (t.type == QAccessible::TextUpdated || t.type == QAccessible::TextCaretMoved))
            line << t;
    QCOMPARE(line.size(), 2);
    QCOMPARE(line[0].type, QAccessible::TextUpdated);
    QCOMPARE(line[0].inserted, QStringLiteral("4"));
    QCOMPARE(line[0].position, 5);
    QCOMPARE(line[1].type, QAccessible::TextCaretMoved);
    QCOMPARE(line[1].position, 4);
    const QList<Reader::Told> items = m_reader->of(QAccessible::NameChanged);
    QVERIFY(std::any_of(items.begin(), items.end(), [&](const Reader::Told &t) {
        return t.name == "Question 1: " + operandsOf(s.window->session(), 1) + ", answer 4";
    }));

    m_reader->clear();
    play(s, "kp+");
    QStringList told;
    for (const Reader::Told &t : m_reader->events())
        if (t.type == QAccessible::SelectionRemove || t.type == QAccessible::SelectionAdd
            || (t.type == QAccessible::NameChanged && t.object == s.grid()))
            told << t.name.section(',', 0, 0);
    QCOMPARE(told,
             (QStringList{"Question 1: " + operandsOf(s.window->session(), 1),
                          "Question 2: " + operandsOf(s.window->session(), 2),
                          "Answer to question 2: " + operandsOf(s.window->session(), 2)}));
    QAccessibleInterface *list = Reader::of(s.window->gTumSorular);
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(0)->state().selected);
}

// Guards a list a reader can read but not work: choosing a question by its
// action makes it current, as a click on its block does.
void TestWindowsReading::stageQuestionChosenByItsAction()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    QAccessibleInterface *item = Reader::of(s.window->gTumSorular)->child(6);
    item->actionInterface()->doAction(pressAction());
    QTRY_COMPARE(s.window->session().currentQuestion(), 7);
    QVERIFY(item->state().selected);
    QCOMPARE(Reader::of(s.grid())->text(QAccessible::Name),
             "Answer to question 7: " + operandsOf(s.window->session(), 7));
}

// Guards clocks read as empty or stale: each label reads what it shows and is
// told when that changes.
void TestWindowsReading::stageClocks()
{
    Stage s(3, 1, true);
    QVERIFY(s.show());
    QAccessibleInterface *countdown = Reader::of(s.window->picConcentration);
    QCOMPARE(countdown->role(), QAccessible::StaticText);
    QCOMPARE(countdown->text(QAccessible::Description), QStringLiteral("Concentration countdown"));
    QCOMPARE(countdown->text(QAccessible::Name), s.window->picConcentration->shownText());
    QVERIFY(!countdown->text(QAccessible::Name).isEmpty());
    QVERIFY(s.start());
    QAccessibleInterface *clock = Reader::of(s.window->picTime);
    QCOMPARE(clock->text(QAccessible::Description), QStringLiteral("Stage clock"));
    const QString before = clock->text(QAccessible::Name);
    m_reader->clear();
    s.clock.advance(1000);
    s.window->stageClockTick();
    QVERIFY(clock->text(QAccessible::Name) != before);
    QCOMPARE(clock->text(QAccessible::Name), s.window->picTime->shownText());
    bool told = false;
    for (const Reader::Told &t : m_reader->of(QAccessible::NameChanged))
        told = told || (t.object == s.window->picTime && t.name == clock->text(QAccessible::Name));
    QVERIFY(told);
}

// Guards a box whose automatic answer a reader cannot know of, or a count
// that stands still while the seconds go.
void TestWindowsReading::boxSaysWhenItAnswersByItself()
{
    Stage s(3, 1, true);
    QVERIFY(s.start());
    QStringList said;
    whenBoxOpens([&](QMessageBox *box) {
        QAccessibleInterface *alert = Reader::of(box);
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("KALVORET"));
        said << alert->text(QAccessible::Description);
        s.window->msgBox.tick();
        said << alert->text(QAccessible::Description);
        QAccessibleInterface *no = Reader::find(alert, QAccessible::Button, "No");
        QVERIFY(no);
        no->actionInterface()->doAction(pressAction());
    });
    Reader::of(s.window->btnBack)->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(said.size() == 2 && !QApplication::activeModalWidget());
    QCOMPARE(said, (QStringList{"Answers No by itself in 5 seconds", "Answers No by itself in 4 seconds"}));
    QVERIFY(s.window);
}

// Guards results a reader cannot judge: the score and times without their
// captions, a question without its product or answer, a verdict unsaid.
void TestWindowsReading::resultsScoreAndVerdicts()
{
    Settings s;
    platform::XmlDocument &record = s.window->stageRecord();
    stage::buildStageRecordTemplate(record);
    platform::XmlElement element = stage::generateQuestions(record, 3, 120, fixedDraws());
    for (int q = 1; q <= stage::questionCount; ++q) {
        platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        soru.setAttribute("cevap", q == 2 ? std::string() : q == 3 ? "12" : soru.attribute("dogrucevap"));
    }
    element.setAttribute("used_time", "60.5");
    s.window->flow().setStageOpen(1);
    s.window->flow().showResults({stage::EntryDirection::RightToLeft, 3, 1, true, 3},
                                 stage::QuestionTimes(stage::questionCount, 120));
    frmMentalMultiplication_Fin *results = s.window->flow().resultsWindow();
    QVERIFY(results);
    QCOMPARE(Reader::of(results)->text(QAccessible::Name), QStringLiteral("Results"));
    QAccessibleInterface *score = Reader::of(results->gScore);
    QCOMPARE(score->role(), QAccessible::Grouping);
    QCOMPARE(Reader::childNames(score),
             (QStringList{"SCORE 8", "Maximum Time (sec.) : 120.00", "Used Time (sec.) : 60.50"}));
    QAccessibleInterface *review = Reader::of(results->gTumSorular);
    QCOMPARE(review->childCount(), stage::questionCount);
    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::XmlElement soru = element.selectChild(stage::questionElementName(q));
        const QString product = QString::fromStdString(soru.attribute("dogrucevap"));
        const QString question = QString("Question %1: %2 x %3 = %4, ")
                                     .arg(q)
                                     .arg(QString::fromStdString(soru.attribute("sayi_1")),
                                          QString::fromStdString(soru.attribute("sayi_2")), product);
        const QString verdict = q == 2 ? "no answer, wrong"
            : q == 3                   ? "answer 12, wrong"
                                       : "answer " + product + ", right";
        QCOMPARE(review->child(q - 1)->text(QAccessible::Name), question + verdict);
        QCOMPARE(review->child(q - 1)->state().checked, q != 2 && q != 3);
    }
    QAccessibleInterface *finish = Reader::find(Reader::of(results), QAccessible::Button, "FINISH");
    finish->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(!s.window->flow().resultsWindow());
}

// Guards records a reader cannot read: figures without their captions, lists
// that are no tables, the review's wrong digits said nowhere, the chart's
// bars and the plot's stages out of reach.
void TestWindowsReading::recordsTablesAndReview()
{
    Settings s;
    records::StageHistory played;
    played.playedAt = 1'700'000'000;
    played.digitCount = 3;
    played.questionFormat = 1;
    played.timeLimit = 120;
    played.usedHundredths = 6000;
    played.rightCount = 9;
    played.scoreThousandths = 9000;
    for (int q = 0; q < 10; ++q) {
        records::QuestionHistory question;
        question.multiplicand = "384";
        question.multiplier = "321";
        question.product = "123264";
        question.answer = q == 4 ? "124265" : question.product;
        question.right = q != 4;
        question.firstDigitMs = 1000 * q;
        question.currentMs = 3000;
        if (q == 4)
            question.keystrokes = {{'>', 0, 40'000}, {'5', 6, 41'260}, {'x', 6, 42'000}, {'7', 9, 42'500}};
        played.questions.push_back(question);
    }
    s.window->flow().history().keep(played);
    s.window->flow().openRecords(3, 1);
    frmRecords *records = s.window->flow().recordsWindow();
    QVERIFY(records && QTest::qWaitForWindowExposed(records));
    QAccessibleInterface *window = Reader::of(records);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Records"));

    const QStringList figures = Reader::childNames(Reader::of(records->gFigures));
    QCOMPARE(figures.value(0), QStringLiteral("Question type : 3 x 3, stacked"));
    QCOMPARE(figures.value(1), QStringLiteral("Stages played : 1"));
    QVERIFY2(figures.value(3).startsWith("Last ten, newest first : 9"), qPrintable(figures.value(3)));

    QAccessibleInterface *stages = Reader::of(records->lstStages);
    QAccessibleTableInterface *table = stages->tableInterface();
    QVERIFY(table);
    QCOMPARE(stages->text(QAccessible::Name), QString(records::RecordsScreenLayout::stagesTitle));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("9"));
    QVERIFY(table->isRowSelected(0));
    QVERIFY(table->cellAt(0, 0)->state().focused);
    QVERIFY(Reader::of(records->lstTypes)->tableInterface());

    QAccessibleInterface *review
        = Reader::find(window, QAccessible::Table, records::RecordsScreenLayout::questionsTitle);
    QVERIFY(review);
    QVERIFY(review->text(QAccessible::Description).startsWith("Stage of "));
    QAccessibleTableInterface *questions = review->tableInterface();
    QCOMPARE(questions->rowCount(), 10);
    QCOMPARE(questions->columnDescription(records::QuestionsTable::Answer), QStringLiteral("Answer"));
    QAccessibleInterface *wrong = questions->cellAt(4, records::QuestionsTable::Answer);
    QCOMPARE(wrong->text(QAccessible::Name), QStringLiteral("124265"));
    QCOMPARE(wrong->text(QAccessible::Description), QStringLiteral("Wrong digits at positions 1 and 4 from the units"));
    QCOMPARE(questions->cellAt(3, records::QuestionsTable::Answer)->text(QAccessible::Description), QString());

    // The chosen question's keystrokes: stage time, what each did, where.
    QAccessibleInterface *keystrokes
        = Reader::find(window, QAccessible::Table, records::RecordsScreenLayout::keystrokesTitle);
    QVERIFY(keystrokes);
    QCOMPARE(keystrokes->tableInterface()->rowCount(), 0);
    records->chooseQuestion(5);
    QCOMPARE(keystrokes->text(QAccessible::Description), QStringLiteral("Question 5"));
    QAccessibleTableInterface *keys = keystrokes->tableInterface();
    QCOMPARE(keys->rowCount(), 4);
    QStringList rows;
    for (int row = 0; row < keys->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < keys->columnCount(); ++column)
            cells << keys->cellAt(row, column)->text(QAccessible::Name);
        rows << cells.join(" | ");
    }
    QCOMPARE(rows, (QStringList{"40.0 s | became current | ", "41.3 s | typed 5 | 1", "42.0 s | erased | 1",
                                "42.5 s | typed 7 | cell 9, outside the product"}));

    QAccessibleInterface *chart = Reader::find(window, QAccessible::Table, records::MistakeChart::title);
    QVERIFY(chart);
    QAccessibleTableInterface *bars = chart->tableInterface();
    QCOMPARE(bars->rowCount(), 6);
    QCOMPARE(bars->cellAt(5, 0)->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(bars->cellAt(5, 1)->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(bars->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("0"));
    QAccessibleInterface *plot = Reader::find(window, QAccessible::Table, records::RecordsScreenLayout::plotTitle);
    QVERIFY(plot);
    QCOMPARE(plot->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("9"));

    Reader::find(window, QAccessible::Button, "FINISH")->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(!s.window->flow().recordsWindow());
}

// Guards a practice the reader cannot make: its choices not tables, its
// stage or results unnamed, the results' figures drawn only.
void TestWindowsReading::practiceRoundTrip()
{
    Settings s;
    FakeMonotonicClock clock{10'000};
    s.window->flow().setStageSeams(clock, fixedDraws());
    s.window->flow().openPractice({stage::EntryDirection::RightToLeft, 3, 1, true, 3});
    QPointer<frmPractice> practice = s.window->flow().practiceWindow();
    QVERIFY(practice && QTest::qWaitForWindowExposed(practice));
    QAccessibleInterface *window = Reader::of(practice);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("PRACTICE"));
    for (RecordsList *choice : practice->choiceLists) {
        QAccessibleInterface *list = Reader::of(choice);
        QVERIFY(list->tableInterface());
        QVERIFY(!list->text(QAccessible::Name).isEmpty());
    }
    QVERIFY(Reader::of(practice->lstMistakes)->tableInterface());

    Reader::find(window, QAccessible::Button, "START")->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(s.window->flow().stageWindow());
    QPointer<frmMentalMultiplication_Main> stage = s.window->flow().stageWindow();
    QCOMPARE(Reader::of(stage)->text(QAccessible::Name), QStringLiteral("Practice stage"));
    // The countdown starts at the window's first activation: on a display
    // server that can come after the test moved on, and the fake clock's
    // three seconds must not pass before it.
    QVERIFY(waitForKeyboard(stage.data()));
    clock.advance(3000);
    QTRY_VERIFY(!stage->picConcentration->isVisible());
    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    Reader::find(Reader::of(stage), QAccessible::Button, "FINISH")->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(s.window->flow().practiceResultsWindow());
    QPointer<frmPracticeResults> results = s.window->flow().practiceResultsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(results));
    QAccessibleInterface *figures = Reader::find(Reader::of(results), QAccessible::Grouping, "Practice results");
    QVERIFY(figures);
    const practice::PracticeResultTexts &texts = results->texts();
    QStringList drawn{QString::fromStdString(texts.right), QString::fromStdString(texts.timeUsed)};
    if (!texts.ladder.empty())
        drawn << QString::fromStdString(texts.ladder);
    QCOMPARE(Reader::childNames(figures), drawn);
    QVERIFY(!drawn.first().isEmpty());
    QVERIFY(Reader::of(results->lstQuestions)->tableInterface());

    Reader::find(Reader::of(results), QAccessible::Button, "FINISH")->actionInterface()->doAction(pressAction());
    QTRY_VERIFY(s.window->flow().practiceWindow());
    s.window->flow().practiceWindow()->returnToSettings();
    QTRY_VERIFY(!s.window->flow().practiceWindow());
}

// Guards the list of keys read as loose labels, as a table whose rows are not
// the keys' rows, or its dialog read as a nameless filler.
void TestWindowsReading::keysListIsATable()
{
    frmKeys keys;
    keys.show();
    QAccessibleInterface *window = Reader::of(&keys);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("KEYS"));
    QAccessibleInterface *table = Reader::find(window, QAccessible::Table, "KEYS");
    QVERIFY(table);
    // Its rows' labels are the table's cells, not read a second time.
    QCOMPARE(Reader::childNames(window),
             (QStringList{"KEYS", "KEYS", QString::fromUtf8(keyshelp::closeHint.data(), keyshelp::closeHint.size())}));
    QAccessibleTableInterface *keysTable = table->tableInterface();
    QCOMPARE(keysTable->rowCount(), int(keyshelp::rows.size()));
    QCOMPARE(keysTable->columnDescription(1), QStringLiteral("Keys"));
    const keyshelp::Row &last = keyshelp::rows.back();
    for (int column = 0; column < 3; ++column)
        QCOMPARE(keysTable->cellAt(int(keyshelp::rows.size()) - 1, column)->text(QAccessible::Name),
                 QString::fromUtf8(std::array{last.where, last.keys, last.action}[std::size_t(column)].data()));
    keys.close();
}

// Guards a drawn button pressed inside the reader's call, pressed twice, or
// read as not focused while it holds the focus.
void TestWindowsReading::drawnButtonPressAndFocus()
{
    QWidget window;
    auto *button = new skin::DrawnButton("EXPORT", std::nullopt, &window);
    button->makeKeyboardReachable();
    button->resize(130, 40);
    window.show();
    window.activateWindow();
    QVERIFY(waitForKeyboard(&window));
    QAccessibleInterface *iface = Reader::of(button);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("EXPORT"));
    button->clearFocus();
    QVERIFY(iface->state().focusable && !iface->state().focused);
    button->setFocus();
    QTRY_VERIFY(iface->state().focused);
    QSignalSpy clicked(button, &skin::DrawnButton::clicked);
    iface->actionInterface()->doAction(pressAction());
    QCOMPARE(clicked.size(), 0);
    QTRY_COMPARE(clicked.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(clicked.size(), 1);
}

QTEST_MAIN(TestWindowsReading)
#include "tst_windowsreading.moc"
