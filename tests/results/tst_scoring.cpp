#include "results/Scoring.h"
#include "stage/StageRecord.h"

#include <QtTest>

using platform::XmlDocument;
using platform::XmlElement;

class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void cleaning_data();
    void cleaning();
    void speedScore_data();
    void speedScore();
    void judgesTheRecord_data();
    void judgesTheRecord();
};

void TestScoring::cleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("leading zeros and an inner gap") << "0012 340" << "12340";
    QTest::newRow("gap closes up") << "560 88" << "56088";
    QTest::newRow("all zeros become empty") << "000" << "";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("spaces only") << "   " << "";
    QTest::newRow("zero after a gap is a leading zero") << "0 0 7" << "7";
    QTest::newRow("inner and trailing zeros stay") << "1000" << "1000";
}

// Guards the cleaning rule: every space out, then the leading zeros.
void TestScoring::cleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(QString::fromStdString(results::cleanAnswer(typed.toStdString())), cleaned);
}

void TestScoring::speedScore_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<float>("used");
    QTest::addColumn<double>("score");
    QTest::newRow("worked example") << 120 << 95.5f << 12.565;
    QTest::newRow("time used equals the limit") << 120 << 120.0f << 10.0;
    QTest::newRow("exact tie rounds to the even digit (10.0625)") << 161 << 160.0f << 10.062;
    QTest::newRow("exact tie rounds to the even digit (10.1875)") << 163 << 160.0f << 10.188;
    QTest::newRow("fast ten-digit stage") << 1410 << 300.25f << 46.961;
    QTest::newRow("no time used cannot divide") << 120 << 0.0f << 10.0;
}

// Guards the speed formula, single precision and the half-even rounding to
// three places (exact binary ties exist: 161/160 x 10 = 10.0625).
void TestScoring::speedScore()
{
    QFETCH(int, limit);
    QFETCH(float, used);
    QFETCH(double, score);
    QCOMPARE(results::speedScore(limit, used), static_cast<float>(score));
}

void TestScoring::judgesTheRecord_data()
{
    QTest::addColumn<int>("wrong");       // questions answered wrongly (from question 1 on)
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<double>("score");
    QTest::newRow("all right, worked example") << 0 << "95.5" << 12.565;
    QTest::newRow("one wrong scores nine however fast") << 1 << "3.01" << 9.0;
    QTest::newRow("all wrong") << 10 << "120" << 0.0;
}

// Guards the judging of a whole record: cleaned answers written back (also
// for wrong ones), comparison as text, count or speed score, and used_time
// read with "." whatever the locale.
void TestScoring::judgesTheRecord()
{
    QFETCH(int, wrong);
    QFETCH(QString, usedTime);
    QFETCH(double, score);

    XmlDocument record;
    stage::buildStageRecordTemplate(record);
    XmlElement questions = stage::generateQuestions(record, 3, 120, stage::newStageDraws());
    questions.setAttribute("used_time", usedTime.toStdString());
    for (int q = 1; q <= 10; ++q) {
        XmlElement question = questions.selectChild(stage::questionElementName(q));
        std::string answer = question.attribute("dogrucevap");
        if (q <= wrong)
            answer.pop_back();                       // a digit missing at the end
        else
            answer.insert(answer.size() / 2, " ");  // a gap that closes up
        answer.insert(0, "00");  // leading zeros the cleaning removes
        question.setAttribute("cevap", answer);
    }

    const results::StageScore result = results::computeScore(questions);

    QCOMPARE(result.maxTime, 120);
    QCOMPARE(result.usedTime, usedTime.toFloat());
    QCOMPARE(result.score, static_cast<float>(score));
    for (int q = 1; q <= 10; ++q) {
        XmlElement question = questions.selectChild(stage::questionElementName(q));
        std::string expected = question.attribute("dogrucevap");
        if (q <= wrong)
            expected.pop_back();
        QCOMPARE(QString::fromStdString(question.attribute("cevap")), QString::fromStdString(expected));
    }
}

QTEST_APPLESS_MAIN(TestScoring)
#include "tst_scoring.moc"
