#pragma once

#include "records/History.h"
#include "records/SqliteStatement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// What the history's queries share: a stage's and a question's columns read
// into their structs, one read transaction, and the per-type figures table.
namespace records::rows {

// A stage's columns in the order stageFrom reads them, from column `first`.
inline constexpr const char *stageColumns = "played_at, digit_count, question_format, entry_direction, time_limit, "
                                            "used_hundredths, right_count, score_thousandths, practice, "
                                            "multiplier_digits, practice_source, ladder_step, ladder_next";
inline constexpr int stageColumnCount = 13;
StageHistory stageFrom(const sql::Statement &row, int first);

// A question's columns in the order questionFrom reads them.
inline constexpr const char *questionColumns = "multiplicand, multiplier, product, answer, right, first_digit_ms, "
                                               "current_ms, first_current_ms, keystrokes";
QuestionHistory questionFrom(const sql::Statement &row, int first);
// The same into `question`, whose texts keep their room: for the many rows
// of a count or an export.
void readQuestion(const sql::Statement &row, int first, QuestionHistory &question);

// A read transaction for the whole of a query, so every figure comes from
// the same stages while another program stores; committed when it goes (a
// write made in it, too).
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite3 *db) : m_db(db), m_begun(sql::execute(db, "BEGIN") == SQLITE_OK) {}
    ~ReadTransaction()
    {
        if (m_begun)
            sql::execute(m_db, "COMMIT");
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    bool begun() const { return m_begun; }

private:
    sqlite3 *m_db;
    bool m_begun;
};

// The type's stages in a query's WHERE, its values bound by bindType from
// parameter `first` on: a competition type's practice stages, or another
// practice type's, are never counted in.
inline constexpr const char *typeIs
    = "practice = ?1 AND digit_count = ?2 AND multiplier_digits = ?3 AND question_format = ?4";
void bindType(sql::Statement &statement, const StageType &type);

// The type_figures row of a type: how many stages it counts, their best
// score, how many questions they had, how many right and how long they were
// current in all, and their questions' figures (none and 0 without a row).
struct TypeFigures
{
    std::int64_t stages = 0;
    std::int64_t bestThousandths = 0;
    std::int64_t questions = 0;
    std::int64_t questionsRight = 0;
    std::int64_t currentMsTotal = 0;
    MistakeFigures figures;
    PositionTimes positionTimes;

    // Counts `stage` in.
    void add(const StageHistory &stage);
};
// The SQLite code: SQLITE_OK or an error.
int readFigures(sqlite3 *db, const StageType &type, TypeFigures &row);
// Replaces the row of a type.
int writeFigures(sqlite3 *db, const StageType &type, const TypeFigures &row);
// The row of a type counted from its stages and questions.
int countFigures(sqlite3 *db, const StageType &type, TypeFigures &figures);

// How far an export is: the stages written, of how many. False from it
// stops the export, which then leaves no file.
using ExportProgress = std::function<bool(std::int64_t stagesDone, std::int64_t stagesTotal)>;
// The history read through `db` written to `file` as CSV, whole or not at all
// (HistoryExport.cpp). False with `why` set when it could not be.
bool writeCsv(sqlite3 *db, const std::filesystem::path &file, std::string &why, const ExportProgress &progress);

}  // namespace records::rows
