#include "records/History.h"
#include "support/TestFiles.h"

#include <QTest>

#include <sys/stat.h>

using records::HistoryDatabase;
using records::QuestionHistory;
using records::StageHistory;

namespace {

QuestionHistory question(const char *multiplicand, const char *multiplier, const char *product, const char *answer,
                         std::optional<std::int64_t> firstCurrent, std::optional<std::int64_t> firstDigit,
                         std::int64_t current)
{
    QuestionHistory q;
    q.multiplicand = multiplicand;
    q.multiplier = multiplier;
    q.product = product;
    q.answer = answer;
    q.right = q.answer == q.product;
    q.firstCurrentMs = firstCurrent;
    q.firstDigitMs = firstDigit;
    q.currentMs = current;
    return q;
}

// Stored first, played second: 3 x 3 on one line, left to right.
StageHistory laterStage()
{
    StageHistory stage{1700000100, 3, 2, 1, 120, 4567, 1, 12340, {}, false, 0, {}, {}, {}};
    stage.questions = {question("123", "456", "56088", "56088", 0, 1500, 2000),
                       question("111", "111", "12321", "", 2000, std::nullopt, 500)};
    return stage;
}

// Stored second, played first: 4 x 4 stacked, right to left.
StageHistory earlierStage()
{
    StageHistory stage{1700000000, 4, 1, 0, 240, 100, 0, 0, {}, false, 0, {}, {}, {}};
    stage.questions = {question("1234", "5678", "7006652", "", std::nullopt, 800, 1000),
                       question("1000", "1000", "1000000", "100000", 1000, 900, 12345)};
    return stage;
}

const std::string header
    = "stage,played_at,played_at_unix,digit_count,question_format,entry_direction,time_limit_s,time_used_s,"
      "right_count,score,question,multiplicand,multiplier,product,answer,result,first_current_s,first_digit_s,"
      "thinking_s,current_s,kind,multiplier_digits,practice_source,ladder_step,ladder_next,keystrokes\r\n";

}  // namespace

class TestHistoryExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Guards the file's text: columns out of order or misnamed, rows not in
    // the order played, a stage's fields on another's questions, times and
    // scores rounded or cut of their trailing zeros, unknown times written
    // as 0, LF line ends, and an old file's mode kept (the history is the
    // trainee's own).
    void wholeHistory();
    void quoting_data();
    // Guards fields with a comma, quote, space or line end left unquoted
    // (the row would fall apart), quotes not doubled, and plain ones quoted.
    void quoting();
    // Guards a practice stage's own fields and the keystrokes in the export:
    // missing, on the wrong stage, or a competition stage taken for practice.
    void practiceAndKeystrokes();
    void unwritableTarget_data();
    // Guards a failed export said as done, half a file left behind, or the
    // file that was there lost.
    void unwritableTarget();
    void throughALinkTheUserChose();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_folder;
};

void TestHistoryExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path().toStdString();
}

void TestHistoryExport::wholeHistory()
{
    HistoryDatabase history(m_folder / "history.sqlite3");
    QVERIFY(history.store(laterStage()));
    QVERIFY(history.store(earlierStage()));
    const std::filesystem::path csv = m_folder / "history.csv";
    writeFile(csv,
              "an older export, longer than the new one will be ....................................."
              "...........................................................................................");
    ::chmod(csv.c_str(), 0644);

    std::string why;
    QVERIFY2(history.exportCsv(csv, why), why.c_str());
    QCOMPARE(readFile(csv),
             header
                 + "2,\"2023-11-14 22:13:20\",1700000000,4,stacked,\"right to left\",240,1.00,0,0.000,"
                   "1,1234,5678,7006652,,emptied,,0.800,,1.000,competition,4,,,,\r\n"
                   "2,\"2023-11-14 22:13:20\",1700000000,4,stacked,\"right to left\",240,1.00,0,0.000,"
                   "2,1000,1000,1000000,100000,\"wrong length\",1.000,0.900,0.000,12.345,competition,4,,,,\r\n"
                   "1,\"2023-11-14 22:15:00\",1700000100,3,\"one line\",\"left to right\",120,45.67,1,12.340,"
                   "1,123,456,56088,56088,right,0.000,1.500,1.500,2.000,competition,3,,,,\r\n"
                   "1,\"2023-11-14 22:15:00\",1700000100,3,\"one line\",\"left to right\",120,45.67,1,12.340,"
                   "2,111,111,12321,,unanswered,2.000,,,0.500,competition,3,,,,\r\n");
    struct stat st;
    QCOMPARE(::stat(csv.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(entryNames(m_folder).size(), std::size_t(4));  // history, its log and memory, the export
}

void TestHistoryExport::quoting_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QByteArray("123") << QByteArray("123");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("a comma") << QByteArray("1,5") << QByteArray("\"1,5\"");
    QTest::newRow("a space") << QByteArray("1 5") << QByteArray("\"1 5\"");
    QTest::newRow("quotes doubled") << QByteArray("say \"77\"") << QByteArray("\"say \"\"77\"\"\"");
    QTest::newRow("a line feed") << QByteArray("1\n5") << QByteArray("\"1\n5\"");
    QTest::newRow("a carriage return") << QByteArray("1\r5") << QByteArray("\"1\r5\"");
    QTest::newRow("other signs as they are") << QByteArray("1;5'\xc3\xa7") << QByteArray("1;5'\xc3\xa7");
}

void TestHistoryExport::quoting()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    StageHistory stage = earlierStage();
    stage.questions.resize(1);
    stage.questions[0].answer = text.toStdString();
    HistoryDatabase history(m_folder / "history.sqlite3");
    QVERIFY(history.store(stage));
    const std::filesystem::path csv = m_folder / "history.csv";
    std::string why;
    QVERIFY2(history.exportCsv(csv, why), why.c_str());
    // None of the texts is as long as the product.
    const std::string result = text.isEmpty() ? "emptied" : "\"wrong length\"";
    QCOMPARE(readFile(csv),
             header + "1,\"2023-11-14 22:13:20\",1700000000,4,stacked,\"right to left\",240,1.00,0,0.000,1,1234,5678,"
                 + "7006652," + field.toStdString() + "," + result + ",,0.800,,1.000,competition,4,,,,\r\n");
}

void TestHistoryExport::practiceAndKeystrokes()
{
    StageHistory stage = laterStage();
    stage.practice = true;
    stage.digitCount = 3;
    stage.multiplierDigits = 2;
    stage.timeLimit = 0;
    stage.source = records::PracticeSource::Ladder;
    stage.ladderStep = 5;
    stage.ladderNext = 6;
    stage.questions = {question("123", "45", "5535", "5535", 0, 1500, 2000)};
    stage.questions[0].keystrokes = {{'>', 0, 0}, {'5', 5, 1500}, {'x', 5, 1700}, {'5', 5, 1800}};
    HistoryDatabase history(m_folder / "history.sqlite3");
    QVERIFY(history.store(stage));
    const std::filesystem::path csv = m_folder / "history.csv";
    std::string why;
    QVERIFY2(history.exportCsv(csv, why), why.c_str());
    QCOMPARE(readFile(csv),
             header
                 + "1,\"2023-11-14 22:15:00\",1700000100,3,\"one line\",\"left to right\",0,45.67,1,12.340,"
                   "1,123,45,5535,5535,right,0.000,1.500,1.500,2.000,practice,2,ladder,5,6,"
                   "\">:0@0 5:5@1500 x:5@1700 5:5@1800\"\r\n");
}

void TestHistoryExport::unwritableTarget_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("no such folder") << QByteArray("missing folder") << QByteArray("No such file or directory");
    QTest::newRow("a folder in its place") << QByteArray("folder") << QByteArray("a folder");
    QTest::newRow("a read-only file in its place") << QByteArray("read-only") << QByteArray("read-only");
}

void TestHistoryExport::unwritableTarget()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, why);
    HistoryDatabase history(m_folder / "history.sqlite3");
    QVERIFY(history.store(earlierStage()));
    std::filesystem::path csv = m_folder / "history.csv";
    if (kind == "missing folder")
        csv = m_folder / "nowhere" / "history.csv";
    else if (kind == "folder")
        std::filesystem::create_directory(csv);
    else {
        writeFile(csv, "mine");
        ::chmod(csv.c_str(), 0444);
    }
    const std::vector<std::string> before = entryNames(m_folder);

    std::string said;
    QVERIFY(!history.exportCsv(csv, said));
    QVERIFY2(QByteArray::fromStdString(said).contains(why), said.c_str());
    QCOMPARE(entryNames(m_folder), before);
    if (kind == "read-only")
        QCOMPARE(readFile(csv), "mine");
}

// Guards the export to a file the user chose that is a symbolic link (a
// file kept in a synced folder, say): the link stays where the user keeps it,
// and the file it points to holds the export, owner only.
void TestHistoryExport::throughALinkTheUserChose()
{
    HistoryDatabase history(m_folder / "history.sqlite3");
    QVERIFY(history.store(earlierStage()));
    std::filesystem::create_directory(m_folder / "synced");
    const std::filesystem::path kept = m_folder / "synced" / "history.csv";
    writeFile(kept, "an earlier export");
    const std::filesystem::path chosen = m_folder / "history.csv";
    std::filesystem::create_symlink(kept, chosen);

    std::string why;
    QVERIFY2(history.exportCsv(chosen, why), why.c_str());
    QVERIFY(std::filesystem::is_symlink(chosen));
    QCOMPARE(std::filesystem::read_symlink(chosen), kept);
    QVERIFY(readFile(kept).starts_with(header));
    QCOMPARE(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "tst_historyexport.moc"
