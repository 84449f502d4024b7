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
//   kalvoret-unstored-stages 2
//   stage PLAYED_AT DIGITS FORMAT DIRECTION LIMIT USED_HUNDREDTHS RIGHT SCORE_THOUSANDTHS
//         PRACTICE MULTIPLIER_DIGITS SOURCE LADDER_STEP LADDER_NEXT
//   question MULTIPLICAND MULTIPLIER PRODUCT ANSWER RIGHT FIRST_DIGIT_MS CURRENT_MS FIRST_CURRENT_MS
//            KEYSTROKES
//   ...
//   end
//
// (each record on one line). The first line names the format and its
// version. Each stage's line is followed by its questions' lines, in order,
// and the file ends with "end", so a cut file is never taken for a whole
// one. Numbers are decimal; a text is "-" when empty, and any byte other
// than a letter or digit is written %XX (two hex digits); RIGHT and PRACTICE
// are 0 or 1; FIRST_DIGIT_MS is "-" when no digit was typed, FIRST_CURRENT_MS
// "-" when unknown; MULTIPLIER_DIGITS is 0 for a competition stage; SOURCE
// (random, mistakes or ladder) and the ladder's steps are "-" where the
// stage has none; KEYSTROKES is the keystrokes' text (KeystrokeCodec.h).
// Files of the versions before still read: version 1's stage lines end at
// SCORE_THOUSANDTHS and its question lines at FIRST_CURRENT_MS, or, from the
// version before that, at CURRENT_MS, with what they lack unknown.
namespace records {

std::string spareText(const std::vector<StageHistory> &stages);

// The stages of a spare file's text; nullopt when it is not one whole.
std::optional<std::vector<StageHistory>> stagesFromSpareText(std::string_view text);

}  // namespace records
