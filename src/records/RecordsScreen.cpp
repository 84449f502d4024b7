#include "records/RecordsScreen.h"

#include "platform/LocalTime.h"
#include "platform/Numbers.h"
#include "results/ResultsScreen.h"

#include <algorithm>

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

// Milliseconds as seconds with two decimals.
std::string secondsText(std::int64_t ms, std::string_view separator)
{
    return results::timeText(double(ms) / 1000.0, separator);
}

}  // namespace

std::string dateText(std::int64_t playedAt)
{
    return platform::localTimeText(playedAt, "%Y-%m-%d").value_or(nothing);
}

std::string dateTimeText(std::int64_t playedAt)
{
    return platform::localTimeText(playedAt, "%Y-%m-%d %H:%M").value_or(nothing);
}

std::string questionTypeText(int digitCount, int questionFormat)
{
    return questionTypeText(StageType{digitCount, questionFormat});
}

std::string questionTypeText(const StageType &type)
{
    const int multiplier = type.practice ? type.multiplierDigits : type.digitCount;
    return std::to_string(type.digitCount) + " x " + std::to_string(multiplier) + (type.practice ? " practice" : "")
        + (type.questionFormat == 2 ? ", on one line" : ", stacked");
}

const char *figureCaption(int row, const StageType &type)
{
    if (type.practice && row == FiguresTable::Best)
        return "Most right of ten : ";
    if (type.practice && row == FiguresTable::LastTen)
        return "Right of ten, last ten : ";
    return FiguresTable::captions[row];
}

std::vector<std::string> figureTexts(const RecordsSummary &summary, int digitCount, int questionFormat,
                                     std::string_view decimalSeparator)
{
    return figureTexts(summary, StageType{digitCount, questionFormat}, decimalSeparator);
}

std::vector<std::string> figureTexts(const RecordsSummary &summary, const StageType &type,
                                     std::string_view decimalSeparator)
{
    using T = FiguresTable;
    std::vector<std::string> texts(T::rowCount, nothing);
    texts[T::QuestionType] = questionTypeText(type);
    texts[T::StagesPlayed] = std::to_string(summary.stagesPlayed);
    if (summary.best)
        texts[T::Best] = results::scoreText(summary.best->scoreThousandths, decimalSeparator) + "  ("
            + dateText(summary.best->playedAt) + ")";
    if (!summary.lastTenScores.empty()) {
        texts[T::LastTen] = scoresText(summary.lastTenScores, 0, 4, decimalSeparator);
        texts[T::LastTenMore] = scoresText(summary.lastTenScores, 4, 8, decimalSeparator);
        texts[T::LastTenRest] = scoresText(summary.lastTenScores, 8, 10, decimalSeparator);
    }
    if (summary.lastTenAverageThousandths)
        texts[T::LastTenAverage] = results::scoreText(*summary.lastTenAverageThousandths, decimalSeparator);
    if (summary.shareRight) {
        const double percent = platform::numbers::roundHalfEven(*summary.shareRight * 100.0);
        texts[T::ShareRight] = std::to_string(int(percent)) + " %";
    }
    if (summary.averageQuestionMs)
        texts[T::AverageTime] = secondsText(*summary.averageQuestionMs, decimalSeparator) + " sec.";
    if (summary.averageThinkingMs)
        texts[T::AverageThinking] = secondsText(*summary.averageThinkingMs, decimalSeparator) + " sec.";
    return texts;
}

// ---- the score plot ----------------------------------------------------------

PlotGeometry plotGeometry(const platform::PixelRect &frame, const std::vector<ScorePoint> &scores)
{
    PlotGeometry plot;
    plot.frame = frame;
    // Room for the score axis' title above, the scores on the left, and the
    // dates and the time axis' title below.
    plot.area = {frame.left + 48, frame.top + 18, frame.width - 48 - 12, frame.height - 18 - 36};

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
    const int span = std::max(a.height - 1 - 2 * PlotGeometry::inset, 0);
    const std::int64_t score = std::clamp<std::int64_t>(scoreThousandths, 0, plot.topThousandths);
    return a.top + a.height - 1 - PlotGeometry::inset - scaled(score, span, plot.topThousandths);
}

int plotX(const PlotGeometry &plot, std::int64_t index, std::int64_t count)
{
    const platform::PixelRect &a = plot.area;
    const int span = std::max(a.width - 1 - 2 * PlotGeometry::inset, 0);
    if (count <= 1)
        return a.left + (a.width - 1) / 2;
    return a.left + PlotGeometry::inset + scaled(index, span, count - 1);
}

std::vector<PlotPoint> plotPoints(const PlotGeometry &plot, const std::vector<ScorePoint> &scores)
{
    const std::int64_t n = std::int64_t(scores.size());
    std::vector<PlotPoint> points;
    points.reserve(scores.size());
    for (std::int64_t i = 0; i < n; ++i)
        points.push_back({plotX(plot, i, n), plotY(plot, scores[std::size_t(i)].scoreThousandths)});
    return points;
}

std::vector<std::int64_t> scoreValues(const std::vector<ScorePoint> &scores)
{
    std::vector<std::int64_t> values;
    values.reserve(scores.size());
    for (const ScorePoint &point : scores)
        values.push_back(point.scoreThousandths);
    return values;
}

std::vector<std::int64_t> lastTenAverages(const std::vector<ScorePoint> &scores)
{
    std::vector<std::int64_t> averages;
    averages.reserve(scores.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        sum += scores[i].scoreThousandths;
        if (i >= 10)
            sum -= scores[i - 10].scoreThousandths;
        const std::int64_t n = std::int64_t(std::min<std::size_t>(i + 1, 10));
        averages.push_back((2 * sum + n) / (2 * n));
    }
    return averages;
}

std::vector<PlotColumn> plotColumns(const PlotGeometry &plot, const std::vector<std::int64_t> &thousandths)
{
    const std::int64_t n = std::int64_t(thousandths.size());
    std::vector<PlotColumn> columns;
    for (std::int64_t i = 0; i < n; ++i) {
        const int x = plotX(plot, i, n);
        const int y = plotY(plot, thousandths[std::size_t(i)]);
        if (!columns.empty() && columns.back().x == x) {
            PlotColumn &column = columns.back();
            column.top = std::min(column.top, y);
            column.bottom = std::max(column.bottom, y);
            column.last = y;
        } else {
            columns.push_back({x, y, y, y});
        }
    }
    return columns;
}

std::vector<PlotDate> plotDates(const PlotGeometry &plot, const std::vector<ScorePoint> &scores, int spacing)
{
    std::vector<PlotDate> dates;
    const std::int64_t n = std::int64_t(scores.size());
    if (n == 0)
        return dates;
    auto at = [&](std::int64_t i) { return PlotDate{plotX(plot, i, n), dateText(scores[std::size_t(i)].playedAt)}; };
    if (n == 1)
        return {at(0)};
    const int lastX = plotX(plot, n - 1, n);
    const int span = lastX - plotX(plot, 0, n);
    const int between = spacing > 0 ? std::max(span / spacing - 1, 0) : 0;
    dates.push_back(at(0));
    for (int k = 1; k <= between; ++k) {
        // The stage nearest the evenly spaced column; with few stages two
        // columns can come to the same stage, or a stage too near the next
        // date, and its date is left out rather than drawn over another.
        const std::int64_t i = (std::int64_t(k) * (n - 1) * 2 + (between + 1)) / (2 * (between + 1));
        const int x = plotX(plot, i, n);
        if (i > 0 && i < n - 1 && x - dates.back().x >= spacing && lastX - x >= spacing)
            dates.push_back(at(i));
    }
    dates.push_back(at(n - 1));
    return dates;
}

platform::PixelRect bestLabel(const PlotGeometry &plot, const PlotPoint &best, int width, int height)
{
    const platform::PixelRect &a = plot.area;
    const int left = std::clamp(best.x - width / 2, a.left, a.left + a.width - width);
    return {left, best.y - PlotGeometry::bestRing - 2 - height, width, height};
}

std::int64_t bestIndex(const std::vector<ScorePoint> &scores)
{
    std::int64_t best = -1;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (best < 0 || scores[i].scoreThousandths > scores[std::size_t(best)].scoreThousandths)
            best = std::int64_t(i);
    return best;
}

// ---- where the wrong digits fall -----------------------------------------------

MistakeChart mistakeChart(const platform::PixelRect &frame, const MistakeFigures &figures, int productDigits,
                          const PositionTimes &times)
{
    using C = MistakeChart;
    C chart;
    chart.frame = frame;
    const int inner = 8;
    chart.split
        = {frame.left + inner, frame.top + frame.height - C::splitHeight - 4, frame.width - 2 * inner, C::splitHeight};
    chart.bars = {frame.left + inner, frame.top + 6, frame.width - 2 * inner,
                  chart.split.top - C::labelHeight - 2 - (frame.top + 6)};
    // Every position a product of the type can have, and any further one
    // an answer of the wrong length made wrong.
    int positions = std::clamp(productDigits, 1, maxPositions);
    for (int p = maxPositions; p > positions; --p)
        if (figures.byPosition[std::size_t(p - 1)] > 0) {
            positions = p;
            break;
        }
    for (int p = 1; p <= positions; ++p)
        chart.highest = std::max(chart.highest, figures.byPosition[std::size_t(p - 1)]);
    const int columnWidth = chart.bars.width / positions;
    const int left = chart.bars.left + (chart.bars.width - columnWidth * positions) / 2;
    for (int p = positions; p >= 1; --p) {
        C::Bar bar;
        bar.position = p;
        bar.count = figures.byPosition[std::size_t(p - 1)];
        bar.column = {left + (positions - p) * columnWidth, chart.bars.top, columnWidth, chart.bars.height};
        const int height = chart.highest > 0 ? scaled(bar.count, chart.bars.height, chart.highest) : 0;
        const int gap = columnWidth >= 6 ? 1 : 0;
        bar.bar = {bar.column.left + gap, bar.column.top + bar.column.height - height, columnWidth - 2 * gap, height};
        chart.barList.push_back(bar);
    }
    for (const C::Bar &bar : chart.barList)
        if (const std::optional<std::int64_t> ms = times.averageMs(bar.position))
            chart.slowestMs = std::max(chart.slowestMs, *ms);
    for (const C::Bar &bar : chart.barList) {
        const std::optional<std::int64_t> ms = times.averageMs(bar.position);
        if (!ms)
            continue;
        // The slowest just under the scales' words at the top.
        const int span = chart.bars.height - 1 - C::labelHeight;
        const int height = chart.slowestMs > 0 ? scaled(*ms, span, chart.slowestMs) : 0;
        chart.timeLine.push_back({bar.position, *ms, bar.column.left + bar.column.width / 2,
                                  chart.bars.top + chart.bars.height - 1 - height});
    }
    chart.splitLines = {
        "Unanswered: " + std::to_string(figures.unanswered)
            + "    Wrong length: " + std::to_string(figures.wrongLength),
        "Wrong digits: " + std::to_string(figures.wrongDigits)
            + "    In all: " + std::to_string(figures.wrongQuestions()),
    };
    return chart;
}

// ---- the table of every type and the list of stages ------------------------

ListColumns typeColumns()
{
    // In the plain face of 8.25 points with their cells' padding: 7 digits
    // and "Stages" 48 pixels, scores of 4 whole digits 51, a date or "Last
    // played" (bold) 68; the type takes the rest, at least the 82 of
    // "10 x 10 stacked" beside a scroll bar.
    return {{0, 48, 51, 51, 68},
            {"Type", "Stages", "Best", "Last ten", "Last played"},
            {false, true, true, true, true}};
}

std::vector<std::string> typeRowTexts(const TypeRecord &type, std::string_view decimalSeparator)
{
    const std::string sizes = std::to_string(type.digitCount) + " x "
        + std::to_string(type.practice ? type.multiplierDigits : type.digitCount);
    const std::string format = type.questionFormat == 2 ? " line" : type.practice ? "" : " stacked";
    return {sizes + (type.practice ? " practice" : "") + format, std::to_string(type.stagesPlayed),
            results::scoreText(type.bestThousandths, decimalSeparator),
            results::scoreText(type.lastTenAverageThousandths, decimalSeparator), dateText(type.lastPlayedAt)};
}

ListColumns stageColumns()
{
    // A score of 4 whole digits 51 pixels, "Right" (bold) 36 and "1410.00 /
    // 1410" 80; the date and time take the rest.
    return {{0, 51, 36, 80}, {"Played", "Score", "Right", "Time used"}, {false, true, true, true}};
}

std::vector<std::string> stageRowTexts(const StageListEntry &stage, std::string_view decimalSeparator)
{
    return {dateTimeText(stage.playedAt), results::scoreText(stage.scoreThousandths, decimalSeparator),
            std::to_string(stage.rightCount),
            results::timeText(double(stage.usedHundredths) / 100.0, decimalSeparator)
                + (stage.timeLimit > 0 ? " / " + std::to_string(stage.timeLimit) : std::string())};
}

int firstRowShowing(int first, int current, int visibleRows, int rowCount)
{
    const int visible = std::max(visibleRows, 1);
    const int lastFirst = std::max(rowCount - visible, 0);
    first = std::clamp(first, 0, lastFirst);
    if (current < 0 || current >= rowCount)
        return first;
    if (current < first)
        return current;
    if (current >= first + visible)
        return std::min(current - visible + 1, lastFirst);
    return first;
}

int rowAfterKey(ListKey key, int current, int visibleRows, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    const int page = std::max(visibleRows - 1, 1);
    int row = current;
    switch (key) {
    case ListKey::Up:
        row = current - 1;
        break;
    case ListKey::Down:
        row = current + 1;
        break;
    case ListKey::PageUp:
        row = current - page;
        break;
    case ListKey::PageDown:
        row = current + page;
        break;
    case ListKey::Home:
        row = 0;
        break;
    case ListKey::End:
        row = rowCount - 1;
        break;
    }
    return std::clamp(row, 0, rowCount - 1);
}

// ---- the review of a stage -----------------------------------------------------

std::string reviewCaption(const StageHistory &stage, std::string_view decimalSeparator)
{
    const std::string used = results::timeText(double(stage.usedHundredths) / 100.0, decimalSeparator);
    const std::string limit = stage.timeLimit > 0 ? " s of " + std::to_string(stage.timeLimit) + " s" : " s, no limit";
    const std::string direction = stage.entryDirection == 1 ? "Left to right" : "Right to left";
    // A practice stage has no competition score: its answers right say it.
    if (stage.practice)
        return "Practice of " + dateTimeText(stage.playedAt) + "   " + std::to_string(stage.rightCount) + " of "
            + std::to_string(stage.questions.size()) + " right   Time " + used + limit + "   " + direction;
    std::string caption = "Stage of " + dateTimeText(stage.playedAt) + "   Score "
        + results::scoreText(stage.scoreThousandths, decimalSeparator);
    // A count score is the answers right: said once.
    if (stage.scoreThousandths != std::int64_t(stage.rightCount) * 1000)
        caption += "   " + std::to_string(stage.rightCount) + " right";
    return caption + "   Time " + used + limit + "   " + direction;
}

int reviewQuestion(int row, int chosen, int questionCount)
{
    const int first = (std::max(chosen, 1) - 1) / 10 * 10;
    const int question = first + row;
    return row >= 1 && row <= 10 && question <= questionCount ? question : 0;
}

std::string keystrokeText(const QuestionHistory &question, int entryDirection, int answerCells,
                          std::string_view decimalSeparator)
{
    if (question.keystrokes.empty())
        return "No keystrokes kept for this question.";
    std::string text;
    const int productDigits = static_cast<int>(question.product.size());
    for (const Keystroke &key : question.keystrokes) {
        const std::int64_t tenths = (key.ms + 50) / 100;
        text += (text.empty() ? "" : "  ") + std::to_string(tenths / 10) + std::string(decimalSeparator)
            + std::to_string(tenths % 10) + ' ' + key.key;
        if (key.key == stage::QuestionTimes::becameCurrent)
            continue;
        const int position = productPosition(key.cell, entryDirection, answerCells, productDigits);
        text += position > 0 ? "p" + std::to_string(position) : "c" + std::to_string(key.cell);
    }
    return text;
}

std::vector<std::string> reviewRowTexts(const QuestionHistory &question, int number, std::string_view decimalSeparator)
{
    using T = QuestionsTable;
    std::vector<std::string> texts(T::columnCount);
    texts[T::Number] = std::to_string(number);
    texts[T::Question] = question.multiplicand + " x " + question.multiplier;
    texts[T::Product] = question.product;
    switch (answerKind(question)) {
    case AnswerKind::Unanswered:
        texts[T::Answer] = T::unanswered;
        break;
    case AnswerKind::Emptied:
        texts[T::Answer] = T::emptied;
        break;
    default:
        texts[T::Answer] = question.answer;
        break;
    }
    auto seconds = [&](std::optional<std::int64_t> ms) {
        return ms ? secondsText(*ms, decimalSeparator) : std::string(nothing);
    };
    texts[T::FirstDigit] = seconds(question.firstDigitMs);
    texts[T::Thinking] = seconds(thinkingMs(question));
    texts[T::Time] = secondsText(question.currentMs, decimalSeparator);
    return texts;
}

QuestionsTable::QuestionsTable(const platform::PixelRect &table, int digits)
    : m_table(table), m_digits(std::clamp(digits, 1, maxDigits))
{
    int sum = 0;
    for (int c = 0; c < columnCount; ++c) {
        m_widths[c] = fixedWidths[c];
        if (c == Product)
            m_widths[c] = digitsWidth(m_digits);
        else if (c == Answer)
            m_widths[c] = std::max(digitsWidth(m_digits), wordsWidth);
        sum += m_widths[c];
    }
    m_left = table.left + std::max(table.width - sum, 0) / 2;
}

platform::PixelRect QuestionsTable::cell(int row, Column column) const
{
    int left = m_left;
    for (int c = 0; c < column; ++c)
        left += m_widths[c];
    return {left, m_table.top + captionHeight + row * rowHeight, m_widths[column], rowHeight};
}

platform::PixelRect QuestionsTable::digitArea(int row, Column column) const
{
    const platform::PixelRect c = cell(row, column);
    return {c.left + 3, c.top + 2, c.width - 6, rowHeight - 4};
}

platform::PixelRect QuestionsTable::digitCell(int row, Column column, int index, int length) const
{
    const platform::PixelRect area = digitArea(row, column);
    return {area.left + area.width - (length - index) * digitWidth, area.top, digitWidth, area.height};
}

int reviewDigits(const StageHistory &stage)
{
    std::size_t digits = std::size_t(std::max(stage.answerCells(), 0));
    for (const QuestionHistory &question : stage.questions)
        digits = std::max({digits, question.product.size(), question.answer.size()});
    return int(std::clamp<std::size_t>(digits, 1, QuestionsTable::maxDigits));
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

std::string historyNotice(const HistoryStatus &status, const std::filesystem::path &file)
{
    // Stages not tried yet are not said to wait.
    if (status.waiting == 0 || (status.problem == HistoryProblem::None && status.whyWaiting.empty()))
        return historyNotice(status.problem, status.problemWhy, file);
    const bool one = status.waiting == 1;
    const std::string stages = one ? "1 stage" : std::to_string(status.waiting) + " stages";
    if (status.problem == HistoryProblem::NoFolder)
        return historyNotice(status.problem, status.problemWhy, file) + " " + stages + " of this run cannot be kept.";
    std::string reason;
    switch (status.problem) {
    case HistoryProblem::Newer:
        reason = "a newer version of the program wrote it, and it is left as it is";
        break;
    case HistoryProblem::Held:
        reason = "another program holds it";
        break;
    case HistoryProblem::Unusable:
        reason = status.problemWhy;
        break;
    case HistoryProblem::None:
    case HistoryProblem::NoFolder:
        reason = status.waitingHeld ? "another program holds it" : "it cannot be written (" + status.whyWaiting + ")";
        break;
    }
    const std::string spare = HistoryKeeper::spareFilePath(file).filename().string();
    std::string notice = stages + (one ? " waits" : " wait") + " to be stored in the history (" + file.string()
        + "): " + reason + ". ";
    if (status.whyNotSpared.empty())
        return notice + (one ? "It is" : "They are") + " kept in " + spare + " beside it until then.";
    return notice + (one ? "It" : "They") + " could not be kept in " + spare + " either (" + status.whyNotSpared
        + "): lost if the program ends before then.";
}

std::string exportNotice(const ExportStatus &exporting)
{
    const std::string file = exporting.file.string();
    switch (exporting.state) {
    case ExportStatus::State::None:
        break;
    case ExportStatus::State::Running:
        if (exporting.stagesTotal <= 0)
            return "Exporting the whole history to " + file + " (EXPORT again stops it).";
        return "Exporting the whole history to " + file + ": "
            + std::to_string(exporting.stagesDone * 100 / exporting.stagesTotal) + " % (EXPORT again stops it).";
    case ExportStatus::State::Written:
        return "The whole history was exported to " + file + ".";
    case ExportStatus::State::Failed:
        return "The history could not be exported to " + file + ": " + exporting.why + ".";
    case ExportStatus::State::Stopped:
        return "The export to " + file + " was stopped; no file was written.";
    }
    return {};
}

RecordsScreenLayout layoutRecordsScreen(int width, int height)
{
    constexpr int side = 24;
    constexpr int gap = 14;
    constexpr int title = RecordsScreenLayout::titleHeight;
    constexpr int bandHeight = 180;
    constexpr int leftWidth = 320;
    RecordsScreenLayout l;
    l.notice = {side, 34, width - 2 * side, 16};

    const int bandTop = l.notice.top + l.notice.height + 6 + title;
    l.gFigures = {side, bandTop, FiguresTable::width, FiguresTable::height};
    l.mistakes = {width - side - 240, bandTop, 240, bandHeight};
    const int plotLeft = l.gFigures.left + l.gFigures.width + gap;
    l.plot = {plotLeft, bandTop, l.mistakes.left - gap - plotLeft, bandHeight};

    const int lowerTop = bandTop + bandHeight + gap + title;
    l.types = {side, lowerTop, leftWidth, listRowHeight + 6 * listRowHeight + 2};
    const int stagesTop = l.types.top + l.types.height + gap + title;
    l.stages = {side, stagesTop, leftWidth, std::max(height - 24 - stagesTop, 3 * listRowHeight)};

    const int rightLeft = side + leftWidth + gap;
    const int rightWidth = width - side - rightLeft;
    l.questions = {rightLeft + centred(rightWidth, QuestionsTable::width), lowerTop, QuestionsTable::width,
                   QuestionsTable::height};
    const int buttonsTop = l.questions.top + l.questions.height + 16;
    const int buttonsLeft = rightLeft + centred(rightWidth, 3 * 130 + 2 * 24);
    l.btnClear = {buttonsLeft, buttonsTop, 130, 40};
    l.btnExport = {buttonsLeft + 130 + 24, buttonsTop, 130, 40};
    l.btnFinish = {buttonsLeft + 2 * (130 + 24), buttonsTop, 130, 40};
    const int keystrokesTop = buttonsTop + 40 + gap + title;
    l.keystrokes
        = {l.questions.left, keystrokesTop, l.questions.width, std::max(std::min(56, height - 24 - keystrokesTop), 16)};
    return l;
}

}  // namespace records
