#include "FiguresText.h"
#include "records/History.h"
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

QTEST_GUILESS_MAIN(TestStageAnalysis)
#include "tst_stageanalysis.moc"
