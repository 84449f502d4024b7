#include "stage/StageSession.h"

#include <QTest>

namespace {

using Outcome = stage::StageSession::Outcome;

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Continue:
        return "goes on";
    case Outcome::Finished:
        return "finished";
    case Outcome::WentBack:
        return "back";
    }
    return {};
}

// Plays `script` on `session`, steps separated by ";", each a word and its
// arguments; times are readings of the stage's clock in seconds:
//   activate T          the first (or a later) activation
//   countdown T         a countdown tick
//   clock T             a stage clock tick
//   digit T             a digit typed
//   answer TEXT|-       the current question's answer becomes TEXT (- empty)
//   switch Q T          question Q chosen
//   ask back|finish     BACK (CANCEL) or FINISH (Enter) asks its question
//   yes T, no T         the open box answered (no also when it answers itself)
//   toggle              a click on the clock
//   verdicts            each question's verdict: "-" none, "R" right, "W" wrong
// Returns what each step said, joined by ", ".
QString play(stage::StageSession &session, const QString &script)
{
    QStringList said;
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.split(' ', Qt::SkipEmptyParts);
        const QString &word = w.at(0);
        auto at = [&](int i) { return w.at(i).toDouble(); };
        if (word == "activate") {
            const std::optional<std::string> text = session.activate(at(1));
            said << (text ? "countdown " + QString::fromStdString(*text) : "no countdown");
        } else if (word == "countdown") {
            const stage::StageSession::CountdownStep s = session.countdownTick(at(1));
            if (s.redraw)
                said << QString::fromStdString(*s.redraw);
            if (s.ended)
                said << "clock runs";
        } else if (word == "clock") {
            const stage::StageSession::ClockStep s = session.clockTick(at(1));
            if (s.redraw)
                said << QString::fromStdString(*s.redraw);
            if (s.timeUp)
                said << "time up";
            if (s.finished)
                said << "finished";
        } else if (word == "digit") {
            said << (session.digitTyped('5', 1, at(1)) ? "digit" : "digit refused");
        } else if (word == "answer") {
            const std::string text = w.at(1) == "-" ? "" : w.at(1).toStdString();
            said << (session.storeAnswer(text) ? "cevap " + w.at(1) : "cevap refused");
        } else if (word == "switch") {
            const bool switched = session.switchTo(w.at(1).toInt(), at(2));
            said << (switched ? "on " : "stays on ") + QString::number(session.currentQuestion());
        } else if (word == "ask") {
            const auto which
                = w.at(1) == "back" ? stage::StageSession::Leaving::GoBack : stage::StageSession::Leaving::Finish;
            const std::optional<int> ticks = session.confirmationOpened(which);
            said << (ticks ? "box " + QString::number(*ticks) : "no box");
        } else if (word == "yes" || word == "no") {
            said << outcomeName(session.confirmationAnswered(word == "yes", at(1)));
        } else if (word == "toggle") {
            session.toggleShowRemainingTime();
        } else if (word == "verdicts") {
            QString verdicts;
            for (int q = 1; q <= session.questionCount(); ++q) {
                const stage::StageSession::Verdict v = session.verdict(q);
                verdicts += v == stage::StageSession::Verdict::Right ? 'R'
                    : v == stage::StageSession::Verdict::Wrong       ? 'W'
                                                                     : '-';
            }
            said << verdicts;
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
    return said.join(", ");
}

// Operands of 3 digits (limit 120 s), a 3 s countdown from 100 s: the stage
// clock starts at 103 s and reaches the limit at 223 s.
const char *const running = "activate 100; countdown 103;";

}  // namespace

class TestStageSession : public QObject
{
    Q_OBJECT

private slots:
    void plays_data();
    void plays();
    void choices();
    void practicePlays_data();
    void practicePlays();
};

void TestStageSession::plays_data()
{
    QTest::addColumn<bool>("clockShown");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("usedTime");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("firstAnswer");

    const QString run = running;

    // Starting and the clocks.
    QTest::newRow("nothing before the first activation") << true << "answer 5; switch 2 1; digit 1"
                                                         << "cevap refused, stays on 0, digit refused"
                                                         << "goes on"
                                                         << "" << 0 << "";
    QTest::newRow("first activation: question 1, the countdown")
        << true << "activate 100; countdown 100.2; countdown 100.6; countdown 103"
        << "countdown 03, 02, 00, clock runs"
        << "goes on"
        << "" << 1 << "";
    QTest::newRow("a later activation starts nothing") << true << "activate 100; activate 101"
                                                       << "countdown 03, no countdown"
                                                       << "goes on"
                                                       << "" << 1 << "";
    QTest::newRow("the clock shows the time left, redrawn once a second")
        << true << run + "clock 103.01; clock 104; clock 104.2; clock 104.6"
        << "countdown 03, 00, clock runs, 02:00, 01:59, 01:58"
        << "goes on"
        << "" << 1 << "";
    QTest::newRow("after a click on the clock, the time used")
        << true << run + "clock 104; toggle; clock 104.2; clock 105"
        << "countdown 03, 00, clock runs, 01:59, 00:02"
        << "goes on"
        << "" << 1 << "";
    QTest::newRow("clock not shown: no texts, still ends at the limit")
        << false << run + "clock 104; clock 223"
        << "countdown 03, 00, clock runs, time up, finished"
        << "finished"
        << "120" << 1 << "";

    // Answers and question switches.
    QTest::newRow("answers are kept per question across switches")
        << true << run + "digit 104; answer 12; switch 3 105; answer 4; switch 1 106"
        << "countdown 03, 00, clock runs, digit, cevap 12, on 3, cevap 4, on 1"
        << "goes on"
        << "" << 1 << "12";
    QTest::newRow("the current question again changes nothing") << true << run + "switch 1 104"
                                                                << "countdown 03, 00, clock runs, stays on 1"
                                                                << "goes on"
                                                                << "" << 1 << "";
    QTest::newRow("keys in the countdown change nothing")
        << true << "activate 100; digit 101; answer 5; switch 2 101; countdown 103; answer 7"
        << "countdown 03, digit refused, cevap refused, stays on 1, 00, clock runs, cevap 7"
        << "goes on"
        << "" << 1 << "7";

    // Ending.
    QTest::newRow("the limit with no box open finishes at once")
        << true << run + "clock 104; clock 223"
        << "countdown 03, 00, clock runs, 01:59, 00:00, time up, finished"
        << "finished"
        << "120" << 1 << "";
    QTest::newRow("FINISH, Yes: the time used, two decimals") << true << run + "ask finish; yes 140.523"
                                                              << "countdown 03, 00, clock runs, box 5, finished"
                                                              << "finished"
                                                              << "37.52" << 1 << "";
    QTest::newRow("FINISH, No: the stage goes on") << true << run + "ask finish; no 110; answer 3"
                                                   << "countdown 03, 00, clock runs, box 5, goes on, cevap 3"
                                                   << "goes on"
                                                   << "" << 1 << "3";
    QTest::newRow("BACK, Yes: back, no time used") << true << run + "ask back; yes 110"
                                                   << "countdown 03, 00, clock runs, box 5, back"
                                                   << "back"
                                                   << "" << 1 << "";
    QTest::newRow("BACK, No: the stage goes on") << true << run + "ask back; no 110"
                                                 << "countdown 03, 00, clock runs, box 5, goes on"
                                                 << "goes on"
                                                 << "" << 1 << "";
    QTest::newRow("CANCEL, No, the countdown ended behind the box")
        << true << "activate 100; ask back; countdown 103; no 104; answer 8"
        << "countdown 03, box 5, 00, clock runs, goes on, cevap 8"
        << "goes on"
        << "" << 1 << "8";
    QTest::newRow("CANCEL, Yes: back") << true << "activate 100; ask back; yes 101"
                                       << "countdown 03, box 5, back"
                                       << "back"
                                       << "" << 1 << "";
    QTest::newRow("FINISH with 2.6 s left: the box answers itself after 3")
        << true << run + "clock 220.4; ask finish; clock 223; no 223.4"
        << "countdown 03, 00, clock runs, 00:03, box 3, 00:00, time up, finished"
        << "finished"
        << "120" << 1 << "";
    QTest::newRow("limit behind the BACK box, No: finished")
        << true << run + "ask back; clock 223; no 224"
        << "countdown 03, 00, clock runs, box 5, 00:00, time up, finished"
        << "finished"
        << "120" << 1 << "";
    QTest::newRow("limit behind the BACK box, Yes: back") << true << run + "ask back; clock 223; yes 224"
                                                          << "countdown 03, 00, clock runs, box 5, 00:00, time up, back"
                                                          << "back"
                                                          << "" << 1 << "";
    QTest::newRow("no whole second left: the box waits") << true << run + "clock 222.7; ask finish"
                                                         << "countdown 03, 00, clock runs, 00:00, box 0"
                                                         << "goes on"
                                                         << "" << 1 << "";
    QTest::newRow("one box at a time") << true << run + "ask finish; ask back; no 110; ask back"
                                       << "countdown 03, 00, clock runs, box 5, no box, goes on, box 5"
                                       << "goes on"
                                       << "" << 1 << "";
    QTest::newRow("an answer with no box open ends nothing") << true << run + "yes 110"
                                                             << "countdown 03, 00, clock runs, goes on"
                                                             << "goes on"
                                                             << "" << 1 << "";
    QTest::newRow("ends once: the limit after FINISH, Yes")
        << true << run + "ask finish; yes 140.523; clock 223; ask back"
        << "countdown 03, 00, clock runs, box 5, finished, 00:00, time up, no box"
        << "finished"
        << "37.52" << 1 << "";
    QTest::newRow("ends once: the limit after going back")
        << true << run + "ask back; yes 110; clock 223"
        << "countdown 03, 00, clock runs, box 5, back, 00:00, time up"
        << "back"
        << "" << 1 << "";
    QTest::newRow("over: answers and switches refused")
        << true << run + "clock 223; answer 5; switch 2 224; ask finish"
        << "countdown 03, 00, clock runs, 00:00, time up, finished, cevap refused, stays on 1, no box"
        << "finished"
        << "120" << 1 << "";
}

// Guards the stage's rules as one game: what each event changes and what
// comes back to draw, that a stage ends once and only once (the limit, FINISH
// and BACK all trying), that No after the limit passed behind the box
// finishes, that a second box never opens over the first, and that keys do
// nothing before the stage clock runs.
void TestStageSession::plays()
{
    QFETCH(bool, clockShown);
    QFETCH(QString, script);
    QFETCH(QString, said);
    QFETCH(QString, outcome);
    QFETCH(QString, usedTime);
    QFETCH(int, current);
    QFETCH(QString, firstAnswer);

    platform::XmlDocument record;
    stage::buildStageRecordTemplate(record);
    stage::StageSession session({stage::EntryDirection::RightToLeft, 3, 1, clockShown, 3}, record, [] { return 0.5; });

    QCOMPARE(play(session, script), said);
    QCOMPARE(outcomeName(session.outcome()), outcome);
    QCOMPARE(session.ended(), outcome != "goes on");
    QCOMPARE(QString::fromStdString(session.stageQuestionsElement().attribute("used_time")), usedTime);
    QCOMPARE(session.currentQuestion(), current);
    QCOMPARE(QString::fromStdString(session.answer(1)), firstAnswer);
}

// Guards the set-up the session derives from the choices: digit count, band
// size, limit and ten questions written into the stage record.
void TestStageSession::choices()
{
    platform::XmlDocument record;
    stage::buildStageRecordTemplate(record);
    const stage::StageSession session({stage::EntryDirection::LeftToRight, 9, 2, true, 7}, record, [] { return 0.5; });
    QVERIFY(!session.rightToLeftEntry());
    QCOMPARE(session.questionFormat(), 2);
    QCOMPARE(session.concentrationSeconds(), 7);
    QCOMPARE(session.digitCount(), 9);
    QCOMPARE(session.questionsPerBand(), 4);
    QCOMPARE(session.stageTimeLimit(), 1140);
    QCOMPARE(session.stageQuestionsElement().attribute("etapSuresi"), std::string("1140"));
    QCOMPARE(session.stageQuestionsElement().selectChild("Soru_10").attribute("sayi_2"), std::string("555555555"));
    QVERIFY(session.firstActivation());
}

void TestStageSession::practicePlays_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("usedTime");

    // Three given questions, 12 x 3 = 36, 45 x 6 = 270, 99 x 9 = 891; a 3 s
    // countdown from 100 s.
    const QString run = running;
    QTest::newRow("nothing judged before a question is left") << 60 << run + "answer 36; verdicts"
                                                              << "countdown 03, 00, clock runs, cevap 36, ---"
                                                              << "";
    QTest::newRow("right and wrong as each is left")
        << 60 << run + "answer 36; switch 2 104; verdicts; answer 27; switch 3 105; verdicts"
        << "countdown 03, 00, clock runs, cevap 36, on 2, R--, cevap 27, on 3, RW-"
        << "";
    QTest::newRow("judged again when left after a change")
        << 60 << run + "switch 2 104; answer 27; switch 1 105; switch 2 106; answer 270; switch 3 107; verdicts"
        << "countdown 03, 00, clock runs, on 2, cevap 27, on 1, on 2, cevap 270, on 3, -R-"
        << "";
    QTest::newRow("an answer emptied is judged no more")
        << 60 << run + "answer 35; switch 2 104; switch 1 105; answer -; switch 3 106; verdicts"
        << "countdown 03, 00, clock runs, cevap 35, on 2, on 1, cevap -, on 3, ---"
        << "";
    QTest::newRow("typed zeros alone are wrong") << 60 << run + "answer 00; switch 2 104; verdicts"
                                                 << "countdown 03, 00, clock runs, cevap 00, on 2, W--"
                                                 << "";
    QTest::newRow("a leading zero judged as cleaned") << 60 << run + "answer 036; switch 2 104; verdicts"
                                                      << "countdown 03, 00, clock runs, cevap 036, on 2, R--"
                                                      << "";
    QTest::newRow("the question the stage ends on is judged")
        << 60 << run + "answer 36; ask finish; yes 110; verdicts"
        << "countdown 03, 00, clock runs, cevap 36, box 5, finished, R--"
        << "7";
    QTest::newRow("switches stop at the stage's last question") << 60 << run + "switch 3 104; switch 4 105"
                                                                << "countdown 03, 00, clock runs, on 3, stays on 3"
                                                                << "";
    QTest::newRow("no limit: the clock counts up and never ends the stage")
        << 0 << run + "clock 104; clock 3703; toggle; clock 3704; ask back; no 3705; ask finish; yes 3803.5"
        << "countdown 03, 00, clock runs, 00:01, 60:00, 60:01, box 5, goes on, box 5, finished"
        << "3700.5";
}

// Guards a practice stage's rules: a question is judged only once left with
// an answer, judged again whenever left after a change, cleared when its
// answer is emptied, judged as the stage judges (cleaned), the last question
// judged when the stage ends, switches bounded by the stage's own question
// count, and a stage without a limit whose clock shows only the time used
// (a click does not turn it to a time left), never times out and asks with
// 5 s to answer.
void TestStageSession::practicePlays()
{
    QFETCH(int, limit);
    QFETCH(QString, script);
    QFETCH(QString, said);
    QFETCH(QString, usedTime);

    stage::StagePlan plan;
    plan.multiplicandDigits = 2;
    plan.multiplierDigits = 1;
    plan.questionCount = 3;
    plan.timeLimit = limit;
    plan.practice = true;
    plan.givenQuestions = {{"12", "3"}, {"45", "6"}, {"99", "9"}};
    platform::XmlDocument record;
    stage::buildStageRecordTemplate(record, 3);
    stage::StageSession session({stage::EntryDirection::RightToLeft, 8, 1, true, 3}, plan, record, [] { return 0.5; });
    QVERIFY(session.practice());
    QCOMPARE(session.questionCount(), 3);
    QCOMPARE(session.digitCount(), 2);
    QCOMPARE(play(session, script), said);
    QCOMPARE(QString::fromStdString(session.stageQuestionsElement().attribute("used_time")), usedTime);
}

QTEST_APPLESS_MAIN(TestStageSession)
#include "tst_stagesession.moc"
