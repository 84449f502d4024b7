// The training history's costs: storing one stage, with and without the
// keystrokes of its answers (in turns, side by side), the file's size per
// stage either way, opening a history of 10,000 stages and reading the
// records window's summary from it, and exporting it as CSV. Prints
// "figure: value unit (target ...)" lines.
#include "SampleStages.h"
#include "records/History.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bytes of the pages of table `name` and its indexes in `file`.
double tableBytes(const std::filesystem::path &file, const char *name)
{
    sqlite3 *db = nullptr;
    double bytes = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const std::string query = std::string("SELECT total(pgsize) FROM dbstat WHERE name = '") + name
            + "' OR name IN (SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = '" + name + "')";
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            bytes = sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}

void figure(const char *name, double value, const char *unit, const char *target)
{
    std::printf("%s: %.3f %s (%s)\n", name, value, unit, target);
}

}  // namespace

int main()
{
    char pattern[] = "/tmp/kalvoret-bench-history-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "history.sqlite3";
    constexpr int timedStores = 200;
    constexpr int timedRounds = 5;
    constexpr int historyStages = 10000;

    {
        // Two histories filled in turns, one with keystrokes and one
        // without (as before they were kept), so both see the same machine.
        const std::filesystem::path without = folder / "without-keystrokes.sqlite3";
        records::HistoryDatabase history(file);
        records::HistoryDatabase plain(without);
        if (!history.isOpen() || !plain.isOpen())
            return 1;
        // The slowest store of 200 is a checkpoint of the log at a bad
        // moment: five rounds of 200 in turns, and the median of each
        // round's slowest, so one unlucky fsync does not decide.
        std::vector<double> stores;
        std::vector<double> slowest;
        std::vector<double> plainSlowest;
        int stored = 0;
        for (int round = 0; round < timedRounds; ++round) {
            std::vector<double> roundStores;
            std::vector<double> plainStores;
            for (int i = 0; i < timedStores; ++i, ++stored) {
                const records::StageHistory played = sampleStageWithKeystrokes(stored);
                const records::StageHistory plainStage = sampleStage(stored);
                Clock::time_point start = Clock::now();
                if (!history.store(played))
                    return 1;
                roundStores.push_back(millisecondsSince(start));
                start = Clock::now();
                if (!plain.store(plainStage))
                    return 1;
                plainStores.push_back(millisecondsSince(start));
            }
            stores.insert(stores.end(), roundStores.begin(), roundStores.end());
            slowest.push_back(*std::max_element(roundStores.begin(), roundStores.end()));
            plainSlowest.push_back(*std::max_element(plainStores.begin(), plainStores.end()));
        }
        figure("store one stage with keystrokes, median of 1000", median(stores), "ms", "target < 5 ms");
        figure("store one stage with keystrokes, slowest of 200, median of 5 rounds", median(slowest), "ms",
               "target < 5 ms");
        figure("store one stage without keystrokes, slowest of 200, median of 5 rounds", median(plainSlowest), "ms",
               "for comparison");
        figure("store with keystrokes, slowest against without", median(slowest) / median(plainSlowest), "x",
               "target <= 1.2 x");
        for (int i = stored; i < historyStages; ++i) {
            if (!history.store(sampleStageWithKeystrokes(i)) || !plain.store(sampleStage(i)))
                return 1;
        }
    }
    // Both closed: their logs are written back into them. The mistakes
    // list is apart from the keystrokes: it grows with each new wrong answer
    // (half the sample's are wrong, every one a new product).
    const double mistakes = tableBytes(file, "mistakes") / historyStages / 1000.0;
    const double withKeys = static_cast<double>(std::filesystem::file_size(file)) / historyStages / 1000.0;
    const std::filesystem::path without = folder / "without-keystrokes.sqlite3";
    const double before = static_cast<double>(std::filesystem::file_size(without)) / historyStages / 1000.0
        - tableBytes(without, "mistakes") / historyStages / 1000.0;
    std::printf("history file: %.1f MB for %d stages\n", static_cast<double>(std::filesystem::file_size(file)) / 1e6,
                historyStages);
    figure("history size per stage with keystrokes and the mistakes list", withKeys, "kB", "for the record");
    figure("  of which the mistakes list", mistakes, "kB", "for the record");
    figure("history size per stage as before keystrokes and mistakes", before, "kB", "for comparison");
    figure("history size with keystrokes (mistakes list aside) against before", (withKeys - mistakes) / before, "x",
           "target < 2 x");
    figure("history size with keystrokes and mistakes list against before", withKeys / before, "x", "for the record");

    // What the records window does when it opens: open the file, then read
    // the summary of one question type and format (here every stage's).
    std::vector<double> opens;
    std::vector<double> firstSummaries;
    std::vector<double> summaries;
    int stagesSeen = 0;
    for (int round = 0; round < 10; ++round) {
        Clock::time_point start = Clock::now();
        records::HistoryDatabase history(file);
        opens.push_back(millisecondsSince(start));
        start = Clock::now();
        stagesSeen = history.summary(7, 1).stagesPlayed;
        firstSummaries.push_back(millisecondsSince(start));
        for (int again = 0; again < 5; ++again) {
            start = Clock::now();
            history.summary(7, 1);
            summaries.push_back(millisecondsSince(start));
        }
    }
    if (stagesSeen != historyStages)
        return 1;
    figure("open a history of 10000 stages, median of 10", median(opens), "ms",
           "part of the records window's target < 100 ms");
    figure("first summary of 10000 stages after the open, median of 10", median(firstSummaries), "ms",
           "part of the records window's target < 100 ms");
    figure(
        "open and first summary, slowest of 10",
        [&] {
            double slowest = 0;
            for (size_t i = 0; i < opens.size(); ++i)
                slowest = std::max(slowest, opens[i] + firstSummaries[i]);
            return slowest;
        }(),
        "ms", "records window target < 100 ms");
    figure("summary of 10000 stages again, median of 50", median(summaries), "ms", "target < 100 ms");

    // The CSV export of the whole history: 100,000 questions.
    {
        records::HistoryDatabase history(file);
        std::vector<double> exports;
        for (int round = 0; round < 5; ++round) {
            const Clock::time_point start = Clock::now();
            std::string why;
            if (!history.exportCsv(folder / "history.csv", why))
                return 1;
            exports.push_back(millisecondsSince(start));
        }
        figure("CSV export of 10000 stages, median of 5", median(exports), "ms",
               "100,000 stages must take well under 2 s: target < 150 ms");
    }

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
