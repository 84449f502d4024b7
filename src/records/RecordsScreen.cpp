#include "records/RecordsScreen.h"

#include "platform/Numbers.h"
#include "results/ResultsScreen.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace records {

namespace {

constexpr const char *nothing = "-";

int centred(int outer, int inner)
{
    return int(platform::numbers::roundHalfEven((outer - inner) / 2.0));
}

// n * num / den rounded half up, for non-negative values.
int scaled(std::int64_t n, std::int64_t num, std::int64_t den)
{
    return int((2 * n * num + den) / (2 * den));
}

std::string scoresText(const std::vector<std::int64_t> &scores, std::size_t from, std::size_t to,
                       std::string_view separator)
{
    std::string text;
    for (std::size_t i = from; i < std::min(to, scores.size()); ++i) {
        if (!text.empty())
            text += "   ";
        text += results::scoreText(scores[i], separator);
    }
    return text;
}

}  // namespace

std::string dateText(std::int64_t playedAt)
{
    const std::time_t t = std::time_t(playedAt);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return nothing;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::vector<std::string> figureTexts(const RecordsSummary &summary, int digitCount, int questionFormat,
                                     std::string_view decimalSeparator)
{
    using T = FiguresTable;
    std::vector<std::string> texts(T::rowCount, nothing);
    const std::string n = std::to_string(digitCount);
    texts[T::QuestionType] = n + " x " + n + (questionFormat == 2 ? ", on one line" : ", stacked");
    texts[T::StagesPlayed] = std::to_string(summary.stagesPlayed);
    if (summary.best)
        texts[T::Best] = results::scoreText(summary.best->scoreThousandths, decimalSeparator) + "  ("
            + dateText(summary.best->playedAt) + ")";
    if (!summary.lastTenScores.empty()) {
        texts[T::LastTen] = scoresText(summary.lastTenScores, 0, 5, decimalSeparator);
        texts[T::LastTenMore] = scoresText(summary.lastTenScores, 5, 10, decimalSeparator);
    }
    if (summary.lastTenAverageThousandths)
        texts[T::LastTenAverage] = results::scoreText(*summary.lastTenAverageThousandths, decimalSeparator);
    if (summary.shareRight) {
        const double percent = platform::numbers::roundHalfEven(*summary.shareRight * 100.0);
        texts[T::ShareRight] = std::to_string(int(percent)) + " %";
    }
    if (summary.averageQuestionMs)
        texts[T::AverageTime]
            = results::timeText(double(*summary.averageQuestionMs) / 1000.0, decimalSeparator) + " sec.";
    return texts;
}

PlotGeometry plotGeometry(const platform::PixelRect &frame, const std::vector<ScorePoint> &scores)
{
    PlotGeometry plot;
    plot.frame = frame;
    // Room for the scores on the left and the dates below.
    plot.area = {frame.left + 60, frame.top + 12, frame.width - 60 - 16, frame.height - 12 - 26};

    std::int64_t best = 0;
    for (const ScorePoint &point : scores)
        best = std::max(best, point.scoreThousandths);
    plot.topThousandths = 1000;
    for (std::int64_t power = 1000; plot.topThousandths < best; power *= 10) {
        for (std::int64_t m : {1, 2, 5}) {
            plot.topThousandths = m * power;
            if (plot.topThousandths >= best)
                break;
        }
    }
    for (int i = 0; i <= 4; ++i)
        plot.gridThousandths.push_back(plot.topThousandths * i / 4);
    return plot;
}

int plotY(const PlotGeometry &plot, std::int64_t scoreThousandths)
{
    const platform::PixelRect &a = plot.area;
    const std::int64_t score = std::clamp<std::int64_t>(scoreThousandths, 0, plot.topThousandths);
    return a.top + a.height - 1 - scaled(score, a.height - 1, plot.topThousandths);
}

std::vector<PlotPoint> plotPoints(const PlotGeometry &plot, const std::vector<ScorePoint> &scores)
{
    const platform::PixelRect &a = plot.area;
    const std::int64_t n = std::int64_t(scores.size());
    std::vector<PlotPoint> points;
    points.reserve(scores.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const int x = n == 1 ? a.left + (a.width - 1) / 2 : a.left + scaled(i, a.width - 1, n - 1);
        points.push_back({x, plotY(plot, scores[std::size_t(i)].scoreThousandths)});
    }
    return points;
}

platform::PixelRect QuestionsTable::cell(const platform::PixelRect &table, int row, Column column)
{
    int left = table.left;
    for (int c = 0; c < column; ++c)
        left += columnWidths[c];
    return {left, table.top + row * rowHeight, columnWidths[column], rowHeight};
}

platform::PixelRect QuestionsTable::digitCell(const platform::PixelRect &table, int row, Column column, int index,
                                              int length)
{
    const platform::PixelRect c = cell(table, row, column);
    const int right = c.left + c.width - 5;
    return {right - (length - index) * digitWidth, c.top + 2, digitWidth, rowHeight - 4};
}

std::vector<bool> differingDigits(const std::string &product, const std::string &answer)
{
    std::vector<bool> differs(answer.size(), true);
    const size_t shift = answer.size() > product.size() ? answer.size() - product.size() : 0;
    const size_t lead = product.size() > answer.size() ? product.size() - answer.size() : 0;
    for (size_t i = shift; i < answer.size(); ++i)
        differs[i] = answer[i] != product[lead + i - shift];
    return differs;
}

std::string historyNotice(HistoryProblem problem, const std::string &why, const std::filesystem::path &file)
{
    const std::string where = " (" + file.string() + ")";
    switch (problem) {
    case HistoryProblem::None:
        return {};
    case HistoryProblem::NoFolder:
        return "The history cannot be kept: no home folder is known to keep it in.";
    case HistoryProblem::Held:
        return "The history cannot be read now: another program holds it" + where + ".";
    case HistoryProblem::Newer:
        return "The history cannot be kept: a newer version of the program wrote it" + where + ".";
    case HistoryProblem::Unusable:
        break;
    }
    return "The history cannot be kept: " + why + where + ".";
}

RecordsScreenLayout layoutRecordsScreen(int width)
{
    RecordsScreenLayout l;
    l.gFigures = {40, 90, FiguresTable::width, FiguresTable::height};
    l.notice = {40, 60, width - 80, 22};
    const int plotLeft = l.gFigures.left + l.gFigures.width + 40;
    l.plot = {plotLeft, l.gFigures.top, width - 40 - plotLeft, FiguresTable::height};
    l.questions = {centred(width, QuestionsTable::width), l.gFigures.top + l.gFigures.height + 40,
                   QuestionsTable::width, QuestionsTable::height};
    const int buttonsTop = l.questions.top + l.questions.height + 40;
    const int buttonsLeft = centred(width, 2 * 150 + 40);
    l.btnClear = {buttonsLeft, buttonsTop, 150, 50};
    l.btnFinish = {buttonsLeft + 150 + 40, buttonsTop, 150, 50};
    return l;
}

}  // namespace records
