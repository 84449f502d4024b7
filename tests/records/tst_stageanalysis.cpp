#include "FiguresText.h"
#include "records/History.h"
#include "records/KeystrokeCodec.h"
#include "records/StageAnalysis.h"

#include <QTest>

using records::AnswerKind;
using records::MistakeFigures;
using records::QuestionHistory;

namespace {

// -1 in a table row: not known.
std::optional<std::int64_t> known(qint64 ms)
{
    return ms < 0 ? std::nullopt : std::optional<std::int64_t>(ms);
}

QString positionsText(const std::vector<int> &positions)
{
    QStringList out;
    for (const int p : positions)
        out << QString::number(p);
    return out.join(',');
}

const std::string twenty = "12345678901234567890";

}  // namespace

Q_DECLARE_METATYPE(AnswerKind)

class TestStageAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void oneQuestion_data();
    // Guards answers sorted into the wrong kind (a right answer of another
    // length, "00" taken for never typed), positions counted from the left
    // instead of the units, a missing digit not counted wrong, positions
    // past the twentieth kept, an emptied or unanswered question adding
    // positions, and thinking time below 0 or guessed when a time is unknown.
    void oneQuestion();
    // Guards figures of many questions with a count dropped or doubled, or a
    // question's thinking time counted where it is not known.
    void figuresAddUp();
    void timeByPosition_data();
    // Guards the time each product position took: the wrong cell mapped to
    // a position (entry from the left, a product shorter than the grid),
    // time counted from the keystroke before across a visit to another
    // question, an erasure's time not counted, an answer counted twice at a
    // position typed twice, cells outside the product counted, and the
    // average not rounded half up.
    void timeByPosition();
    void keystrokeCodec_data();
    // Guards the keystrokes' blob and text: any list comes back as it went
    // (large and backward steps, every key), and bytes or texts that are no
    // list are refused rather than read as one.
    void keystrokeCodec();
};

void TestStageAnalysis::oneQuestion_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("firstCurrent");
    QTest::addColumn<qint64>("firstDigit");
    QTest::addColumn<AnswerKind>("kind");
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("figures");

    QTest::newRow("right") << true << "56088"
                           << "56088" << qint64(1000) << qint64(3500) << AnswerKind::Right << ""
                           << "unanswered=0 length=0 digits=0 at= thinking=2500/1";
    QTest::newRow("carry error in the middle digit")
        << false << "56088"
        << "56188" << qint64(0) << qint64(4000) << AnswerKind::WrongDigits << "3"
        << "unanswered=0 length=0 digits=1 at=3:1 thinking=4000/1";
    QTest::newRow("one digit short on the left")
        << false << "56088"
        << "6088" << qint64(-1) << qint64(4000) << AnswerKind::WrongLength << "5"
        << "unanswered=0 length=1 digits=0 at=5:1 thinking=0/0";
    QTest::newRow("one digit too long") << false << "56088"
                                        << "156088" << qint64(2000) << qint64(2000) << AnswerKind::WrongLength << "6"
                                        << "unanswered=0 length=1 digits=0 at=6:1 thinking=0/1";
    QTest::newRow("short and wrong at the units")
        << false << "56088"
        << "6087" << qint64(0) << qint64(10) << AnswerKind::WrongLength << "1,5"
        << "unanswered=0 length=1 digits=0 at=1:1,5:1 thinking=10/1";
    QTest::newRow("all wrong") << false << "56088"
                               << "67199" << qint64(0) << qint64(-1) << AnswerKind::WrongDigits << "1,2,3,4,5"
                               << "unanswered=0 length=0 digits=1 at=1:1,2:1,3:1,4:1,5:1 thinking=0/0";
    QTest::newRow("unanswered") << false << "56088"
                                << "" << qint64(0) << qint64(-1) << AnswerKind::Unanswered << ""
                                << "unanswered=1 length=0 digits=0 at= thinking=0/0";
    QTest::newRow("emptied: 00 typed") << false << "56088"
                                       << "" << qint64(0) << qint64(700) << AnswerKind::Emptied << ""
                                       << "unanswered=0 length=1 digits=0 at= thinking=700/1";
    QTest::newRow("20 digits, the first wrong") << false << QString::fromStdString(twenty) << "92345678901234567890"
                                                << qint64(0) << qint64(-1) << AnswerKind::WrongDigits << "20"
                                                << "unanswered=0 length=0 digits=1 at=20:1 thinking=0/0";
    QTest::newRow("a 21st digit is left out")
        << false << QString::fromStdString(twenty) << QString::fromStdString("5" + twenty) << qint64(0) << qint64(-1)
        << AnswerKind::WrongLength << ""
        << "unanswered=0 length=1 digits=0 at= thinking=0/0";
    QTest::newRow("digit before first current clamps to 0")
        << false << "56088"
        << "56087" << qint64(5000) << qint64(4000) << AnswerKind::WrongDigits << "1"
        << "unanswered=0 length=0 digits=1 at=1:1 thinking=0/1";
}

void TestStageAnalysis::oneQuestion()
{
    QFETCH(bool, right);
    QFETCH(QString, product);
    QFETCH(QString, answer);
    QFETCH(qint64, firstCurrent);
    QFETCH(qint64, firstDigit);
    QFETCH(AnswerKind, kind);
    QFETCH(QString, positions);
    QFETCH(QString, figures);

    QuestionHistory question;
    question.right = right;
    question.product = product.toStdString();
    question.answer = answer.toStdString();
    question.firstCurrentMs = known(firstCurrent);
    question.firstDigitMs = known(firstDigit);

    QCOMPARE(records::answerKind(question), kind);
    QCOMPARE(positionsText(records::wrongPositions(question.product, question.answer)), positions);
    MistakeFigures counted;
    counted.add(question);
    QCOMPARE(figuresText(counted), figures);
}

void TestStageAnalysis::figuresAddUp()
{
    auto question = [](const char *product, const char *answer, qint64 current, qint64 digit) {
        QuestionHistory q;
        q.product = product;
        q.answer = answer;
        q.right = q.product == q.answer;
        q.firstCurrentMs = known(current);
        q.firstDigitMs = known(digit);
        return q;
    };
    const std::vector<QuestionHistory> questions = {
        question("56088", "56188", 0, 900),  question("56088", "56088", 1000, 1300),
        question("56088", "", 2000, -1),     question("56088", "", 3000, 3100),
        question("56088", "6088", -1, 5000), question("12100", "12000", 6000, 9000),
    };
    MistakeFigures figures;
    for (const QuestionHistory &q : questions)
        figures.add(q);
    QCOMPARE(figuresText(figures), QString("unanswered=1 length=2 digits=2 at=3:2,5:1 thinking=4300/4"));
    QCOMPARE(figures.wrongQuestions(), std::int64_t(5));
}

void TestStageAnalysis::timeByPosition_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("keys");  // KEY:CELL@MS ...
    QTest::addColumn<QString>("times");  // p=ms/answers for each position with time
    // 6 cells, typed from the right: cell 6 is the units.
    QTest::newRow("from the right, one digit a second")
        << "5535" << 0 << 6 << ">:0@0 5:6@1000 3:5@2000 5:4@3000 5:3@4000"
        << "1=1000/1 2=1000/1 3=1000/1 4=1000/1";
    // From the left, a 4-digit product in 6 cells: cell 1 is its leading digit.
    QTest::newRow("from the left, the first cell the leading digit")
        << "5535" << 1 << 6 << ">:0@0 5:1@400 5:2@900 3:3@1500 5:4@2000"
        << "1=500/1 2=600/1 3=500/1 4=400/1";
    QTest::newRow("an erasure's time goes to its position too")
        << "36" << 0 << 3 << ">:0@0 6:3@700 4:2@1000 x:2@1500 3:2@1600"
        << "1=700/1 2=900/1";
    QTest::newRow("time away on another question not counted") << "36" << 0 << 3 << ">:0@0 6:3@700 >:0@9000 3:2@9200"
                                                               << "1=700/1 2=200/1";
    QTest::newRow("cells left of the product count nothing") << "36" << 0 << 4 << ">:0@0 6:4@700 3:3@900 1:2@1000"
                                                             << "1=700/1 2=200/1";
    QTest::newRow("no keystrokes, nothing") << "36" << 0 << 2 << ">:0@0"
                                            << "";
}

void TestStageAnalysis::timeByPosition()
{
    QFETCH(QString, product);
    QFETCH(int, direction);
    QFETCH(int, cells);
    QFETCH(QString, keys);
    QFETCH(QString, times);
    QuestionHistory question;
    question.product = product.toStdString();
    question.keystrokes = records::keystrokes::fromText(keys.toStdString()).value();
    records::PositionTimes figures;
    figures.add(question, direction, cells);
    QStringList out;
    for (int p = 1; p <= records::maxPositions; ++p)
        if (figures.answers[std::size_t(p - 1)] > 0)
            out << QString("%1=%2/%3")
                       .arg(p)
                       .arg(figures.ms[std::size_t(p - 1)])
                       .arg(figures.answers[std::size_t(p - 1)]);
    QCOMPARE(out.join(' '), times);

    // A second answer like it: the totals double, the averages stay.
    records::PositionTimes twice = figures;
    twice.add(question, direction, cells);
    for (int p = 1; p <= records::maxPositions; ++p) {
        QCOMPARE(twice.answers[std::size_t(p - 1)], 2 * figures.answers[std::size_t(p - 1)]);
        QCOMPARE(twice.averageMs(p), figures.averageMs(p));
    }
}

void TestStageAnalysis::keystrokeCodec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << "" << true;
    QTest::newRow("every key") << ">:0@0 0:1@5 9:20@130 x:20@131" << true;
    QTest::newRow("a long stage") << ">:0@0 5:12@1409999" << true;
    QTest::newRow("a step back") << "5:1@5000 6:2@10" << true;
    QTest::newRow("an unknown key") << "q:1@5" << false;
    QTest::newRow("no time") << "5:1@" << false;
    QTest::newRow("a cell past the answer grid's twenty") << "5:21@5" << false;
    QTest::newRow("two spaces") << "5:1@5  6:2@7" << false;
}

void TestStageAnalysis::keystrokeCodec()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<std::vector<records::Keystroke>> keys = records::keystrokes::fromText(text.toStdString());
    QCOMPARE(keys.has_value(), valid);
    if (!keys)
        return;
    QCOMPARE(QString::fromStdString(records::keystrokes::toText(*keys)), text);
    const std::string bytes = records::keystrokes::encode(*keys);
    QCOMPARE(records::keystrokes::decode(bytes), keys);
    // One byte for the key and cell, the rest the time's step.
    QVERIFY(bytes.size() <= keys->size() * 5);
    // Cut anywhere inside, never read as the whole list.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        const std::optional<std::vector<records::Keystroke>> part = records::keystrokes::decode(bytes.substr(0, cut));
        QVERIFY2(!part || part->size() < keys->size(), "a cut list read whole");
    }
}

QTEST_GUILESS_MAIN(TestStageAnalysis)
#include "tst_stageanalysis.moc"
