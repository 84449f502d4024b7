#include "stage/StageRecord.h"
#include "stage/modMain.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <deque>
#include <string>

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// Hands out the scripted values in order and counts what was taken.
struct ScriptedDraws
{
    std::deque<double> values;
    int taken = 0;
    stage::RandomDraws source()
    {
        return [this] {
            ++taken;
            if (values.empty())
                return 0.0;
            const double v = values.front();
            values.pop_front();
            return v;
        };
    }
};

}  // namespace

class TestStageRecord : public QObject
{
    Q_OBJECT

private slots:
    void templateHoldsTenEmptyQuestions();
    void timeLimits_data();
    void timeLimits();
    void drawsMapToDigitsInOrder();
    void extremeDrawsStayInRange();
    void generatedQuestionsHoldTheirProperties_data();
    void generatedQuestionsHoldTheirProperties();
    void secondStageClearsAnswersButNotUsedTime();
    void practicePlans_data();
    void practicePlans();
    void givenQuestionsAreAskedAsGiven();
    void usedTimeIsLocaleFree_data();
    void usedTimeIsLocaleFree();
};

// Guards the record's shape: element names and order, attribute order, no
// time attributes before a stage starts.
void TestStageRecord::templateHoldsTenEmptyQuestions()
{
    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    std::string expected = "<?xml version='1.0' encoding='iso-8859-9'?>\n<Kalvoret><MentalMultiplication>";
    for (int q = 1; q <= 10; ++q)
        expected += "<Soru_" + std::to_string(q) + " sayi_1=\"\" sayi_2=\"\" dogrucevap=\"\" cevap=\"\"/>";
    expected += "</MentalMultiplication></Kalvoret>\n";
    QCOMPARE(QString::fromStdString(record.toBytes()), QString::fromStdString(expected));
}

void TestStageRecord::timeLimits_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("limit");
    QTest::newRow("3 digits, 2:00") << 3 << 120;
    QTest::newRow("4 digits, 3:45") << 4 << 225;
    QTest::newRow("5 digits, 6:00") << 5 << 360;
    QTest::newRow("6 digits, 8:30") << 6 << 510;
    QTest::newRow("7 digits, 11:30") << 7 << 690;
    QTest::newRow("8 digits, 15:00") << 8 << 900;
    QTest::newRow("9 digits, 19:00") << 9 << 1140;
    QTest::newRow("10 digits, 23:30") << 10 << 1410;
    QTest::newRow("2 digits, no limit") << 2 << 0;
    QTest::newRow("11 digits, no limit") << 11 << 0;
}

// Guards the limit table, including counts that have no limit.
void TestStageRecord::timeLimits()
{
    QFETCH(int, digits);
    QFETCH(int, limit);
    QCOMPARE(stage::stageTimeLimitFor(digits), limit);
}

// Guards the order of the draws (question by question, operand 1 then 2, left
// to right) and the digit formulas for the end and inner positions.
void TestStageRecord::drawsMapToDigitsInOrder()
{
    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    ScriptedDraws draws;
    // Question 1, N = 3: operand 1 from 0.0, 0.95, 0.5; operand 2 from 0.999, 0.0, 0.12.
    draws.values = {0.0, 0.95, 0.5, 0.999, 0.0, 0.12};
    // Question 2: every draw 0.5 -> first/last int(4.5)+1 = 5, middle int(5.0) = 5.
    for (int i = 0; i < 6; ++i)
        draws.values.push_back(0.5);
    XmlElement questions = stage::generateQuestions(record, 3, 120, draws.source());

    QCOMPARE(draws.taken, 20 * 3);
    QCOMPARE(QString::fromStdString(questions.attribute("etapSuresi")), QString("120"));
    XmlElement q1 = questions.selectChild("Soru_1");
    QCOMPARE(QString::fromStdString(q1.attribute("sayi_1")), QString("195"));
    QCOMPARE(QString::fromStdString(q1.attribute("sayi_2")), QString("902"));
    QCOMPARE(QString::fromStdString(q1.attribute("dogrucevap")), QString::number(195 * 902));
    XmlElement q2 = questions.selectChild("Soru_2");
    QCOMPARE(QString::fromStdString(q2.attribute("sayi_1")), QString("555"));
    QCOMPARE(QString::fromStdString(q2.attribute("sayi_2")), QString("555"));
    // The rest were drawn from 0.0: 101 x 101.
    QCOMPARE(QString::fromStdString(questions.selectChild("Soru_10").attribute("dogrucevap")), QString("10201"));
}

// Guards against a digit outside its range when the source returns its
// extremes (0 and the largest double below 1).
void TestStageRecord::extremeDrawsStayInRange()
{
    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    XmlElement questions = stage::generateQuestions(record, 4, 225, [] { return std::nextafter(1.0, 0.0); });
    QCOMPARE(QString::fromStdString(questions.selectChild("Soru_1").attribute("sayi_1")), QString("9999"));
    questions = stage::generateQuestions(record, 4, 225, [] { return 0.0; });
    QCOMPARE(QString::fromStdString(questions.selectChild("Soru_1").attribute("sayi_1")), QString("1001"));
    QCOMPARE(QString::fromStdString(questions.selectChild("Soru_1").attribute("dogrucevap")), QString("1002001"));
}

void TestStageRecord::generatedQuestionsHoldTheirProperties_data()
{
    QTest::addColumn<int>("digits");
    for (int n = 3; n <= 10; ++n)
        QTest::newRow(qPrintable(QString("N = %1").arg(n))) << n;
}

// Guards operand form (N digits, no 0 at either end), exact products without
// leading zeros of 2N - 1 or 2N digits, and cleared answers, over many stages
// from the real random source.
void TestStageRecord::generatedQuestionsHoldTheirProperties()
{
    QFETCH(int, digits);
    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    const stage::RandomDraws draws = stage::newStageDraws();
    for (int stageNo = 0; stageNo < 50; ++stageNo) {
        XmlElement questions = stage::generateQuestions(record, digits, stage::stageTimeLimitFor(digits), draws);
        QCOMPARE(QString::fromStdString(questions.attribute("etapSuresi")),
                 QString::number(stage::stageTimeLimitFor(digits)));
        for (int q = 1; q <= 10; ++q) {
            XmlElement question = questions.selectChild(stage::questionElementName(q));
            const std::string a = question.attribute("sayi_1");
            const std::string b = question.attribute("sayi_2");
            for (const std::string &operand : {a, b}) {
                QCOMPARE(int(operand.size()), digits);
                QVERIFY(operand.find_first_not_of("0123456789") == std::string::npos);
                QVERIFY(operand.front() != '0');
                QVERIFY(operand.back() != '0');
            }
            const std::string product = question.attribute("dogrucevap");
            QVERIFY(product.front() != '0');
            QVERIFY(int(product.size()) == 2 * digits - 1 || int(product.size()) == 2 * digits);
            std::string padded = modMain::multiplyDigitStrings(a, b);
            padded.erase(0, padded.find_first_not_of('0'));
            QCOMPARE(product, padded);
            QCOMPARE(QString::fromStdString(question.attribute("cevap")), QString());
        }
    }
}

// Guards that a new stage forgets the last stage's answers, while used_time
// stays until the stage is finished again.
void TestStageRecord::secondStageClearsAnswersButNotUsedTime()
{
    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    XmlElement questions = stage::generateQuestions(record, 3, 120, stage::newStageDraws());
    questions.selectChild("Soru_4").setAttribute("cevap", "1 23");
    questions.setAttribute("used_time", "37.52");
    questions = stage::generateQuestions(record, 9, 1140, stage::newStageDraws());
    for (int q = 1; q <= 10; ++q)
        QCOMPARE(QString::fromStdString(questions.selectChild(stage::questionElementName(q)).attribute("cevap")),
                 QString());
    QCOMPARE(QString::fromStdString(questions.attribute("etapSuresi")), QString("1140"));
    QCOMPARE(QString::fromStdString(questions.attribute("used_time")), QString("37.52"));
}

void TestStageRecord::practicePlans_data()
{
    QTest::addColumn<int>("multiplicand");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("limit");
    QTest::newRow("8 x 4, ten, 5:00") << 8 << 4 << 10 << 300;
    QTest::newRow("2 x 1, five, no limit") << 2 << 1 << 5 << 0;
    QTest::newRow("1 x 1, twenty") << 1 << 1 << 20 << 60;
    QTest::newRow("10 x 9, twenty") << 10 << 9 << 20 << 0;
    QTest::newRow("3 x 7: a longer multiplier") << 3 << 7 << 10 << 120;
}

// Guards a practice plan's questions: as many as asked (the template's own
// count), operands of each size with no 0 at either end (a one-digit operand
// 1..9), exact products without leading zeros, cleared answers, and the
// limit (0 for none) as etapSuresi.
void TestStageRecord::practicePlans()
{
    QFETCH(int, multiplicand);
    QFETCH(int, multiplier);
    QFETCH(int, questions);
    QFETCH(int, limit);
    stage::StagePlan plan;
    plan.multiplicandDigits = multiplicand;
    plan.multiplierDigits = multiplier;
    plan.questionCount = questions;
    plan.timeLimit = limit;
    plan.practice = true;
    XmlDocument record;
    stage::buildStageRecordTemplate(record, questions);
    const stage::RandomDraws draws = stage::newStageDraws();
    for (int stageNo = 0; stageNo < 20; ++stageNo) {
        XmlElement stageElement = stage::generateQuestions(record, plan, draws);
        QCOMPARE(QString::fromStdString(stageElement.attribute("etapSuresi")), QString::number(limit));
        QVERIFY(bool(stageElement.selectChild(stage::questionElementName(questions))));
        QVERIFY(!stageElement.selectChild(stage::questionElementName(questions + 1)));
        for (int q = 1; q <= questions; ++q) {
            XmlElement question = stageElement.selectChild(stage::questionElementName(q));
            const std::string a = question.attribute("sayi_1");
            const std::string b = question.attribute("sayi_2");
            QCOMPARE(int(a.size()), multiplicand);
            QCOMPARE(int(b.size()), multiplier);
            for (const std::string &operand : {a, b}) {
                QVERIFY(operand.find_first_not_of("0123456789") == std::string::npos);
                QVERIFY(operand.front() != '0');
                QVERIFY(operand.back() != '0');
            }
            std::string product = modMain::multiplyDigitStrings(a, b);
            product.erase(0, product.find_first_not_of('0'));
            QCOMPARE(question.attribute("dogrucevap"), product);
            QCOMPARE(question.attribute("cevap"), std::string());
        }
    }
}

// Guards the trainee's own mistakes asked again: the given operands in the
// given order, their products, and no draw taken for them; a plan with fewer
// given questions than asked draws the rest.
void TestStageRecord::givenQuestionsAreAskedAsGiven()
{
    stage::StagePlan plan;
    plan.multiplicandDigits = 3;
    plan.multiplierDigits = 2;
    plan.questionCount = 3;
    plan.practice = true;
    plan.givenQuestions = {{"123", "45"}, {"999", "99"}};
    XmlDocument record;
    stage::buildStageRecordTemplate(record, 3);
    ScriptedDraws draws;
    XmlElement stageElement = stage::generateQuestions(record, plan, draws.source());
    QCOMPARE(draws.taken, 5);
    QCOMPARE(stageElement.selectChild("Soru_1").attribute("sayi_1"), std::string("123"));
    QCOMPARE(stageElement.selectChild("Soru_1").attribute("dogrucevap"), std::string("5535"));
    QCOMPARE(stageElement.selectChild("Soru_2").attribute("sayi_2"), std::string("99"));
    QCOMPARE(stageElement.selectChild("Soru_2").attribute("dogrucevap"), std::string("98901"));
    QCOMPARE(stageElement.selectChild("Soru_3").attribute("sayi_1"), std::string("101"));
    QCOMPARE(stageElement.selectChild("Soru_3").attribute("sayi_2"), std::string("11"));
}

void TestStageRecord::usedTimeIsLocaleFree_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 37.52 << "37.52";
    QTest::newRow("whole limit") << 120.0 << "120";
    QTest::newRow("one decimal") << 45.5 << "45.5";
    QTest::newRow("third decimal rounds half-even down") << 37.525 << "37.52";
    QTest::newRow("third decimal rounds half-even up") << 37.535 << "37.54";
    QTest::newRow("third decimal above half") << 37.5251 << "37.53";
}

// Guards against a locale's decimal comma leaking into the record, and the
// two-decimal rounding of the time used.
void TestStageRecord::usedTimeIsLocaleFree()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(stage::usedTimeText(seconds)), text);
    QVERIFY(!stage::readUsedTime("37,52").has_value());

    const char *previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("no de_DE.UTF-8 locale on this machine (scripts/install-deps.sh makes it): the decimal-comma half "
              "did not run");
    const std::string written = stage::usedTimeText(seconds);
    const std::optional<double> readBack = stage::readUsedTime(written);
    std::setlocale(LC_ALL, saved.c_str());
    QCOMPARE(QString::fromStdString(written), text);
    QVERIFY(readBack.has_value());
    QCOMPARE(*readBack, text.toDouble());
    QVERIFY(!stage::readUsedTime("37,52").has_value());
}

QTEST_APPLESS_MAIN(TestStageRecord)
#include "tst_stagerecord.moc"
