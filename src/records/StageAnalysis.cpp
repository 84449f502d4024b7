#include "records/StageAnalysis.h"

#include "records/History.h"
#include "stage/AnswerMarks.h"

#include <algorithm>

namespace records {

AnswerKind answerKind(const QuestionHistory &question)
{
    if (question.right)
        return AnswerKind::Right;
    if (question.answer.empty())
        return question.firstDigitMs ? AnswerKind::Emptied : AnswerKind::Unanswered;
    return question.answer.size() == question.product.size() ? AnswerKind::WrongDigits : AnswerKind::WrongLength;
}

std::vector<int> wrongPositions(std::string_view product, std::string_view answer)
{
    // The chart counts what the review marks.
    const std::vector<stage::MarkedDigit> cells = stage::markedAnswer(product, answer);
    std::vector<int> positions;
    const std::size_t shown = std::min<std::size_t>(cells.size(), maxPositions);
    for (std::size_t p = 1; p <= shown; ++p)
        if (cells[cells.size() - p].mark != stage::DigitMark::Plain)
            positions.push_back(static_cast<int>(p));
    return positions;
}

std::optional<std::int64_t> thinkingMs(const QuestionHistory &question)
{
    if (!question.firstCurrentMs || !question.firstDigitMs)
        return std::nullopt;
    // A digit typed in the countdown counts at stage time 0, before a
    // question shown then "became current": no thinking time below none.
    return std::max<std::int64_t>(*question.firstDigitMs - *question.firstCurrentMs, 0);
}

void MistakeFigures::add(const QuestionHistory &question)
{
    if (const std::optional<std::int64_t> thinking = thinkingMs(question)) {
        thinkingMsTotal += *thinking;
        ++thinkingCount;
    }
    switch (answerKind(question)) {
    case AnswerKind::Right:
        return;
    case AnswerKind::Unanswered:
        ++unanswered;
        return;
    case AnswerKind::Emptied:
    case AnswerKind::WrongLength:
        ++wrongLength;
        break;
    case AnswerKind::WrongDigits:
        ++wrongDigits;
        break;
    }
    for (const int p : wrongPositions(question.product, question.answer))
        ++byPosition[static_cast<std::size_t>(p - 1)];
}

int productPosition(int cell, int entryDirection, int answerCells, int productDigits)
{
    // Typed from the right, the answer ends in the last cell; from the left
    // it starts in the first.
    const int position = entryDirection == 0 ? answerCells - cell + 1 : productDigits - cell + 1;
    return position >= 1 && position <= std::min(productDigits, maxPositions) ? position : 0;
}

void PositionTimes::add(const QuestionHistory &question, int entryDirection, int answerCells)
{
    std::array<bool, maxPositions> touched{};
    std::optional<std::int64_t> since;
    const int productDigits = static_cast<int>(question.product.size());
    for (const Keystroke &key : question.keystrokes) {
        if (key.key != stage::QuestionTimes::becameCurrent && since) {
            if (const int p = productPosition(key.cell, entryDirection, answerCells, productDigits)) {
                ms[std::size_t(p - 1)] += std::max<std::int64_t>(key.ms - *since, 0);
                touched[std::size_t(p - 1)] = true;
            }
        }
        since = key.ms;
    }
    for (std::size_t p = 0; p < touched.size(); ++p)
        answers[p] += touched[p] ? 1 : 0;
}

std::optional<std::int64_t> PositionTimes::averageMs(int position) const
{
    if (position < 1 || position > maxPositions || answers[std::size_t(position - 1)] == 0)
        return std::nullopt;
    const std::int64_t n = answers[std::size_t(position - 1)];
    return (2 * ms[std::size_t(position - 1)] + n) / (2 * n);
}

}  // namespace records
