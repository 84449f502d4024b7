#pragma once

#include "records/History.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The spare file: stages the history could not take before the program
// ended, kept as plain text beside it until the next run stores them.
//
// One line a record, fields separated by one space:
//
//   kalvoret-unstored-stages 1
//   stage PLAYED_AT DIGITS FORMAT DIRECTION LIMIT USED_HUNDREDTHS RIGHT SCORE_THOUSANDTHS
//   question MULTIPLICAND MULTIPLIER PRODUCT ANSWER RIGHT FIRST_DIGIT_MS CURRENT_MS FIRST_CURRENT_MS
//   ...
//   end
//
// The first line names the format and its version. Each stage's line is
// followed by its questions' lines, in order, and the file ends with "end",
// so a cut file is never taken for a whole one. Numbers are decimal; a text
// is "-" when empty, and any byte other than a letter or digit is written
// %XX (two hex digits); RIGHT is 0 or 1; FIRST_DIGIT_MS is "-" when no digit
// was typed, FIRST_CURRENT_MS "-" when unknown. Files of the version before
// had no FIRST_CURRENT_MS: their question lines still read, with it unknown.
namespace records {

std::string spareText(const std::vector<StageHistory> &stages);

// The stages of a spare file's text; nullopt when it is not one whole.
std::optional<std::vector<StageHistory>> stagesFromSpareText(std::string_view text);

}  // namespace records
