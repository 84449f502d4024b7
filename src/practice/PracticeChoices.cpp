#include "practice/PracticeChoices.h"

#include "platform/AtomicFile.h"
#include "platform/XmlDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace practice {

namespace {

// A practice file is a few hundred bytes; anything far larger is not ours.
constexpr std::size_t maxPracticeBytes = 64 * 1024;

std::optional<int> whole(const std::string &text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

template<std::size_t N>
bool listed(const std::array<int, N> &values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

const char *sourceName(Source source)
{
    switch (source) {
    case Source::Random:
        return "random";
    case Source::Mistakes:
        return "mistakes";
    case Source::Ladder:
        return "ladder";
    }
    return "random";
}

std::filesystem::path practiceFilePath(const std::filesystem::path &settingsFile)
{
    return settingsFile.empty() ? settingsFile : settingsFile.parent_path() / "practice.xml";
}

std::string practiceFileText(const PracticeChoices &choices)
{
    platform::XmlDocument document;
    document.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    platform::XmlElement element = document.appendElement("Kalvoret").appendChild("Practice");
    element.setAttribute("multiplicand", std::to_string(choices.multiplicandDigits));
    element.setAttribute("multiplier", std::to_string(choices.multiplierDigits));
    element.setAttribute("questions", std::to_string(choices.questionCount));
    element.setAttribute("limit", std::to_string(choices.limitMinutes));
    element.setAttribute("direction", choices.entryDirection == stage::EntryDirection::RightToLeft ? "0" : "1");
    element.setAttribute("source", sourceName(choices.source));
    return document.toBytes();
}

PracticeChoices choicesFromText(std::string_view text, std::string &problem)
{
    PracticeChoices choices;
    problem.clear();
    platform::XmlDocument document;
    const platform::XmlElement element = document.loadFromBytes(text)
        ? document.selectChild("Kalvoret").selectChild("Practice")
        : platform::XmlElement();
    if (!element) {
        problem = "it is not a practice file";
        return choices;
    }
    std::string bad;
    auto number = [&](const char *name, auto accepted, int &into) {
        const std::optional<int> value = whole(element.attribute(name));
        if (value && accepted(*value))
            into = *value;
        else
            bad += std::string(bad.empty() ? "" : ", ") + name;
    };
    auto digits = [](int value) { return value >= 1 && value <= 10; };
    number("multiplicand", digits, choices.multiplicandDigits);
    number("multiplier", digits, choices.multiplierDigits);
    number(
        "questions", [](int value) { return listed(questionCounts, value); }, choices.questionCount);
    number(
        "limit", [](int value) { return listed(limitMinutes, value); }, choices.limitMinutes);
    int direction = 0;
    number(
        "direction", [](int value) { return value == 0 || value == 1; }, direction);
    choices.entryDirection = direction == 1 ? stage::EntryDirection::LeftToRight : stage::EntryDirection::RightToLeft;
    const std::string source = element.attribute("source");
    bool known = false;
    for (const Source s : {Source::Random, Source::Mistakes, Source::Ladder}) {
        if (source == sourceName(s)) {
            choices.source = s;
            known = true;
        }
    }
    if (!known)
        bad += std::string(bad.empty() ? "" : ", ") + "source";
    if (!bad.empty())
        problem = "these values are missing or out of range: " + bad;
    return choices;
}

PracticeChoices loadPracticeChoices(const std::filesystem::path &file)
{
    if (file.empty())
        return {};
    const platform::FileRead read = platform::readRegularFile(file, maxPracticeBytes);
    if (read.outcome == platform::ReadOutcome::Missing)
        return {};
    std::string problem = read.why;
    PracticeChoices choices;
    if (read.outcome == platform::ReadOutcome::Read)
        choices = choicesFromText(read.bytes, problem);
    else if (problem.empty())
        problem = "it cannot be read";
    if (!problem.empty())
        std::fprintf(stderr, "kalvoret: the practice choices in %s are not used (%s); the defaults stand in for them\n",
                     file.c_str(), problem.c_str());
    return choices;
}

bool savePracticeChoices(const std::filesystem::path &file, const PracticeChoices &choices)
{
    if (file.empty())
        return false;
    const platform::FileResult written = platform::writeFileAtomically(file, practiceFileText(choices));
    if (!written)
        std::fprintf(stderr, "kalvoret: the practice choices could not be kept in %s (%s)\n", file.c_str(),
                     written.why.c_str());
    return written.ok;
}

}  // namespace practice
