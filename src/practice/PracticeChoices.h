#pragma once

#include "stage/StageChoices.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// What a trainee chooses for practice, kept between runs in practice.xml
// beside settings.xml (which practice never touches):
//
//   <?xml version='1.0' encoding='iso-8859-9'?>
//   <Kalvoret><Practice multiplicand="8" multiplier="4" questions="10" limit="0" direction="0"
//   source="random"/></Kalvoret>
//
// multiplicand and multiplier are digit counts, 1..10; questions 5, 10 or 20;
// limit the minutes of a stage, one of practiceLimits (0: no limit);
// direction 0 right to left, 1 left to right; source random, mistakes or
// ladder.
namespace practice {

enum class Source { Random, Mistakes, Ladder };

inline constexpr std::array<int, 3> questionCounts = {5, 10, 20};
inline constexpr std::array<int, 9> limitMinutes = {0, 1, 2, 3, 5, 10, 15, 20, 30};

struct PracticeChoices
{
    int multiplicandDigits = 3;
    int multiplierDigits = 3;
    int questionCount = 10;
    int limitMinutes = 0;
    stage::EntryDirection entryDirection = stage::EntryDirection::RightToLeft;
    Source source = Source::Random;

    bool operator==(const PracticeChoices &) const = default;
};

// "random", "mistakes", "ladder".
const char *sourceName(Source source);

// practice.xml in the folder of `settingsFile`; empty when that is empty.
std::filesystem::path practiceFilePath(const std::filesystem::path &settingsFile);

// The file's text for `choices`.
std::string practiceFileText(const PracticeChoices &choices);

// The choices a file's text holds. A text that is not ours (damaged, another
// document, an attribute missing or out of range) gives the defaults, with
// `problem` saying why; each attribute is judged alone, so one bad value
// costs only itself.
PracticeChoices choicesFromText(std::string_view text, std::string &problem);

// Reads the choices from `file`: the defaults when it is missing, and when
// it cannot be read or is not ours (one line on standard error says so).
PracticeChoices loadPracticeChoices(const std::filesystem::path &file);
// Writes them whole or not at all; false (said on standard error) when the
// file cannot be written.
bool savePracticeChoices(const std::filesystem::path &file, const PracticeChoices &choices);

}  // namespace practice
