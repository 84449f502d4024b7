#pragma once

#include "platform/XmlDocument.h"
#include "stage/StagePlan.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The stage record: the in-memory document of the stage being played.
//
//   <?xml version='1.0' encoding='iso-8859-9'?>
//   <Kalvoret><MentalMultiplication etapSuresi=".." used_time="..">
//     <Soru_1 sayi_1=".." sayi_2=".." dogrucevap=".." cevap=".."/> ... <Soru_10 .../>
//   </MentalMultiplication></Kalvoret>
namespace stage {

inline constexpr int questionCount = 10;

// "Soru_1" .. "Soru_10".
std::string questionElementName(int question);

// The stage time limit in seconds for N-digit operands: 120, 225, 360, 510,
// 690, 900, 1140, 1410 for N = 3 .. 10; 0 for any other N.
int stageTimeLimitFor(int digitCount);

// Replaces `stageRecord` with the empty template: `questions` questions
// (ten for every competition stage) with sayi_1, sayi_2, dogrucevap and cevap
// all "", no etapSuresi, no used_time.
void buildStageRecordTemplate(platform::XmlDocument &stageRecord, int questions = questionCount);

// One uniform value in [0, 1) per call.
using RandomDraws = std::function<double()>;

// A fresh random engine seeded from std::random_device: two stages started in
// the same clock tick still get different questions.
RandomDraws newStageDraws();

// Writes etapSuresi and ten new questions of two N-digit operands into the
// record built by buildStageRecordTemplate, clears every cevap and leaves
// used_time alone. Each operand takes N draws, leftmost digit first: the first
// and last digit is int(9 * draw) + 1, the others int(10 * draw). Draws run
// question by question, operand 1 before operand 2: 20 N draws in all.
// Returns the MentalMultiplication element (the stage's stageQuestionsElement).
platform::XmlElement generateQuestions(platform::XmlDocument &stageRecord, int digitCount, int stageTimeLimit,
                                       const RandomDraws &draw);

// The same for any plan, into a template of plan.questionCount questions:
// operand 1 of plan.multiplicandDigits digits, operand 2 of
// plan.multiplierDigits, drawn as above (a one-digit operand is 1..9), or
// the plan's given questions as they are. etapSuresi is the plan's limit (0
// for none).
platform::XmlElement generateQuestions(platform::XmlDocument &stageRecord, const StagePlan &plan,
                                       const RandomDraws &draw);

// The product of two operands as the stage record keeps it (dogrucevap):
// its digits without leading zeros.
std::string productOf(std::string_view multiplicand, std::string_view multiplier);

// used_time is written and read with "." as the decimal separator whatever the
// user's locale, rounded half-even to two places: 37.52, 120, 45.5.
std::string usedTimeText(double seconds);
// nullopt when the text is not such a number.
std::optional<double> readUsedTime(const std::string &text);

}  // namespace stage
