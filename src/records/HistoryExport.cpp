#include "platform/AtomicFile.h"
#include "platform/LocalTime.h"
#include "records/History.h"
#include "records/HistoryRows.h"
#include "records/KeystrokeCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

// The whole history as one CSV file (RFC 4180: UTF-8, CRLF line ends, a
// header row), one row per question carrying its stage's fields, for anyone
// who wants to look at their training with other tools.
namespace records {

namespace {

constexpr std::string_view header
    = "stage,played_at,played_at_unix,digit_count,question_format,entry_direction,time_limit_s,time_used_s,"
      "right_count,score,question,multiplicand,multiplier,product,answer,result,first_current_s,first_digit_s,"
      "thinking_s,current_s,kind,multiplier_digits,practice_source,ladder_step,ladder_next,keystrokes\r\n";

// Written out whenever this much is waiting: few system calls, little memory.
constexpr std::size_t flushBytes = 1 << 20;

std::string_view resultName(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::Right:
        return "right";
    case AnswerKind::Unanswered:
        return "unanswered";
    case AnswerKind::Emptied:
        return "emptied";
    case AnswerKind::WrongLength:
        return "wrong length";
    case AnswerKind::WrongDigits:
        break;
    }
    return "wrong digits";
}

// One CSV file being written into a buffer that goes to `fd` as it fills.
class CsvOut
{
public:
    explicit CsvOut(int fd) : m_fd(fd) { m_buffer.reserve(flushBytes + 4096); }

    // A field of any text: quoted only when it holds a comma, quote, space or
    // line end, its quotes doubled.
    void text(std::string_view field)
    {
        // One pass over the field: this runs for millions of them.
        const bool plain = std::none_of(field.begin(), field.end(), [](char c) {
            return c == ',' || c == '"' || c == ' ' || c == '\r' || c == '\n';
        });
        if (plain) {
            m_buffer.append(field);
        } else {
            m_buffer += '"';
            for (const char c : field) {
                if (c == '"')
                    m_buffer += '"';
                m_buffer += c;
            }
            m_buffer += '"';
        }
        m_buffer += ',';
    }
    void raw(std::string_view bytes) { m_buffer.append(bytes); }
    void number(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_buffer.append(digits, end);
        m_buffer += ',';
    }
    // `value` / 10^decimals with exactly `decimals` decimals ("12.340"), no
    // rounding on the way: every time and score is a whole count of them.
    void fixed(std::int64_t value, int decimals)
    {
        std::int64_t unit = 1;
        for (int i = 0; i < decimals; ++i)
            unit *= 10;
        if (value < 0)
            m_buffer += '-';
        const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, magnitude / unit).ptr;
        *end++ = '.';
        m_buffer.append(digits, end);
        // The decimals with their leading zeros: those of 1 followed by them.
        end = std::to_chars(digits, digits + sizeof digits, magnitude % unit + unit).ptr;
        m_buffer.append(digits + 1, end);
        m_buffer += ',';
    }
    // Keystrokes as text, quoted as text() quotes it: their spaces are
    // the only characters that need it.
    void keystrokes(const std::vector<Keystroke> &keys)
    {
        const bool quoted = keys.size() > 1;
        if (quoted)
            m_buffer += '"';
        keystrokes::appendText(m_buffer, keys);
        if (quoted)
            m_buffer += '"';
        m_buffer += ',';
    }
    // A number, or an empty field.
    void optionalNumber(const std::optional<int> &value)
    {
        if (value)
            number(*value);
        else
            m_buffer += ',';
    }
    // Milliseconds as seconds with three decimals; empty when unknown.
    void seconds(const std::optional<std::int64_t> &ms)
    {
        if (ms)
            fixed(*ms, 3);
        else
            m_buffer += ',';
    }
    // Ends the row (in place of its last field's comma); false when the disk
    // would not take it.
    bool endRow()
    {
        m_buffer.back() = '\r';
        m_buffer += '\n';
        return m_buffer.size() < flushBytes || flush();
    }
    bool flush()
    {
        const bool written = platform::writeAll(m_fd, m_buffer);
        m_buffer.clear();
        return written;
    }

private:
    int m_fd;
    std::string m_buffer;
};

}  // namespace

bool HistoryDatabase::exportCsv(const std::filesystem::path &file, std::string &why)
{
    followTheFile();
    if (!m_db) {
        why = "the history is not open";
        return false;
    }
    return rows::writeCsv(m_db, file, why, {});
}

bool rows::writeCsv(sqlite3 *db, const std::filesystem::path &file, std::string &why, const ExportProgress &progress)
{
    const ReadTransaction reading(db);
    const std::string query = std::string("SELECT s.id, ") + stageColumns + ", " + questionColumns
        + " FROM stages s JOIN questions q ON q.stage_id = s.id ORDER BY s.played_at, s.id, q.position";
    sql::Statement rows(db, query.c_str());
    int rc = SQLITE_OK;
    // How many stages there are, in the same snapshot, for the progress.
    const std::optional<std::string> stageCount
        = progress ? sql::firstText(db, "SELECT count(*) FROM stages", rc) : std::string("0");
    if (!reading.begun() || !rows.prepared() || !stageCount) {
        why = std::string("the history cannot be read: ") + sqlite3_errmsg(db);
        return false;
    }
    const std::int64_t stagesTotal = std::atoll(stageCount->c_str());
    std::string readWhy;
    auto write = [&](int fd, std::string_view) {
        CsvOut out(fd);
        out.raw(header);
        std::int64_t stageId = 0;
        std::int64_t stagesDone = 0;
        StageHistory stage;
        std::string playedAt;
        QuestionHistory question;
        int position = 0;
        while ((rc = rows.step()) == SQLITE_ROW) {
            // A stage's fields and its time in words once for its ten rows.
            if (rows.integer(0) != stageId) {
                if (progress && stageId != 0 && !progress(++stagesDone, stagesTotal)) {
                    readWhy = "the export was stopped";
                    return false;
                }
                stageId = rows.integer(0);
                stage = stageFrom(rows, 1);
                playedAt = platform::localTimeText(stage.playedAt, "%Y-%m-%d %H:%M:%S").value_or("");
                position = 0;
            }
            readQuestion(rows, 1 + stageColumnCount, question);
            out.number(stageId);
            out.text(playedAt);
            out.number(stage.playedAt);
            out.number(stage.digitCount);
            out.text(stage.questionFormat == 2 ? "one line" : "stacked");
            out.text(stage.entryDirection == 1 ? "left to right" : "right to left");
            out.number(stage.timeLimit);
            out.fixed(stage.usedHundredths, 2);
            out.number(stage.rightCount);
            out.fixed(stage.scoreThousandths, 3);
            out.number(++position);
            out.text(question.multiplicand);
            out.text(question.multiplier);
            out.text(question.product);
            out.text(question.answer);
            out.text(resultName(answerKind(question)));
            out.seconds(question.firstCurrentMs);
            out.seconds(question.firstDigitMs);
            out.seconds(thinkingMs(question));
            out.seconds(question.currentMs);
            out.text(stage.practice ? "practice" : "competition");
            out.number(stage.multiplier());
            out.text(stage.source ? practiceSourceName(*stage.source) : "");
            out.optionalNumber(stage.ladderStep);
            out.optionalNumber(stage.ladderNext);
            out.keystrokes(question.keystrokes);
            if (!out.endRow())
                return false;
        }
        if (rc != SQLITE_DONE) {
            readWhy = std::string("the history cannot be read: ") + sqlite3_errmsg(db);
            return false;
        }
        if (progress && stageId != 0 && !progress(++stagesDone, stagesTotal)) {
            readWhy = "the export was stopped";
            return false;
        }
        return out.flush();
    };
    const platform::FileResult written = platform::writeOwnerOnlyFileAtomically(file, write);
    if (!written)
        why = readWhy.empty() ? written.why : readWhy;
    return written.ok;
}

}  // namespace records
