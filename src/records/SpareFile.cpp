#include "records/SpareFile.h"

#include "records/KeystrokeCodec.h"

#include <charconv>
#include <sstream>

namespace records {

namespace {

constexpr std::string_view firstLine = "kalvoret-unstored-stages 2";
// The first line of files of the version before, without practice stages
// and keystrokes.
constexpr std::string_view firstLineVersion1 = "kalvoret-unstored-stages 1";

bool isPlain(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string encoded(const std::string &text)
{
    if (text.empty())
        return "-";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (isPlain(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    return out;
}

std::optional<std::string> decoded(std::string_view field)
{
    if (field == "-")
        return std::string();
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (isPlain(field[i])) {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        if (field[i] != '%' || i + 3 > field.size())
            return std::nullopt;
        const auto [end, ec] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        if (ec != std::errc() || end != field.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::optional<std::int64_t> number(std::string_view field)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

// A time that may be unknown ("-"); false when the field is neither.
bool optionalNumber(std::string_view field, std::optional<std::int64_t> &value)
{
    value = field == "-" ? std::nullopt : number(field);
    return field == "-" || value;
}

void writeOptional(std::ostringstream &out, const std::optional<std::int64_t> &value)
{
    if (value)
        out << *value;
    else
        out << '-';
}

std::optional<std::int64_t> asOptional(const std::optional<int> &value)
{
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A stage line of a file of `version`: nine fields in version 1, before
// practice stages.
std::optional<StageHistory> stageFrom(const std::vector<std::string_view> &fields, int version)
{
    if (fields.size() != (version == 1 ? 9u : 14u))
        return std::nullopt;
    std::int64_t values[8] = {};
    for (size_t i = 0; i < 8; ++i) {
        const std::optional<std::int64_t> value = number(fields[i + 1]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    StageHistory stage;
    stage.playedAt = values[0];
    stage.digitCount = static_cast<int>(values[1]);
    stage.questionFormat = static_cast<int>(values[2]);
    stage.entryDirection = static_cast<int>(values[3]);
    stage.timeLimit = static_cast<int>(values[4]);
    stage.usedHundredths = values[5];
    stage.rightCount = static_cast<int>(values[6]);
    stage.scoreThousandths = values[7];
    if (fields.size() == 9)
        return stage;
    const std::optional<std::int64_t> practice = number(fields[9]);
    const std::optional<std::int64_t> multiplier = number(fields[10]);
    const std::optional<std::string> source = decoded(fields[11]);
    std::optional<std::int64_t> step;
    std::optional<std::int64_t> next;
    if (!practice || (*practice != 0 && *practice != 1) || !multiplier || !source || !optionalNumber(fields[12], step)
        || !optionalNumber(fields[13], next))
        return std::nullopt;
    stage.practice = *practice == 1;
    stage.multiplierDigits = static_cast<int>(*multiplier);
    if (!source->empty()) {
        stage.source = practiceSourceNamed(*source);
        if (!stage.source)
            return std::nullopt;
    }
    if (step)
        stage.ladderStep = static_cast<int>(*step);
    if (next)
        stage.ladderNext = static_cast<int>(*next);
    return stage;
}

// A question line of a file of `version`: in version 1, eight fields from
// before first current times or nine, before keystrokes.
std::optional<QuestionHistory> questionFrom(const std::vector<std::string_view> &fields, int version)
{
    if (version == 1 ? fields.size() != 8 && fields.size() != 9 : fields.size() != 10)
        return std::nullopt;
    QuestionHistory question;
    const auto multiplicand = decoded(fields[1]);
    const auto multiplier = decoded(fields[2]);
    const auto product = decoded(fields[3]);
    const auto answer = decoded(fields[4]);
    const auto right = number(fields[5]);
    const auto currentMs = number(fields[7]);
    if (!multiplicand || !multiplier || !product || !answer || !right || (*right != 0 && *right != 1) || !currentMs)
        return std::nullopt;
    if (!optionalNumber(fields[6], question.firstDigitMs)
        || (fields.size() >= 9 && !optionalNumber(fields[8], question.firstCurrentMs)))
        return std::nullopt;
    if (fields.size() == 10) {
        const std::optional<std::string> text = decoded(fields[9]);
        const std::optional<std::vector<Keystroke>> keys = text ? keystrokes::fromText(*text) : std::nullopt;
        if (!keys)
            return std::nullopt;
        question.keystrokes = *keys;
    }
    question.multiplicand = *multiplicand;
    question.multiplier = *multiplier;
    question.product = *product;
    question.answer = *answer;
    question.right = *right == 1;
    question.currentMs = *currentMs;
    return question;
}

}  // namespace

std::string spareText(const std::vector<StageHistory> &stages)
{
    std::ostringstream out;
    out << firstLine << '\n';
    for (const StageHistory &stage : stages) {
        out << "stage " << stage.playedAt << ' ' << stage.digitCount << ' ' << stage.questionFormat << ' '
            << stage.entryDirection << ' ' << stage.timeLimit << ' ' << stage.usedHundredths << ' ' << stage.rightCount
            << ' ' << stage.scoreThousandths << ' ' << (stage.practice ? 1 : 0) << ' ' << stage.multiplierDigits << ' '
            << encoded(stage.source ? practiceSourceName(*stage.source) : "") << ' ';
        writeOptional(out, asOptional(stage.ladderStep));
        out << ' ';
        writeOptional(out, asOptional(stage.ladderNext));
        out << '\n';
        for (const QuestionHistory &question : stage.questions) {
            out << "question " << encoded(question.multiplicand) << ' ' << encoded(question.multiplier) << ' '
                << encoded(question.product) << ' ' << encoded(question.answer) << ' ' << (question.right ? 1 : 0)
                << ' ';
            writeOptional(out, question.firstDigitMs);
            out << ' ' << question.currentMs << ' ';
            writeOptional(out, question.firstCurrentMs);
            out << ' ' << encoded(keystrokes::toText(question.keystrokes)) << '\n';
        }
    }
    out << "end\n";
    return out.str();
}

std::optional<std::vector<StageHistory>> stagesFromSpareText(std::string_view text)
{
    std::vector<StageHistory> stages;
    bool first = true;
    bool ended = false;
    int version = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos || ended)
            return std::nullopt;  // a cut last line, or anything after "end"
        const std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        if (first) {
            if (line != firstLine && line != firstLineVersion1)
                return std::nullopt;
            version = line == firstLine ? 2 : 1;
            first = false;
            continue;
        }
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields[0] == "end" && fields.size() == 1) {
            ended = true;
        } else if (fields[0] == "stage") {
            std::optional<StageHistory> stage = stageFrom(fields, version);
            if (!stage)
                return std::nullopt;
            stages.push_back(std::move(*stage));
        } else if (fields[0] == "question" && !stages.empty()) {
            std::optional<QuestionHistory> question = questionFrom(fields, version);
            if (!question)
                return std::nullopt;
            stages.back().questions.push_back(std::move(*question));
        } else {
            return std::nullopt;
        }
    }
    if (!ended)
        return std::nullopt;
    return stages;
}

}  // namespace records
