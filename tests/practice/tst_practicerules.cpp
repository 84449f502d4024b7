#include "practice/Ladder.h"
#include "practice/PracticeChoices.h"
#include "practice/PracticeStage.h"
#include "support/StderrCapture.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using practice::PracticeChoices;
using practice::Source;

Q_DECLARE_METATYPE(practice::Source)

namespace {

records::Mistake mistake(const char *multiplicand, const char *multiplier)
{
    return {{multiplicand, multiplier}, std::to_string(std::stoll(multiplicand) * std::stoll(multiplier)), 0, 0};
}

}  // namespace

class TestPracticeRules : public QObject
{
    Q_OBJECT

private slots:
    void ladderSteps_data();
    // Guards the ladder's steps: their order from 2 x 1 to 10 x 10, each
    // step's target (1.4 s a digit pair), and a step off the ladder.
    void ladderSteps();
    void ladderRule_data();
    // Guards the ladder's rule: up only with all ten right within the
    // target, down under seven right, never off either end, and the
    // average time judged exactly at the target.
    void ladderRule();
    void choicesFromText_data();
    // Guards the practice file read back: every value as written, and a
    // damaged, foreign or out-of-range file giving the defaults for what is
    // wrong, with a problem to say (never half a choice).
    void choicesFromText();
    // Guards the file itself: choices kept between runs, a missing file the
    // defaults in silence, a damaged one the defaults with one line on
    // standard error, and the file beside settings.xml.
    void choicesFile();
    void practiceStart_data();
    // Guards the stage START plays: the sizes, count, limit and entry of the
    // choices; the ladder's step and ten questions; the trainee's mistakes
    // asked as given, at most the count chosen, and none to start without
    // one; the one-line format only where the answer grid fits.
    void practiceStart();
    // Guards the results' texts: right answers of the stage's own count, the
    // time used of the limit or of none, the ladder's steps, and each
    // question's verdict and time.
    void resultTexts();
};

void TestPracticeRules::ladderSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<qint64>("targetMs");
    QTest::newRow("the first: 2 x 1") << 1 << "2 x 1" << qint64(2800);
    QTest::newRow("2 x 2") << 2 << "2 x 2" << qint64(5600);
    QTest::newRow("3 x 2") << 3 << "3 x 2" << qint64(8400);
    QTest::newRow("4 x 3") << 5 << "4 x 3" << qint64(16800);
    QTest::newRow("8 x 8: the competition's pace") << 14 << "8 x 8" << qint64(89600);
    QTest::newRow("the last: 10 x 10") << 18 << "10 x 10" << qint64(140000);
    QTest::newRow("below the ladder: the first") << 0 << "2 x 1" << qint64(2800);
    QTest::newRow("above the ladder: the last") << 40 << "10 x 10" << qint64(140000);
}

void TestPracticeRules::ladderSteps()
{
    QFETCH(int, step);
    QFETCH(QString, sizes);
    QFETCH(qint64, targetMs);
    QCOMPARE(QString::fromStdString(practice::ladderStepText(step)), sizes);
    QCOMPARE(practice::ladderTargetMs(step), targetMs);
    // Each step is one digit more than the one before, on one operand.
    if (step > 1 && step <= practice::lastLadderStep) {
        const practice::LadderStep before = practice::ladderStep(step - 1);
        const practice::LadderStep now = practice::ladderStep(step);
        QCOMPARE(now.multiplicandDigits + now.multiplierDigits,
                 before.multiplicandDigits + before.multiplierDigits + 1);
    }
}

void TestPracticeRules::ladderRule_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("right");
    QTest::addColumn<qint64>("usedHundredths");
    QTest::addColumn<int>("next");
    // Step 3 (3 x 2): 8.4 s a question, 84 s for ten.
    QTest::newRow("ten right in time: up") << 3 << 10 << qint64(6000) << 4;
    QTest::newRow("ten right exactly at the target: up") << 3 << 10 << qint64(8400) << 4;
    QTest::newRow("ten right a hundredth late: stays") << 3 << 10 << qint64(8401) << 3;
    QTest::newRow("nine right in time: stays") << 3 << 9 << qint64(1000) << 3;
    QTest::newRow("seven right: stays") << 3 << 7 << qint64(1000) << 3;
    QTest::newRow("six right: down") << 3 << 6 << qint64(1000) << 2;
    QTest::newRow("none right at the first step: stays on it") << 1 << 0 << qint64(1000) << 1;
    QTest::newRow("ten right in time at the last: stays on it") << 18 << 10 << qint64(1000) << 18;
}

void TestPracticeRules::ladderRule()
{
    QFETCH(int, step);
    QFETCH(int, right);
    QFETCH(qint64, usedHundredths);
    QFETCH(int, next);
    QCOMPARE(practice::stepAfter(step, right, usedHundredths), next);
}

void TestPracticeRules::choicesFromText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("choices");  // multiplicand multiplier questions limit direction source
    QTest::addColumn<bool>("problem");
    const QByteArray head = "<?xml version='1.0' encoding='iso-8859-9'?>\n<Kalvoret>";
    QTest::newRow("as written") << head
            + "<Practice multiplicand=\"8\" multiplier=\"4\" questions=\"20\" limit=\"15\" direction=\"1\" "
              "source=\"ladder\"/></Kalvoret>"
                                << "8 4 20 15 1 ladder" << false;
    QTest::newRow("1 x 10") << head
            + "<Practice multiplicand=\"1\" multiplier=\"10\" questions=\"5\" limit=\"0\" "
              "direction=\"0\" source=\"mistakes\"/></Kalvoret>"
                            << "1 10 5 0 0 mistakes" << false;
    QTest::newRow("out of range: those values only") << head
            + "<Practice multiplicand=\"11\" multiplier=\"0\" questions=\"7\" limit=\"4\" direction=\"2\" "
              "source=\"ladder\"/></Kalvoret>"
                                                     << "3 3 10 0 0 ladder" << true;
    QTest::newRow("not numbers") << head
            + "<Practice multiplicand=\"8x\" multiplier=\" 4\" questions=\"\" "
              "limit=\"1.5\" direction=\"0\" source=\"Random\"/></Kalvoret>"
                                 << "3 3 10 0 0 random" << true;
    QTest::newRow("attributes missing") << head + "<Practice multiplier=\"5\"/></Kalvoret>"
                                        << "3 5 10 0 0 random" << true;
    QTest::newRow("another document") << QByteArray("<Ayarlar><MentalMultiplication set01=\"0\"/></Ayarlar>")
                                      << "3 3 10 0 0 random" << true;
    QTest::newRow("cut short") << head + "<Practice multiplicand=\"8\" multi"
                               << "3 3 10 0 0 random" << true;
    QTest::newRow("not text") << QByteArray("\x00\xff\x13 garbage", 12) << "3 3 10 0 0 random" << true;
}

void TestPracticeRules::choicesFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, choices);
    QFETCH(bool, problem);
    std::string why;
    const PracticeChoices read = practice::choicesFromText(text.toStdString(), why);
    QCOMPARE(QString("%1 %2 %3 %4 %5 %6")
                 .arg(read.multiplicandDigits)
                 .arg(read.multiplierDigits)
                 .arg(read.questionCount)
                 .arg(read.limitMinutes)
                 .arg(read.entryDirection == stage::EntryDirection::LeftToRight ? 1 : 0)
                 .arg(practice::sourceName(read.source)),
             choices);
    QCOMPARE(!why.empty(), problem);
    // What is written reads back as it was.
    QCOMPARE(practice::choicesFromText(practice::practiceFileText(read), why), read);
    QVERIFY(why.empty());
}

void TestPracticeRules::choicesFile()
{
    QTemporaryDir dir;
    const std::filesystem::path settings = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    const std::filesystem::path file = practice::practiceFilePath(settings);
    QCOMPARE(file, settings.parent_path() / "practice.xml");
    const std::filesystem::path log = std::filesystem::path(dir.path().toStdString()) / "stderr.txt";
    {
        StderrCapture said(log);
        QCOMPARE(practice::loadPracticeChoices(file), PracticeChoices{});
        QCOMPARE(said.lines(), QStringList());
    }
    const PracticeChoices chosen{8, 4, 20, 10, stage::EntryDirection::LeftToRight, Source::Mistakes};
    QVERIFY(practice::savePracticeChoices(file, chosen));
    QCOMPARE(practice::loadPracticeChoices(file), chosen);
    writeFile(file, "<Kalvoret><Practice multiplicand=\"99\"");
    StderrCapture said(log);
    QCOMPARE(practice::loadPracticeChoices(file), PracticeChoices{});
    const QStringList lines = said.lines();
    QVERIFY2(lines.size() == 1 && lines[0].contains("practice.xml") && lines[0].contains("defaults"),
             qPrintable(lines.join('\n')));
}

void TestPracticeRules::practiceStart_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("multiplicand");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("format");  // the screen's
    QTest::addColumn<int>("mistakes");  // how many wait
    QTest::addColumn<QString>("plan");  // sizes, count, limit, format played, given; or "none"
    QTest::newRow("random 8 x 4") << Source::Random << 8 << 4 << 10 << 1 << 3 << "8x4 10 300s f1 given 0";
    QTest::newRow("random 2 x 1 on one line") << Source::Random << 2 << 1 << 20 << 2 << 0 << "2x1 20 300s f2 given 0";
    QTest::newRow("too wide for one line: stacked")
        << Source::Random << 10 << 7 << 5 << 2 << 0 << "10x7 5 300s f1 given 0";
    QTest::newRow("8 x 8 still on one line") << Source::Random << 8 << 8 << 5 << 2 << 0 << "8x8 5 300s f2 given 0";
    QTest::newRow("the ladder: its step, ten questions")
        << Source::Ladder << 8 << 4 << 20 << 1 << 0 << "3x2 10 300s f1 given 0 step 3";
    QTest::newRow("my mistakes: as many as wait")
        << Source::Mistakes << 2 << 1 << 10 << 1 << 3 << "2x1 3 300s f1 given 3";
    QTest::newRow("my mistakes: no more than chosen")
        << Source::Mistakes << 2 << 1 << 5 << 1 << 7 << "2x1 5 300s f1 given 5";
    QTest::newRow("my mistakes: none waiting, no stage") << Source::Mistakes << 2 << 1 << 10 << 1 << 0 << "none";
}

void TestPracticeRules::practiceStart()
{
    QFETCH(Source, source);
    QFETCH(int, multiplicand);
    QFETCH(int, multiplier);
    QFETCH(int, questions);
    QFETCH(int, format);
    QFETCH(int, mistakes);
    QFETCH(QString, plan);
    const PracticeChoices choices{multiplicand, multiplier, questions, 5, stage::EntryDirection::LeftToRight, source};
    const stage::Choices screen{stage::EntryDirection::RightToLeft, 8, format, false, 4};
    std::vector<records::Mistake> waiting;
    for (int i = 0; i < mistakes; ++i)
        waiting.push_back(mistake(std::to_string(11 + i).c_str(), "7"));
    const std::optional<practice::PracticeStart> start = practice::practiceStart(choices, screen, waiting, 3);
    if (!start) {
        QCOMPARE(QString("none"), plan);
        return;
    }
    const stage::StagePlan &p = start->plan;
    QString text = QString("%1x%2 %3 %4s f%5 given %6")
                       .arg(p.multiplicandDigits)
                       .arg(p.multiplierDigits)
                       .arg(p.questionCount)
                       .arg(p.timeLimit)
                       .arg(start->played.questionFormat)
                       .arg(p.givenQuestions.size());
    if (start->origin.ladderStep)
        text += QString(" step %1").arg(*start->origin.ladderStep);
    QCOMPARE(text, plan);
    QVERIFY(p.practice);
    QCOMPARE(start->played.entryDirection, stage::EntryDirection::LeftToRight);
    QCOMPARE(start->played.clockShown, false);
    QCOMPARE(start->played.concentrationSeconds, 4);
    for (std::size_t i = 0; i < p.givenQuestions.size(); ++i)
        QCOMPARE(p.givenQuestions[i], waiting[i].operands);
}

void TestPracticeRules::resultTexts()
{
    records::StageHistory stage;
    stage.practice = true;
    stage.digitCount = 3;
    stage.multiplierDigits = 2;
    stage.usedHundredths = 8345;
    stage.timeLimit = 300;
    stage.ladderStep = 3;
    stage.ladderNext = 4;
    for (const char *answer : {"5535", "5536", ""}) {
        records::QuestionHistory question;
        question.multiplicand = "123";
        question.multiplier = "45";
        question.product = "5535";
        question.answer = answer;
        question.right = question.answer == question.product;
        question.currentMs = 12345;
        stage.rightCount += question.right ? 1 : 0;
        stage.questions.push_back(question);
    }
    const practice::PracticeResultTexts texts = practice::practiceResultTexts(stage, ",");
    QCOMPARE(texts.right, std::string("1 of 3 right"));
    QCOMPARE(texts.timeUsed, std::string("Time used: 01:23,45 of 05:00"));
    QCOMPARE(texts.ladder, std::string("Ladder: 3 x 2 (target 8,4 s) -> 3 x 3 (target 12,6 s)"));
    QCOMPARE(texts.questions.size(), std::size_t(3));
    QCOMPARE(texts.questions[1], (std::vector<std::string>{"2", "123 x 45", "5535", "5536", "wrong", "12,3 s"}));
    QCOMPARE(texts.questions[2][3], std::string("-"));
    QCOMPARE(texts.questions[2][4], std::string("not answered"));
    stage.timeLimit = 0;
    stage.ladderStep.reset();
    QCOMPARE(practice::practiceResultTexts(stage, ".").timeUsed, std::string("Time used: 01:23.45 (no limit)"));
    QCOMPARE(practice::practiceResultTexts(stage, ".").ladder, std::string());
}

QTEST_GUILESS_MAIN(TestPracticeRules)
#include "tst_practicerules.moc"
