#include "platform/AtomicFile.h"
#include "records/HistoryKeeper.h"
#include "records/SpareFile.h"

#include "support/HistoryLock.h"
#include "support/LongReadsGate.h"
#include "support/StderrCapture.h"
#include "support/TestFiles.h"

#include <QTest>

#include <sqlite3.h>

using records::HistoryDatabase;
using records::HistoryKeeper;
using records::QuestionHistory;
using records::StageHistory;

namespace {

// A stage of `digitCount` x `digitCount` played at `playedAt` scoring `score`,
// with a question never typed into, one with leading zeros, and one whose
// first current time is unknown.
StageHistory stageOf(std::int64_t playedAt, std::int64_t score, int digitCount = 3)
{
    StageHistory stage;
    stage.playedAt = playedAt;
    stage.digitCount = digitCount;
    stage.timeLimit = 60;
    stage.usedHundredths = 4321;
    stage.rightCount = 1;
    stage.scoreThousandths = score;
    for (int i = 0; i < 10; ++i) {
        QuestionHistory question;
        question.multiplicand = std::to_string(100 + i);
        question.multiplier = std::to_string(200 + playedAt);
        question.product = std::to_string((100 + i) * (200 + playedAt));
        question.right = i == 0;
        question.answer = i == 0 ? question.product : i == 1 ? "" : "0012";
        if (i != 1)
            question.firstDigitMs = i * 100;
        question.currentMs = 1000 + i;
        if (i != 2)
            question.firstCurrentMs = i * 90;
        stage.questions.push_back(question);
    }
    return stage;
}

// Runs `sql` through a connection of the test's own.
bool runSql(const std::filesystem::path &file, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool ok
        = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<std::int64_t> storedScores(const std::filesystem::path &file)
{
    std::vector<std::int64_t> scores;
    for (const records::ScorePoint &point : HistoryDatabase(file).summary(3, 1).allScores)
        scores.push_back(point.scoreThousandths);
    return scores;
}

// The stages a spare file holds; nullopt when it is missing or not whole.
std::optional<std::vector<StageHistory>> spareStages(const std::filesystem::path &historyFile)
{
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(historyFile);
    if (!std::filesystem::exists(spare))
        return std::nullopt;
    return records::stagesFromSpareText(readFile(spare));
}

// Makes `file` a history of a newer version of the program.
void makeNewer(const std::filesystem::path &file)
{
    std::filesystem::create_directories(file.parent_path());
    QVERIFY(runSql(file, "CREATE TABLE t (x); PRAGMA user_version = 99"));
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<StageHistory>)

class TestHistoryKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keepWhileHeldStoresLater_data();
    void keepWhileHeldStoresLater();
    void spareFileCarriesStagesToTheNextRun();
    void spareFileRewrittenMeanwhileIsKept();
    void spareFileReplacesALinkInItsPlace_data();
    void spareFileReplacesALinkInItsPlace();
    void historyNotOpenedIsTriedAgain();
    void runThatKeptNothingTouchesNoFile();
    void spareFileNotWholeIsSetAside();
    void damagedHistoryMovedAsideOnceChecked();
    void waitingStagesAreInTheSpareFile_data();
    void waitingStagesAreInTheSpareFile();
    void stagesThatCannotBeSparedAreSaid();
    void heldStageStoredOnceReleased();
    void spareFileStoredThenRemoved_data();
    void spareFileStoredThenRemoved();
    void clearDropsTheSpareFile();
    void exportStopped_data();
    void exportStopped();
    void readsStoreWaitingFirst_data();
    // Guards the list, a stage, the types and the export read without the
    // stages still waiting in memory, and a missing history giving anything
    // but nothing (or an export said to be done).
    void readsStoreWaitingFirst();
    void spareTextRoundTrip_data();
    void spareTextRoundTrip();
    void spareTextOfEitherVersion_data();
    void spareTextOfEitherVersion();
    void spareTextNotWhole_data();
    void spareTextNotWhole();

private:
    std::filesystem::path logFile() const { return m_folder / "stderr.log"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

void TestHistoryKeeper::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path().toStdString();
    m_file = m_folder / "kalvoret" / "history.sqlite3";
}

void TestHistoryKeeper::keepWhileHeldStoresLater_data()
{
    QTest::addColumn<bool>("rollbackJournal");
    QTest::newRow("write-ahead log held") << false;
    QTest::newRow("rollback journal held at the first use") << true;
}

// Guards the stages played while another program holds the history: keep
// neither waits out the holder nor drops the stage (nor, in a rollback
// journal held at the first use, gives up the history for the run); once
// the holder lets go the next keep stores every stage in the order played.
void TestHistoryKeeper::keepWhileHeldStoresLater()
{
    QFETCH(bool, rollbackJournal);
    {
        HistoryDatabase made(m_file);
        QVERIFY(made.store(stageOf(1, 1)));
    }
    if (rollbackJournal)
        QVERIFY(runSql(m_file, "PRAGMA journal_mode=DELETE"));

    HistoryKeeper keeper(m_file);
    std::optional<ExclusiveHolder> holder(std::in_place, m_file);
    QVERIFY(holder->held);
    StderrCapture said(logFile());
    QElapsedTimer clock;
    clock.start();
    keeper.keep(stageOf(2, 2));
    keeper.keep(stageOf(3, 3));
    keeper.waitUntilIdle();
    // Far below the wait a held file used to cost: the keeper does not wait
    // for the holder.
    QVERIFY2(clock.elapsed() < HistoryDatabase::defaultBusyTimeoutMs / 2, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(keeper.waitingCount(), size_t{2});
    QVERIFY(keeper.status().waitingHeld);
    QVERIFY(holder->release());
    holder.reset();
    QVERIFY(!said.lines().isEmpty());

    keeper.keep(stageOf(4, 4));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), size_t{0});
    QCOMPARE(storedScores(m_file), (std::vector<std::int64_t>{1, 2, 3, 4}));
    const std::optional<StageHistory> last = keeper.summary(3, 1).lastStage;
    QVERIFY(last);
    QVERIFY(*last == stageOf(4, 4));
}

// Guards the stages still waiting when the program ends: they go to the
// spare file (owner only), which a run that still cannot store them keeps
// as it is, and the first run that can stores them, once, and removes it.
void TestHistoryKeeper::spareFileCarriesStagesToTheNextRun()
{
    {
        HistoryDatabase made(m_file);
        QVERIFY(made.store(stageOf(1, 1)));
    }
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(m_file);
    QCOMPARE(spare.filename().string(), std::string("history.sqlite3.unstored"));
    std::optional<ExclusiveHolder> holder(std::in_place, m_file);
    QVERIFY(holder->held);
    {
        StderrCapture said(logFile());
        {
            HistoryKeeper keeper(m_file);
            keeper.keep(stageOf(2, 2));
            keeper.keep(stageOf(3, 3));
        }
        const QStringList lines = said.lines();
        QVERIFY2(lines.join('\n').contains(QString::fromStdString(spare.string())), qPrintable(lines.join('\n')));
    }
    QVERIFY(std::filesystem::is_regular_file(spare));
    QCOMPARE(std::filesystem::status(spare).permissions() & std::filesystem::perms::all,
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string written = readFile(spare);
    QCOMPARE(records::stagesFromSpareText(written), std::optional(std::vector{stageOf(2, 2), stageOf(3, 3)}));

    // A run still held out: the spare file stays, its stages neither lost
    // nor doubled, and this run's stage joins them.
    {
        StderrCapture said(logFile());
        HistoryKeeper keeper(m_file);
        QCOMPARE(keeper.summary(3, 1).stagesPlayed, 1);
        // Read but not stored: a crash now must not lose them.
        QVERIFY(std::filesystem::exists(spare));
        keeper.keep(stageOf(4, 4));
    }
    QCOMPARE(records::stagesFromSpareText(readFile(spare)),
             std::optional(std::vector{stageOf(2, 2), stageOf(3, 3), stageOf(4, 4)}));

    QVERIFY(holder->release());
    holder.reset();
    {
        HistoryKeeper keeper(m_file);
        QCOMPARE(keeper.summary(3, 1).stagesPlayed, 4);
        QVERIFY(!std::filesystem::exists(spare));
    }
    QCOMPARE(storedScores(m_file), (std::vector<std::int64_t>{1, 2, 3, 4}));
    QVERIFY(HistoryDatabase(m_file).summary(3, 1).lastStage == stageOf(4, 4));
}

void TestHistoryKeeper::spareFileReplacesALinkInItsPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to a file of the user's") << true;
    QTest::newRow("a link to nothing yet") << false;
}

// Guards the spare file against a link put in its place during a run: the
// file the link points to (a note of the user's, or a name in another folder)
// is never written, created or made owner-only; the link is replaced by the
// spare file.
void TestHistoryKeeper::spareFileReplacesALinkInItsPlace()
{
    QFETCH(bool, targetExists);
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(m_file);
    const std::filesystem::path notes = m_folder / "notes.txt";
    const std::string noteText = "a note, not stages\n";
    if (targetExists) {
        writeFile(notes, noteText);
        std::filesystem::permissions(notes, std::filesystem::perms(0644));
    }
    {
        HistoryKeeper keeper(m_file);
        keeper.keep(stageOf(1, 1));
        keeper.waitUntilIdle();
        QCOMPARE(keeper.waitingCount(), size_t{0});
        // Later in the run: the link, and the history held when the run ends.
        std::filesystem::create_symlink(notes, spare);
        ExclusiveHolder holder(m_file);
        QVERIFY(holder.held);
        StderrCapture said(logFile());
        keeper.keep(stageOf(2, 2));
        keeper.finish();
    }
    QVERIFY(std::filesystem::is_regular_file(std::filesystem::symlink_status(spare)));
    QCOMPARE(std::filesystem::status(spare).permissions() & std::filesystem::perms::all,
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    QCOMPARE(records::stagesFromSpareText(readFile(spare)), std::optional(std::vector{stageOf(2, 2)}));
    QCOMPARE(std::filesystem::exists(notes), targetExists);
    if (targetExists) {
        QCOMPARE(readFile(notes), noteText);
        QCOMPARE(int(std::filesystem::status(notes).permissions() & std::filesystem::perms::mask), 0644);
    }
}

// Guards two runs at once: a spare file another run wrote after this one
// read it is not removed when this one has stored what it read, so the
// other run's stages are not lost.
void TestHistoryKeeper::spareFileRewrittenMeanwhileIsKept()
{
    {
        HistoryDatabase made(m_file);
        QVERIFY(made.store(stageOf(1, 1)));
    }
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(m_file);
    writeFile(spare, records::spareText({stageOf(2, 2)}));
    std::optional<ExclusiveHolder> holder(std::in_place, m_file);
    QVERIFY(holder->held);
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    keeper.keep(stageOf(3, 3));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), size_t{2});
    // The other run ends: it took the spare file's stage too and adds its own.
    const std::string other = records::spareText({stageOf(2, 2), stageOf(4, 4)});
    QVERIFY(platform::writeOwnerOnlyFileAtomically(spare, other));
    QVERIFY(holder->release());
    holder.reset();

    keeper.keep(stageOf(5, 5));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), size_t{0});
    QCOMPARE(readFile(spare), other);
}

// Guards the open tried again: a history that could not be opened at the
// first use (a file where its folder should be) is opened at a later use
// once it can be, with the stage that waited.
void TestHistoryKeeper::historyNotOpenedIsTriedAgain()
{
    writeFile(m_file.parent_path(), "in the way");
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    keeper.keep(stageOf(1, 1));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.problem(), records::HistoryProblem::Unusable);
    QCOMPARE(keeper.waitingCount(), size_t{1});

    std::filesystem::remove(m_file.parent_path());
    keeper.keep(stageOf(2, 2));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.problem(), records::HistoryProblem::None);
    QCOMPARE(keeper.waitingCount(), size_t{0});
    QCOMPARE(storedScores(m_file), (std::vector<std::int64_t>{1, 2}));
}

// Guards a run that played no stage and read no records: nothing is made.
void TestHistoryKeeper::runThatKeptNothingTouchesNoFile()
{
    {
        HistoryKeeper keeper(m_file);
    }
    QVERIFY(!std::filesystem::exists(m_file.parent_path()));
}

// Guards a spare file that is not whole (cut, edited by hand): it is never
// half stored nor written over at the end, but renamed aside byte for byte.
void TestHistoryKeeper::spareFileNotWholeIsSetAside()
{
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(m_file);
    std::filesystem::create_directories(m_file.parent_path());
    const std::string cut = records::spareText({stageOf(1, 1)}).substr(0, 40);
    writeFile(spare, cut);
    StderrCapture said(logFile());
    {
        HistoryKeeper keeper(m_file);
        keeper.keep(stageOf(2, 2));
        keeper.waitUntilIdle();
        QCOMPARE(keeper.waitingCount(), size_t{0});
    }
    const QStringList lines = said.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(!std::filesystem::exists(spare));
    const QRegularExpression asideName("history\\.sqlite3\\.unstored\\.[0-9]{8}-[0-9]{6}\\.broken$");
    const QRegularExpressionMatch aside = asideName.match(lines[0]);
    QVERIFY2(aside.hasMatch(), qPrintable(lines[0]));
    QCOMPARE(readFile(m_file.parent_path() / aside.captured(0).toStdString()), cut);
    QCOMPARE(storedScores(m_file), std::vector<std::int64_t>{2});
}

// Guards the whole check off the open, and off its caller's thread (a third
// of a second on a long history): a history damaged inside is moved aside
// (never deleted) at the run's one check, which runs on a thread of its own
// while the history's other uses go on, and stages go on being kept in a new
// one.
void TestHistoryKeeper::damagedHistoryMovedAsideOnceChecked()
{
    {
        HistoryDatabase made(m_file);
        for (int i = 0; i < 200; ++i)
            QVERIFY(made.store(stageOf(i, i)));
    }
    std::string bytes = readFile(m_file);
    for (size_t i = 2 * 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    writeFile(m_file, bytes);

    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    std::optional<LongReadsGate> gate(std::in_place, keeper);
    keeper.summary(3, 1);
    QCOMPARE(keeper.problem(), records::HistoryProblem::None);
    keeper.checkWholeOnce();
    // The other uses wait for nothing but their turn on the keeper's thread,
    // and however many go by the file is not judged before the check's own
    // thread runs.
    for (int use = 0; use < 3; ++use)
        QCOMPARE(keeper.summary(4, 1).stagesPlayed, 0);
    QVERIFY(keeper.status().movedAside.empty());
    gate.reset();
    keeper.waitUntilIdle();
    QCOMPARE(keeper.problem(), records::HistoryProblem::None);
    const std::filesystem::path aside = keeper.status().movedAside;
    QVERIFY(!aside.empty());
    QCOMPARE(readFile(aside), bytes);
    keeper.keep(stageOf(500, 500));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), size_t{0});
    QCOMPARE(storedScores(m_file), std::vector<std::int64_t>{500});
}

void TestHistoryKeeper::waitingStagesAreInTheSpareFile_data()
{
    QTest::addColumn<QByteArray>("history");  // "held" or "newer"
    QTest::addColumn<bool>("earlierSpare");  // an earlier run left a spare file
    QTest::addColumn<bool>("secured");  // only held, then secure() as at the session's end
    QTest::newRow("held by another program") << QByteArray("held") << false << false;
    QTest::newRow("held, an earlier run's spare file") << QByteArray("held") << true << false;
    QTest::newRow("a newer version's history") << QByteArray("newer") << false << false;
    QTest::newRow("a newer version's history, an earlier run's spare file") << QByteArray("newer") << true << false;
    QTest::newRow("held, secured at the session's end") << QByteArray("held") << false << true;
}

// Guards stages lost when the program ends abruptly while they wait (a
// signal, the X server gone, a kill): the spare file holds every stage
// waiting, owner only, while the program still runs, an earlier run's
// stages (even when the history never opened) with ours rather than
// written over; and the session's end puts there a stage not tried yet.
void TestHistoryKeeper::waitingStagesAreInTheSpareFile()
{
    QFETCH(QByteArray, history);
    QFETCH(bool, earlierSpare);
    QFETCH(bool, secured);
    std::optional<ExclusiveHolder> holder;
    if (history == "newer") {
        makeNewer(m_file);
    } else {
        QVERIFY(HistoryDatabase(m_file).store(stageOf(1, 1)));
        holder.emplace(m_file);
        QVERIFY(holder->held);
    }
    std::vector<StageHistory> expected;
    if (earlierSpare) {
        expected.push_back(stageOf(5, 5));
        writeFile(HistoryKeeper::spareFilePath(m_file), records::spareText(expected));
    }
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    for (std::int64_t n : {7, 8}) {
        if (secured)
            keeper.hold(stageOf(n, n));
        else
            keeper.keep(stageOf(n, n));
        expected.push_back(stageOf(n, n));
    }
    if (secured)
        keeper.secure();
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), expected.size());
    QCOMPARE(keeper.status().whyNotSpared, std::string());
    QCOMPARE(spareStages(m_file), std::optional(expected));
    QCOMPARE(std::filesystem::status(HistoryKeeper::spareFilePath(m_file)).permissions() & std::filesystem::perms::all,
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Guards stages kept in memory only going unsaid: when the spare file
// cannot be written either, the status says why, and the stages still wait
// for a history that can take them.
void TestHistoryKeeper::stagesThatCannotBeSparedAreSaid()
{
    makeNewer(m_file);
    // An earlier run's spare file its owner made read-only: read, but never
    // replaced.
    const std::filesystem::path spare = HistoryKeeper::spareFilePath(m_file);
    const std::string earlier = records::spareText({stageOf(5, 5)});
    writeFile(spare, earlier);
    std::filesystem::permissions(spare, std::filesystem::perms::owner_read);
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    keeper.keep(stageOf(7, 7));
    keeper.waitUntilIdle();
    const records::HistoryStatus status = keeper.status();
    QCOMPARE(status.waiting, size_t{2});
    QCOMPARE(status.problem, records::HistoryProblem::Newer);
    QVERIFY(!status.whyNotSpared.empty());
    QVERIFY(said.lines().join('\n').contains("cannot be written to"));
    QCOMPARE(readFile(spare), earlier);
}

// Guards a stage that waited for another program staying unstored until the
// next stage, the records or the program's end: once the holder lets go it
// is stored with nobody asking, and the spare file goes.
void TestHistoryKeeper::heldStageStoredOnceReleased()
{
    QVERIFY(HistoryDatabase(m_file).store(stageOf(1, 1)));
    std::optional<ExclusiveHolder> holder(std::in_place, m_file);
    QVERIFY(holder->held);
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    keeper.keep(stageOf(2, 2));
    keeper.waitUntilIdle();
    QCOMPARE(keeper.waitingCount(), size_t{1});
    QVERIFY(std::filesystem::exists(HistoryKeeper::spareFilePath(m_file)));
    QVERIFY(holder->release());
    holder.reset();
    QTRY_COMPARE_WITH_TIMEOUT(keeper.waitingCount(), size_t{0}, 2 * int(HistoryKeeper::longestRetry.count()));
    QCOMPARE(storedScores(m_file), (std::vector<std::int64_t>{1, 2}));
    QVERIFY(!std::filesystem::exists(HistoryKeeper::spareFilePath(m_file)));
}

void TestHistoryKeeper::spareFileStoredThenRemoved_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one stage") << 1;
    QTest::newRow("three stages") << 3;
}

// Guards a spare file left behind once its stages are stored, so that the
// next run stores them again: whatever it holds, one stage or more, it goes
// once they are in the history, and a second run adds nothing.
void TestHistoryKeeper::spareFileStoredThenRemoved()
{
    QFETCH(int, count);
    std::vector<StageHistory> stages;
    std::vector<std::int64_t> scores;
    for (int n = 1; n <= count; ++n) {
        stages.push_back(stageOf(n, n));
        scores.push_back(n);
    }
    std::filesystem::create_directories(m_file.parent_path());
    writeFile(HistoryKeeper::spareFilePath(m_file), records::spareText(stages));
    for (int run = 0; run < 2; ++run) {
        HistoryKeeper keeper(m_file);
        QCOMPARE(keeper.summary(3, 1).stagesPlayed, count);
        QVERIFY(!std::filesystem::exists(HistoryKeeper::spareFilePath(m_file)));
    }
    QCOMPARE(storedScores(m_file), scores);
}

// Guards CLEAR leaving a spare file whose stages wait, so that the cleared
// stages come back at the next run.
void TestHistoryKeeper::clearDropsTheSpareFile()
{
    QVERIFY(HistoryDatabase(m_file).store(stageOf(1, 1)));
    writeFile(HistoryKeeper::spareFilePath(m_file), records::spareText({stageOf(2, 2), stageOf(3, 3)}));
    {
        std::optional<ExclusiveHolder> holder(std::in_place, m_file);
        QVERIFY(holder->held);
        StderrCapture said(logFile());
        HistoryKeeper keeper(m_file);
        QCOMPARE(keeper.summary(3, 1).stagesPlayed, 1);
        QCOMPARE(keeper.waitingCount(), size_t{2});
        holder.reset();
        keeper.clear();
        keeper.waitUntilIdle();
        QCOMPARE(keeper.waitingCount(), size_t{0});
        QVERIFY(!std::filesystem::exists(HistoryKeeper::spareFilePath(m_file)));
    }
    QCOMPARE(storedScores(m_file), std::vector<std::int64_t>{});
    HistoryKeeper nextRun(m_file);
    QCOMPARE(nextRun.summary(3, 1).stagesPlayed, 0);
}

void TestHistoryKeeper::exportStopped_data()
{
    QTest::addColumn<bool>("partWay");
    QTest::newRow("before it starts") << false;
    QTest::newRow("part-way through") << true;
}

// Guards an export stopped leaving a partial file (or its temporary one)
// behind, and the export holding up its caller: it runs on a thread of its
// own, and stopping it leaves the folder as it was.
void TestHistoryKeeper::exportStopped()
{
    QFETCH(bool, partWay);
    {
        HistoryDatabase made(m_file);
        for (int i = 0; i < 2500; ++i)
            QVERIFY(made.store(stageOf(i, i)));
    }
    const std::filesystem::path folder = m_folder / "exports";
    std::filesystem::create_directories(folder);
    const std::filesystem::path csv = folder / "history.csv";
    HistoryKeeper keeper(m_file);
    std::optional<LongReadsGate> gate(std::in_place, keeper);
    if (partWay) {
        // Stopped from the export's own thread once it has written some.
        keeper.setOnChange([&keeper] {
            if (keeper.status().exporting.stagesDone > 0)
                keeper.stopExport();
        });
    }
    keeper.startExport(csv);
    QCOMPARE(keeper.status().exporting.state, records::ExportStatus::State::Running);
    if (!partWay)
        keeper.stopExport();
    gate.reset();
    keeper.waitUntilIdle();
    keeper.setOnChange({});
    const records::ExportStatus exporting = keeper.status().exporting;
    QCOMPARE(exporting.state, records::ExportStatus::State::Stopped);
    QCOMPARE(exporting.stagesDone > 0, partWay);
    QVERIFY(exporting.stagesDone < 2500);
    QCOMPARE(entryNames(folder), std::vector<std::string>{});

    // Another export then writes the whole history.
    std::string why;
    QVERIFY2(keeper.exportCsv(csv, why), why.c_str());
    const std::string text = readFile(csv);
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), 1 + 2500 * 10);
}

void TestHistoryKeeper::readsStoreWaitingFirst_data()
{
    QTest::addColumn<QByteArray>("use");
    QTest::addColumn<bool>("history");
    for (const char *use : {"list", "stage", "types", "export"}) {
        QTest::newRow((QByteArray(use) + ": with a history").constData()) << QByteArray(use) << true;
        QTest::newRow((QByteArray(use) + ": none can be opened").constData()) << QByteArray(use) << false;
    }
}

void TestHistoryKeeper::readsStoreWaitingFirst()
{
    QFETCH(QByteArray, use);
    QFETCH(bool, history);
    if (!history)
        writeFile(m_folder / "kalvoret", "a file where the folder should be");
    StderrCapture said(logFile());
    HistoryKeeper keeper(m_file);
    keeper.hold(stageOf(7, 700));
    QString found;
    if (use == "list") {
        for (const records::StageListEntry &entry : keeper.stageList(3, 1, 0, 10))
            found += QString("%1:%2 ").arg(entry.id).arg(entry.scoreThousandths);
    } else if (use == "stage") {
        if (const std::optional<StageHistory> stage = keeper.stage(1))
            found = stage == stageOf(7, 700) ? "the stage held" : "another stage";
    } else if (use == "types") {
        for (const records::TypeRecord &type : keeper.typeRecords())
            found += QString("%1x%2:%3 ").arg(type.digitCount).arg(type.questionFormat).arg(type.stagesPlayed);
    } else {
        std::string why;
        const std::filesystem::path csv = m_folder / "history.csv";
        const bool exported = keeper.exportCsv(csv, why);
        const std::string text = readFile(csv);
        if (exported)
            found = QString::number(std::count(text.begin(), text.end(), '\n')) + " lines";
        else
            found = QString::fromStdString(why).section(' ', 0, 4);
    }
    const QMap<QByteArray, QString> stored{{"list", "1:700 "},
                                           {"stage", "the stage held"},
                                           {"types", "3x1:1 "},
                                           {"export", "11 lines"}};
    QCOMPARE(found, history ? stored[use] : use == "export" ? "the history cannot be opened" : "");
    QCOMPARE(keeper.waitingCount(), history ? size_t{0} : size_t{1});
}

void TestHistoryKeeper::spareTextRoundTrip_data()
{
    QTest::addColumn<std::vector<StageHistory>>("stages");
    StageHistory odd = stageOf(-5, 0, 10);
    odd.questions[2].answer = "1 2%-x\n\xff";
    odd.questions[3].multiplicand = "-";
    odd.entryDirection = 1;
    odd.questionFormat = 2;
    odd.questions.resize(4);
    QTest::newRow("none") << std::vector<StageHistory>{};
    QTest::newRow("two stages") << std::vector{stageOf(1700000000, 12345), stageOf(1700000100, 0)};
    QTest::newRow("texts with spaces, signs and other bytes") << std::vector{odd};
    QTest::newRow("a stage without questions") << std::vector{StageHistory{}};
    StageHistory practice = stageOf(1700000200, 7000);
    practice.practice = true;
    practice.multiplierDigits = 4;
    practice.source = records::PracticeSource::Ladder;
    practice.ladderStep = 11;
    practice.ladderNext = 12;
    practice.questions[0].keystrokes = {{'>', 0, 0}, {'5', 8, 1200}, {'x', 8, 1900}, {'6', 8, 2000}};
    practice.questions[1].keystrokes = {{'>', 0, 2500}};
    StageHistory mistakes = practice;
    mistakes.source = records::PracticeSource::Mistakes;
    mistakes.ladderStep.reset();
    mistakes.ladderNext.reset();
    QTest::newRow("practice stages with keystrokes") << std::vector{practice, mistakes};
}

// Guards the spare file's format: every field of every stage and question
// comes back as written, whatever bytes its texts hold, practice stages'
// own fields and keystrokes with them.
void TestHistoryKeeper::spareTextRoundTrip()
{
    QFETCH(std::vector<StageHistory>, stages);
    const std::string text = records::spareText(stages);
    QVERIFY(text.starts_with("kalvoret-unstored-stages 2\n"));
    QCOMPARE(records::stagesFromSpareText(text), std::optional(stages));
}

void TestHistoryKeeper::spareTextOfEitherVersion_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QString>("times");  // first digit, current, first current
    QTest::newRow("eight fields, as the version before wrote")
        << QByteArray("question 12 3 36 36 1 700 900") << "700 900 -";
    QTest::newRow("nine fields with a first current time")
        << QByteArray("question 12 3 36 36 1 700 900 250") << "700 900 250";
    QTest::newRow("nine fields, both times unknown") << QByteArray("question 12 3 36 - 0 - 900 -") << "- 900 -";
}

// Guards a spare file of the version before (eight fields a question) taken
// for not whole and set aside, and the ninth field read into another time.
void TestHistoryKeeper::spareTextOfEitherVersion()
{
    QFETCH(QByteArray, question);
    QFETCH(QString, times);
    const std::optional<std::vector<StageHistory>> stages = records::stagesFromSpareText(
        "kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1\n" + question.toStdString() + "\nend\n");
    QVERIFY(stages && stages->size() == 1 && stages->front().questions.size() == 1);
    const QuestionHistory &read = stages->front().questions.front();
    auto text = [](const std::optional<std::int64_t> &ms) { return ms ? QString::number(*ms) : QString("-"); };
    QCOMPARE(QString("%1 %2 %3").arg(text(read.firstDigitMs)).arg(read.currentMs).arg(text(read.firstCurrentMs)),
             times);
}

void TestHistoryKeeper::spareTextNotWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    const std::string whole = records::spareText({stageOf(1, 1)});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut before the end line") << QByteArray::fromStdString(whole.substr(0, whole.size() - 4));
    QTest::newRow("cut inside a line") << QByteArray::fromStdString(whole.substr(0, whole.size() - 20));
    QTest::newRow("another first line") << QByteArray("kalvoret-unstored-stages 3\nend\n");
    QTest::newRow("a version 1 stage line in version 2")
        << QByteArray("kalvoret-unstored-stages 2\nstage 1 3 1 0 60 1 1 1\nend\n");
    QTest::newRow("a version 2 stage line in version 1")
        << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1 1 4 random - -\nend\n");
    QTest::newRow("an unknown source") << QByteArray(
        "kalvoret-unstored-stages 2\nstage 1 3 1 0 60 1 1 1 1 4 someday - -\nend\n");
    QTest::newRow("practice neither 0 nor 1")
        << QByteArray("kalvoret-unstored-stages 2\nstage 1 3 1 0 60 1 1 1 2 4 random - -\nend\n");
    QTest::newRow("keystrokes that are no list") << QByteArray(
        "kalvoret-unstored-stages 2\nstage 1 3 1 0 60 1 1 1 1 4 random - -\nquestion 1 2 2 2 1 - 5 7 %3E%3A0\nend\n");
    QTest::newRow("no keystrokes field in version 2") << QByteArray(
        "kalvoret-unstored-stages 2\nstage 1 3 1 0 60 1 1 1 1 4 random - -\nquestion 1 2 2 2 1 - 5 7\nend\n");
    QTest::newRow("a line after the end") << QByteArray::fromStdString(whole + "stage 1 3 1 0 60 1 1 1\n");
    QTest::newRow("a question before any stage")
        << QByteArray("kalvoret-unstored-stages 1\nquestion 1 2 2 2 1 - 5\nend\n");
    QTest::newRow("a field missing") << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1\nend\n");
    QTest::newRow("a number with a letter") << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 6O 1 1 1\nend\n");
    QTest::newRow("right neither 0 nor 1")
        << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1\nquestion 1 2 2 2 2 - 5\nend\n");
    QTest::newRow("a first current time with a letter")
        << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1\nquestion 1 2 2 2 1 - 5 7x\nend\n");
    QTest::newRow("a tenth question field")
        << QByteArray("kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1\nquestion 1 2 2 2 1 - 5 7 8\nend\n");
    QTest::newRow("a cut escape") << QByteArray(
        "kalvoret-unstored-stages 1\nstage 1 3 1 0 60 1 1 1\nquestion 1 2 2 %4 1 - 5\nend\n");
}

// Guards reading back a spare file that is not one whole: nothing of it is
// taken for stages (so it is never half stored).
void TestHistoryKeeper::spareTextNotWhole()
{
    QFETCH(QByteArray, text);
    QCOMPARE(records::stagesFromSpareText(text.toStdString()), std::nullopt);
}

QTEST_APPLESS_MAIN(TestHistoryKeeper)
#include "tst_historykeeper.moc"
