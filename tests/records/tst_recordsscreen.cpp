#include "records/KeystrokeCodec.h"
#include "records/RecordsScreen.h"

#include <QTest>

using records::FiguresTable;
using records::PlotGeometry;
using records::QuestionsTable;
using records::RecordsSummary;
using records::ScorePoint;

Q_DECLARE_METATYPE(platform::PixelRect)
Q_DECLARE_METATYPE(records::HistoryProblem)

namespace {

QList<int> coordinates(const std::vector<records::PlotPoint> &points)
{
    QList<int> list;
    for (const records::PlotPoint &p : points)
        list << p.x << p.y;
    return list;
}

std::vector<ScorePoint> scoresOf(const QList<qint64> &thousandths)
{
    std::vector<ScorePoint> scores;
    for (qint64 t : thousandths)
        scores.push_back({1'700'000'000 + qint64(scores.size()) * 60, t});
    return scores;
}

}  // namespace

Q_DECLARE_METATYPE(records::HistoryStatus)
Q_DECLARE_METATYPE(records::ExportStatus)

class TestRecordsScreen : public QObject
{
    Q_OBJECT

private slots:
    void figureTexts_data();
    void figureTexts();
    void plotTop_data();
    void plotTop();
    void plotPoints_data();
    void plotPoints();
    void lastTenAverages_data();
    void lastTenAverages();
    void plotColumns();
    void plotDates_data();
    void plotDates();
    void bestIndex();
    void bestLabel_data();
    void bestLabel();
    void mistakeChart_data();
    void mistakeChart();
    void listScrolling_data();
    void listScrolling();
    void listKeys_data();
    void listKeys();
    void rowTexts();
    void review_data();
    void review();
    void digitCells_data();
    void digitCells();
    void reviewDigits_data();
    void reviewDigits();
    void layout_data();
    void layout();
    void historyNotice_data();
    void historyNotice();
    // Guards the time by position over the chart: a point at each position
    // that has a time and no other, at its own column, scaled so the
    // slowest reaches the top, and none without keystrokes.
    void timeLine();
    void keystrokeText_data();
    // Guards the chosen question's keystrokes as words: in the order made,
    // each time rounded to a tenth with the user's separator, each digit's
    // product position by the entry direction, a cell outside the product,
    // and a question that kept none.
    void keystrokeText();
    void reviewQuestions_data();
    // Guards which ten questions the review shows: those the chosen one is
    // among, none past the stage's last.
    void reviewQuestions();
    // Guards a practice type's words: its two sizes, "practice" in the type
    // table and the figures, and its best said as right answers of ten.
    void practiceTypeTexts();
    void waitingNotice_data();
    void waitingNotice();
    void exportNotice_data();
    void exportNotice();
};

void TestRecordsScreen::figureTexts_data()
{
    QTest::addColumn<int>("digitCount");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("stages");
    QTest::addColumn<QList<qint64>>("lastTen");
    QTest::addColumn<bool>("withFigures");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no stage yet") << 3 << 1 << 0 << QList<qint64>{} << false
                                  << QStringList{"3 x 3, stacked", "0", "-", "-", "-", "-", "-", "-", "-", "-"};
    QTest::newRow("three stages")
        << 5 << 1 << 3 << QList<qint64>{7500, 12565, 9000} << true
        << QStringList{
               "5 x 5, stacked", "3",        "12.565  (2023-11-14)", "7.5   12.565   9", "", "", "9.688", "67 %",
               "4.25 sec.",      "1.50 sec."};
    QTest::newRow("ten stages in rows of four, on one line")
        << 8 << 2 << 42 << QList<qint64>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10500} << true
        << QStringList{"8 x 8, on one line",
                       "42",
                       "12.565  (2023-11-14)",
                       "1   2   3   4",
                       "5   6   7   8",
                       "9   10.5",
                       "9.688",
                       "67 %",
                       "4.25 sec.",
                       "1.50 sec."};
}

// Guards the figures showing garbage (or zeros that look like scores) for an
// empty history, another type than the one read, the last ten losing scores past the fifth, and averages,
// shares or times put in the wrong unit.
void TestRecordsScreen::figureTexts()
{
    QFETCH(int, digitCount);
    QFETCH(int, format);
    QFETCH(int, stages);
    QFETCH(QList<qint64>, lastTen);
    QFETCH(bool, withFigures);
    QFETCH(QStringList, expected);

    RecordsSummary summary;
    summary.stagesPlayed = stages;
    for (qint64 score : lastTen)
        summary.lastTenScores.push_back(score);
    if (withFigures) {
        summary.best = ScorePoint{1'700'000'000, 12565};  // 2023-11-14 22:13 UTC
        summary.lastTenAverageThousandths = 9688;
        summary.shareRight = 2.0 / 3.0;
        summary.averageQuestionMs = 4254;
        summary.averageThinkingMs = 1495;
    }
    const std::vector<std::string> texts = records::figureTexts(summary, digitCount, format, ".");
    QCOMPARE(int(texts.size()), FiguresTable::rowCount);
    for (int r = 0; r < FiguresTable::rowCount; ++r)
        QCOMPARE(QString::fromStdString(texts[std::size_t(r)]), expected.at(r));
}

void TestRecordsScreen::plotTop_data()
{
    QTest::addColumn<QList<qint64>>("scores");
    QTest::addColumn<qint64>("top");

    QTest::newRow("no scores") << QList<qint64>{} << qint64(1000);
    QTest::newRow("all zero") << QList<qint64>{0, 0} << qint64(1000);
    QTest::newRow("exactly one") << QList<qint64>{1000} << qint64(1000);
    QTest::newRow("just above one") << QList<qint64>{1001} << qint64(2000);
    QTest::newRow("up to five") << QList<qint64>{3000, 4999} << qint64(5000);
    QTest::newRow("up to ten") << QList<qint64>{5001} << qint64(10000);
    QTest::newRow("up to twenty") << QList<qint64>{12565} << qint64(20000);
    QTest::newRow("up to five hundred") << QList<qint64>{234567} << qint64(500000);
}

// Guards a y axis too short for the best score (points drawn above the plot)
// or needlessly tall, and gridlines that are not a quarter apart.
void TestRecordsScreen::plotTop()
{
    QFETCH(QList<qint64>, scores);
    QFETCH(qint64, top);
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, scoresOf(scores));
    QCOMPARE(plot.topThousandths, top);
    QCOMPARE(plot.gridThousandths, (std::vector<std::int64_t>{0, top / 4, top / 2, 3 * top / 4, top}));
    QCOMPARE(plot.area, (platform::PixelRect{748, 108, 480, 128}));
}

void TestRecordsScreen::plotPoints_data()
{
    QTest::addColumn<QList<qint64>>("scores");
    QTest::addColumn<QList<int>>("expected");  // x, y of each point

    // Area 748..1227 across, 108..235 down; scores drawn 6 pixels inside it:
    // 754..1221 across (467 apart), 114 (the top score) to 229 (0).
    QTest::newRow("none") << QList<qint64>{} << QList<int>{};
    QTest::newRow("one alone in the middle") << QList<qint64>{500} << QList<int>{748 + 239, 229 - 58};
    QTest::newRow("first and last inside the edges, zero and the top inside the area")
        << QList<qint64>{0, 1000} << QList<int>{754, 229, 1221, 114};
    QTest::newRow("three evenly, a quarter rounded half up")
        << QList<qint64>{2000, 500, 1000} << QList<int>{754, 114, 988, 229 - 29, 1221, 229 - 58};
    QTest::newRow("equal scores at the axis' top stay off the border")
        << QList<qint64>{1000, 1000, 1000} << QList<int>{754, 114, 988, 114, 1221, 114};
}

// Guards points off the stage order or off the axis scale (the first or last
// stage not at the ends, a lone stage off the middle), and a run of equal
// scores drawn on the plot's border where the frame hides it.
void TestRecordsScreen::plotPoints()
{
    QFETCH(QList<qint64>, scores);
    QFETCH(QList<int>, expected);
    const std::vector<ScorePoint> points = scoresOf(scores);
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, points);
    QCOMPARE(coordinates(records::plotPoints(plot, points)), expected);
}

void TestRecordsScreen::lastTenAverages_data()
{
    QTest::addColumn<QList<qint64>>("scores");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("none") << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("fewer than ten: the average so far")
        << QList<qint64>{1000, 2000, 4000} << QList<qint64>{1000, 1500, 2333};
    QTest::newRow("half a thousandth rounds up") << QList<qint64>{1, 2} << QList<qint64>{1, 2};
    QTest::newRow("the eleventh drops the first")
        << QList<qint64>{11000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}
        << QList<qint64>{11000, 6000, 4333, 3500, 3000, 2667, 2429, 2250, 2111, 2000, 1000};
}

// Guards the plot's second line averaging more or fewer than the last ten
// stages, or rounding down.
void TestRecordsScreen::lastTenAverages()
{
    QFETCH(QList<qint64>, scores);
    QFETCH(QList<qint64>, expected);
    const std::vector<std::int64_t> averages = records::lastTenAverages(scoresOf(scores));
    QCOMPARE(QList<qint64>(averages.begin(), averages.end()), expected);
}

// Guards a long history drawn as its last few points, or losing the stages
// that share a pixel column: each column keeps its highest and lowest score
// and its last, and a short history keeps every stage.
void TestRecordsScreen::plotColumns()
{
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, scoresOf({1000}));
    // 467 pixels between the first and last stage: 4,671 stages put ten in
    // nearly every column.
    std::vector<std::int64_t> scores(4671, 500);
    scores[0] = 1000;  // the first column's highest
    scores[3] = 0;  // its lowest
    scores[4] = 250;  // its last
    const std::vector<records::PlotColumn> columns = records::plotColumns(plot, scores);
    QCOMPARE(int(columns.size()), 468);
    QCOMPARE(columns.front(), (records::PlotColumn{754, 114, 229, records::plotY(plot, 250)}));
    QCOMPARE(columns.back().x, 1221);
    for (std::size_t i = 1; i < columns.size(); ++i)
        QCOMPARE(columns[i].x, columns[i - 1].x + 1);

    const std::vector<std::int64_t> few{0, 1000, 500};
    const std::vector<records::PlotColumn> kept = records::plotColumns(plot, few);
    QCOMPARE(int(kept.size()), 3);
    QCOMPARE(kept[1], (records::PlotColumn{988, 114, 114, 114}));
}

void TestRecordsScreen::plotDates_data()
{
    QTest::addColumn<int>("stages");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QStringList>("texts");
    // Stage i played on day i (scoresOfDays); 754..1221 across.
    QTest::newRow("none") << 0 << 110 << QList<int>{} << QStringList{};
    QTest::newRow("one, in the middle") << 1 << 110 << QList<int>{987} << QStringList{"2023-11-14"};
    QTest::newRow("two: the ends") << 2 << 110 << QList<int>{754, 1221} << QStringList{"2023-11-14", "2023-11-15"};
    QTest::newRow("many: the ends and three between, each under its stage")
        << 101 << 110 << QList<int>{754, 754 + 117, 754 + 234, 754 + 350, 1221}
        << QStringList{"2023-11-14", "2023-12-09", "2024-01-03", "2024-01-28", "2024-02-22"};
    QTest::newRow("four stages: each date once, though three fit between")
        << 4 << 110 << QList<int>{754, 910, 1065, 1221}
        << QStringList{"2023-11-14", "2023-11-15", "2023-11-16", "2023-11-17"};
    QTest::newRow("a date too near the last one left out")
        << 4 << 200 << QList<int>{754, 1221} << QStringList{"2023-11-14", "2023-11-17"};
}

// Guards dates along the time axis that are not the dates of the stages drawn
// above them, or that crowd each other, or one drawn twice at one place.
void TestRecordsScreen::plotDates()
{
    QFETCH(int, stages);
    QFETCH(int, spacing);
    QFETCH(QList<int>, xs);
    QFETCH(QStringList, texts);
    std::vector<ScorePoint> scores;
    for (int i = 0; i < stages; ++i)
        scores.push_back({1'700'000'000 + std::int64_t(i) * 86400, 1000});
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, scores);
    QList<int> shownXs;
    QStringList shownTexts;
    for (const records::PlotDate &date : records::plotDates(plot, scores, spacing)) {
        shownXs << date.x;
        shownTexts << QString::fromStdString(date.text);
    }
    QCOMPARE(shownXs, xs);
    QCOMPARE(shownTexts, texts);
}

// Guards the best mark on a later stage of equal score, or on none.
void TestRecordsScreen::bestIndex()
{
    QCOMPARE(records::bestIndex({}), std::int64_t(-1));
    QCOMPARE(records::bestIndex(scoresOf({5000, 9000, 3000, 9000})), std::int64_t(1));
    QCOMPARE(records::bestIndex(scoresOf({0})), std::int64_t(0));
}

void TestRecordsScreen::bestLabel_data()
{
    QTest::addColumn<int>("index");  // of the best among five stages
    QTest::addColumn<qint64>("best");
    QTest::addColumn<platform::PixelRect>("expected");
    // The area of {700, 90, 540, 182}: 748..1227 across, 108..235 down; the
    // five stages at 754, 871, 988, 1104, 1221. The label 20 x 12.
    QTest::newRow("in the middle: centred over the ring")
        << 2 << qint64(7000) << platform::PixelRect{978, 148 - 5 - 2 - 12, 20, 12};
    QTest::newRow("at the top: in the margin above the area")
        << 2 << qint64(10000) << platform::PixelRect{978, 114 - 19, 20, 12};
    QTest::newRow("the first stage: kept inside the area on the left")
        << 0 << qint64(7000) << platform::PixelRect{748, 148 - 19, 20, 12};
    QTest::newRow("the last stage: kept inside the area on the right")
        << 4 << qint64(7000) << platform::PixelRect{1228 - 20, 148 - 19, 20, 12};
}

// Guards the label "best" drawn over the score line or the average: it stands
// above the ring, where no score reaches, and within the plot.
void TestRecordsScreen::bestLabel()
{
    QFETCH(int, index);
    QFETCH(qint64, best);
    QFETCH(platform::PixelRect, expected);
    QList<qint64> thousandths{5000, 6000, 4000, 6500, 3000};
    thousandths[index] = best;
    const std::vector<ScorePoint> scores = scoresOf(thousandths);
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, scores);
    const records::PlotPoint point = records::plotPoints(plot, scores)[std::size_t(index)];
    const platform::PixelRect label = records::bestLabel(plot, point, 20, 12);
    QCOMPARE(label, expected);
    // Every point of the plot lies below the label.
    for (const records::PlotPoint &p : records::plotPoints(plot, scores))
        QVERIFY(p.y - PlotGeometry::bestRing > label.top + label.height);
}

void TestRecordsScreen::digitCells_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<platform::PixelRect>("expected");

    // Twenty digits: columns # 24, question 176, product and answer 146 each,
    // filling the table.
    const int product = 24 + 176;
    const int answer = product + 146;
    // Rows: the stage's line 22 high, the captions 20, then 20 a question.
    QTest::newRow("last digit of a product, first question")
        << 20 << int(QuestionsTable::Product) << 1 << 5 << 6
        << platform::PixelRect{100 + product + 146 - 3 - 7, 344, 7, 16};
    QTest::newRow("first digit of a six-digit answer, tenth question")
        << 20 << int(QuestionsTable::Answer) << 10 << 0 << 6
        << platform::PixelRect{100 + answer + 146 - 3 - 42, 300 + 22 + 200 + 2, 7, 16};
    QTest::newRow("first of twenty digits fits the column")
        << 20 << int(QuestionsTable::Answer) << 1 << 0 << 20 << platform::PixelRect{100 + answer + 3, 344, 7, 16};
    // Six digits (3 x 3): the product column 48, the answer's 100 for its
    // words; the columns, 498 in all, centred in the 642 of the table.
    const int left = 100 + (642 - 498) / 2;
    QTest::newRow("3 x 3: the product's first digit at its column's left")
        << 6 << int(QuestionsTable::Product) << 1 << 0 << 6 << platform::PixelRect{left + 200 + 3, 344, 7, 16};
    QTest::newRow("3 x 3: the answer's units digit after the product's column")
        << 6 << int(QuestionsTable::Answer) << 1 << 5 << 6 << platform::PixelRect{left + 248 + 100 - 3 - 7, 344, 7, 16};
    QTest::newRow("7 x 7: answer and product alike, 104 each")
        << 14 << int(QuestionsTable::Answer) << 2 << 0 << 14
        << platform::PixelRect{100 + (642 - 558) / 2 + 304 + 3, 364, 7, 16};
}

// Guards a mark landing on the neighbouring digit: digits right-aligned one
// cell each, the answer column after the product's, under the stage's line;
// and a short product drawn far right of a column sized for twenty digits.
void TestRecordsScreen::digitCells()
{
    QFETCH(int, digits);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(int, length);
    QFETCH(platform::PixelRect, expected);
    const QuestionsTable table({100, 300, QuestionsTable::width, QuestionsTable::height}, digits);
    QCOMPARE(table.digitCell(row, QuestionsTable::Column(column), index, length), expected);
}

void TestRecordsScreen::reviewDigits_data()
{
    QTest::addColumn<int>("digitCount");
    QTest::addColumn<int>("multiplierDigits");  // 0 in a competition stage
    QTest::addColumn<QByteArray>("longest");  // a product or answer of the stage
    QTest::addColumn<int>("expected");
    QTest::newRow("3 x 3: six") << 3 << 0 << QByteArray("10000") << 6;
    QTest::newRow("8 x 4 in practice: twelve") << 8 << 4 << QByteArray("1") << 12;
    QTest::newRow("10 x 10: twenty") << 10 << 0 << QByteArray("1") << 20;
    QTest::newRow("an answer longer than any product: its length") << 3 << 0 << QByteArray("12345678") << 8;
    QTest::newRow("never past twenty") << 10 << 0 << QByteArray("1234567890123456789012") << 20;
}

// Guards the review's number columns sized for other digits than the
// stage's, or too narrow for a number it holds.
void TestRecordsScreen::reviewDigits()
{
    QFETCH(int, digitCount);
    QFETCH(int, multiplierDigits);
    QFETCH(QByteArray, longest);
    QFETCH(int, expected);
    records::StageHistory stage;
    stage.digitCount = digitCount;
    stage.multiplierDigits = multiplierDigits;
    records::QuestionHistory question;
    question.product = "1";
    question.answer = longest.toStdString();
    stage.questions = {question, question};
    QCOMPARE(records::reviewDigits(stage), expected);
}

void TestRecordsScreen::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("questionsLeft");
    QTest::addColumn<int>("stagesHeight");

    // The smallest: a 1024 x 768 screen under the settings window's top strip.
    QTest::newRow("1024 x 743") << 1024 << 743 << 1024 - 24 - 240 - 14 - (24 + 400 + 14) << 358 << 743 - 24 - 440;
    QTest::newRow("1280 x 775") << 1280 << 775 << 1280 - 24 - 240 - 14 - 438 << 358 + (1280 - 24 - 358 - 642) / 2
                                << 775 - 24 - 440;
}

// Guards parts overlapping each other or leaving the window at the smallest
// screen, the plot not taking the width the others leave, and the review or
// buttons running off the bottom.
void TestRecordsScreen::layout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, plotWidth);
    QFETCH(int, questionsLeft);
    QFETCH(int, stagesHeight);
    using platform::PixelRect;
    const records::RecordsScreenLayout l = records::layoutRecordsScreen(width, height);
    QCOMPARE(l.notice, (PixelRect{24, 34, width - 48, 16}));
    QCOMPARE(l.gFigures, (PixelRect{24, 72, 400, 180}));
    QCOMPARE(l.plot, (PixelRect{438, 72, plotWidth, 180}));
    QCOMPARE(l.mistakes, (PixelRect{width - 24 - 240, 72, 240, 180}));
    QCOMPARE(l.types, (PixelRect{24, 282, 320, 128}));
    QCOMPARE(l.stages, (PixelRect{24, 440, 320, stagesHeight}));
    QCOMPARE(l.questions, (PixelRect{questionsLeft, 282, QuestionsTable::width, 242}));
    QCOMPARE(QuestionsTable::width, 642);
    QCOMPARE(l.btnExport.top, 282 + 242 + 16);
    QCOMPARE(l.btnExport.left + l.btnExport.width / 2, 358 + (width - 24 - 358) / 2);
    const std::vector<PixelRect> parts{l.notice, l.gFigures,  l.plot,     l.mistakes,  l.types,
                                       l.stages, l.questions, l.btnClear, l.btnExport, l.btnFinish};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PixelRect &a = parts[i];
        QVERIFY2(a.left >= 20 && a.top >= 30 && a.left + a.width <= width - 20 && a.top + a.height <= height - 20,
                 qPrintable(QString("part %1 leaves the window").arg(i)));
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const PixelRect &b = parts[j];
            // Frames and titles need 14 pixels between parts.
            const bool apart = a.left + a.width + 8 <= b.left || b.left + b.width + 8 <= a.left
                || a.top + a.height + 8 <= b.top || b.top + b.height + 8 <= a.top;
            QVERIFY2(apart, qPrintable(QString("parts %1 and %2 overlap").arg(i).arg(j)));
        }
    }
}

void TestRecordsScreen::mistakeChart_data()
{
    QTest::addColumn<int>("digitCount");
    QTest::addColumn<QList<qint64>>("byPosition");  // from the units
    QTest::addColumn<QList<int>>("positions");  // the bars, left to right
    QTest::addColumn<QList<int>>("heights");

    // Bars 244 pixels across and 122 high (the frame's 180 less 6 above, and
    // below them the labels' 14 + 2 and the split's 32 + 4): each bar's
    // height is its share of the highest.
    QTest::newRow("3 x 3: six positions, the units on the right")
        << 3 << QList<qint64>{4, 2, 0, 1, 0, 0} << QList<int>{6, 5, 4, 3, 2, 1} << QList<int>{0, 0, 31, 0, 61, 122};
    QTest::newRow("nothing wrong: no bar")
        << 4 << QList<qint64>{} << QList<int>{8, 7, 6, 5, 4, 3, 2, 1} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("an answer longer than any product adds its position")
        << 3 << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 2} << QList<int>{8, 7, 6, 5, 4, 3, 2, 1}
        << QList<int>{122, 0, 0, 0, 0, 0, 0, 61};
}

// Guards the chart of wrong digits read the wrong way round (units on the
// left), a position a wrong answer has beyond the product dropped, and bars
// not in proportion to their counts.
void TestRecordsScreen::mistakeChart()
{
    QFETCH(int, digitCount);
    QFETCH(QList<qint64>, byPosition);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, heights);
    records::MistakeFigures figures;
    for (int p = 0; p < byPosition.size(); ++p)
        figures.byPosition[std::size_t(p)] = byPosition[p];
    figures.unanswered = 3;
    figures.wrongLength = 2;
    figures.wrongDigits = 11;
    const platform::PixelRect frame{740, 72, 260, 180};
    const records::MistakeChart chart = records::mistakeChart(frame, figures, 2 * digitCount);
    QList<int> shownPositions, shownHeights;
    int previousLeft = -1;
    for (const records::MistakeChart::Bar &bar : chart.barList) {
        shownPositions << bar.position;
        shownHeights << bar.bar.height;
        QVERIFY(bar.column.left > previousLeft);
        previousLeft = bar.column.left;
        // Standing on the bars' bottom, inside the frame.
        QCOMPARE(bar.bar.top + bar.bar.height, chart.bars.top + chart.bars.height);
        QVERIFY(bar.column.left >= frame.left && bar.column.left + bar.column.width <= frame.left + frame.width);
    }
    QCOMPARE(shownPositions, positions);
    QCOMPARE(shownHeights, heights);
    QCOMPARE(chart.splitLines,
             (std::vector<std::string>{"Unanswered: 3    Wrong length: 2", "Wrong digits: 11    In all: 16"}));
}

void TestRecordsScreen::listScrolling_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("expected");
    // Ten rows visible.
    QTest::newRow("current shown: no scroll") << 5 << 9 << 100 << 5;
    QTest::newRow("current above: it comes first") << 5 << 2 << 100 << 2;
    QTest::newRow("current below: it comes last") << 5 << 20 << 100 << 11;
    QTest::newRow("the last row: the list ends at the bottom") << 0 << 99 << 100 << 90;
    QTest::newRow("fewer rows than fit: never scrolled") << 3 << 2 << 4 << 0;
    QTest::newRow("scrolled past the end: pulled back") << 95 << -1 << 100 << 90;
}

// Guards the current stage scrolled out of sight by the keyboard, or a list
// scrolled past its last row.
void TestRecordsScreen::listScrolling()
{
    QFETCH(int, first);
    QFETCH(int, current);
    QFETCH(int, rowCount);
    QFETCH(int, expected);
    QCOMPARE(records::firstRowShowing(first, current, 10, rowCount), expected);
}

void TestRecordsScreen::listKeys_data()
{
    using records::ListKey;
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("expected");
    // Ten rows visible: a page moves nine, keeping one row in sight.
    QTest::newRow("down") << int(ListKey::Down) << 4 << 100 << 5;
    QTest::newRow("down at the end stays") << int(ListKey::Down) << 99 << 100 << 99;
    QTest::newRow("up at the top stays") << int(ListKey::Up) << 0 << 100 << 0;
    QTest::newRow("page down") << int(ListKey::PageDown) << 4 << 100 << 13;
    QTest::newRow("page down near the end: the last") << int(ListKey::PageDown) << 95 << 100 << 99;
    QTest::newRow("page up near the top: the first") << int(ListKey::PageUp) << 3 << 100 << 0;
    QTest::newRow("home") << int(ListKey::Home) << 50 << 100 << 0;
    QTest::newRow("end") << int(ListKey::End) << 50 << 100 << 99;
    QTest::newRow("an empty list has no row") << int(ListKey::Down) << -1 << 0 << -1;
    QTest::newRow("no row yet: Down takes the first") << int(ListKey::Down) << -1 << 100 << 0;
    QTest::newRow("no row yet: Up takes the first") << int(ListKey::Up) << -1 << 100 << 0;
}

// Guards the keys in the lists moving past their ends or by a page that hides
// the row left.
void TestRecordsScreen::listKeys()
{
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, rowCount);
    QFETCH(int, expected);
    QCOMPARE(records::rowAfterKey(records::ListKey(key), current, 10, rowCount), expected);
}

// Guards the type table and the stage list showing figures in other units
// than the rest of the window: scores as the results show them, times in
// seconds with two decimals of the limit, local dates and times.
void TestRecordsScreen::rowTexts()
{
    const records::TypeRecord type{7, 2, 42, 12565, 9688, 1'700'000'000};
    QCOMPARE(records::typeRowTexts(type, ","),
             (std::vector<std::string>{"7 x 7 line", "42", "12,565", "9,688", "2023-11-14"}));
    const records::TypeRecord stacked{10, 1, 1, 9000, 9000, 1'700'000'000};
    QCOMPARE(records::typeRowTexts(stacked, ".").front(), std::string("10 x 10 stacked"));
    const records::StageListEntry stage{5, 1'700'000'000, 8000, 8, 9550, 120, 0};
    QCOMPARE(records::stageRowTexts(stage, "."),
             (std::vector<std::string>{"2023-11-14 22:13", "8", "8", "95.50 / 120"}));
    QCOMPARE(int(records::typeColumns().widths.size()), int(records::typeRowTexts(type, ".").size()));
    QCOMPARE(int(records::stageColumns().widths.size()), int(records::stageRowTexts(stage, ".").size()));
}

void TestRecordsScreen::review_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<qint64>("firstCurrent");  // -1: unknown
    QTest::addColumn<qint64>("firstDigit");  // -1: none typed
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("right, with its thinking time")
        << "123456" << true << qint64(4000) << qint64(5250)
        << QStringList{"3", "384 x 321", "123456", "123456", "5.25", "1.25", "3.40"};
    QTest::newRow("never answered: said in words, no first digit")
        << "" << false << qint64(4000) << qint64(-1)
        << QStringList{"3", "384 x 321", "123456", "not answered", "-", "-", "3.40"};
    QTest::newRow("typed, then nothing kept: told apart from never answered")
        << "" << false << qint64(4000) << qint64(4100)
        << QStringList{"3", "384 x 321", "123456", "typed, nothing kept", "4.10", "0.10", "3.40"};
    QTest::newRow("stored before thinking was kept: no thinking time")
        << "123457" << false << qint64(-1) << qint64(5250)
        << QStringList{"3", "384 x 321", "123456", "123457", "5.25", "-", "3.40"};
}

// Guards the review of a stored stage: an unanswered question shown like one
// answered with zeros, an erased one said to hold zeros, the first digit's
// time taken for the thinking time, a thinking time made up where it was
// never kept; and the stage's line saying a count score twice.
void TestRecordsScreen::review()
{
    QFETCH(QString, answer);
    QFETCH(bool, right);
    QFETCH(qint64, firstCurrent);
    QFETCH(qint64, firstDigit);
    QFETCH(QStringList, expected);
    records::QuestionHistory question;
    question.multiplicand = "384";
    question.multiplier = "321";
    question.product = "123456";
    question.answer = answer.toStdString();
    question.right = right;
    question.currentMs = 3400;
    if (firstCurrent >= 0)
        question.firstCurrentMs = firstCurrent;
    if (firstDigit >= 0)
        question.firstDigitMs = firstDigit;
    QStringList shown;
    for (const std::string &text : records::reviewRowTexts(question, 3, "."))
        shown << QString::fromStdString(text);
    QCOMPARE(shown, expected);

    records::StageHistory stage;
    stage.playedAt = 1'700'000'000;
    stage.scoreThousandths = 12565;
    stage.rightCount = 10;
    stage.usedHundredths = 9550;
    stage.timeLimit = 120;
    stage.entryDirection = 1;
    QCOMPARE(QString::fromStdString(records::reviewCaption(stage, ".")),
             QString("Stage of 2023-11-14 22:13   Score 12.565   10 right   Time 95.50 s of 120 s   Left to right"));
    // A count score is the answers right: said once.
    stage.scoreThousandths = 6000;
    stage.rightCount = 6;
    QCOMPARE(QString::fromStdString(records::reviewCaption(stage, ".")),
             QString("Stage of 2023-11-14 22:13   Score 6   Time 95.50 s of 120 s   Left to right"));
}

void TestRecordsScreen::historyNotice_data()
{
    QTest::addColumn<records::HistoryProblem>("problem");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("expected");
    using records::HistoryProblem;
    QTest::newRow("a history open") << HistoryProblem::None << ""
                                    << "";
    QTest::newRow("no home folder") << HistoryProblem::NoFolder << "no home folder is known"
                                    << "The history cannot be kept: no home folder is known to keep it in.";
    QTest::newRow("held by another program")
        << HistoryProblem::Held << "another program holds it: database is locked"
        << "The history cannot be read now: another program holds it (/d/history.sqlite3).";
    QTest::newRow("written by a newer version")
        << HistoryProblem::Newer << "it was written by a newer version of the program (schema 2)"
        << "The history cannot be kept: a newer version of the program wrote it (/d/history.sqlite3).";
    QTest::newRow("unusable, with its reason")
        << HistoryProblem::Unusable << "its folder cannot be made: Not a directory"
        << "The history cannot be kept: its folder cannot be made: Not a directory (/d/history.sqlite3).";
}

// Guards the records window's line for a history it cannot show: nothing
// while one is open, else what is wrong, in the trainee's words, and where
// the program looked.
void TestRecordsScreen::historyNotice()
{
    QFETCH(records::HistoryProblem, problem);
    QFETCH(QString, why);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(records::historyNotice(problem, why.toStdString(), "/d/history.sqlite3")),
             expected);
}

void TestRecordsScreen::timeLine()
{
    const platform::PixelRect frame{740, 72, 260, 180};
    records::PositionTimes times;
    times.ms[0] = 3000;  // units: 1.5 s in each of two answers
    times.answers[0] = 2;
    times.ms[2] = 6000;  // position 3: 6 s in one answer, the slowest
    times.answers[2] = 1;
    const records::MistakeChart chart = records::mistakeChart(frame, records::MistakeFigures{}, 6, times);
    QCOMPARE(chart.slowestMs, std::int64_t(6000));
    QCOMPARE(chart.timeLine.size(), std::size_t(2));
    // Highest position first, as the bars.
    const records::MistakeChart::TimePoint &third = chart.timeLine[0];
    const records::MistakeChart::TimePoint &units = chart.timeLine[1];
    QCOMPARE(third.position, 3);
    QCOMPARE(units.position, 1);
    QCOMPARE(units.averageMs, std::int64_t(1500));
    for (const records::MistakeChart::Bar &bar : chart.barList) {
        if (bar.position == 3)
            QCOMPARE(third.x, bar.column.left + bar.column.width / 2);
        if (bar.position == 1)
            QCOMPARE(units.x, bar.column.left + bar.column.width / 2);
    }
    const int bottom = chart.bars.top + chart.bars.height - 1;
    const int span = chart.bars.height - 1 - records::MistakeChart::labelHeight;
    QCOMPARE(third.y, bottom - span);
    QCOMPARE(bottom - units.y, (span + 2) / 4);
    QVERIFY(records::mistakeChart(frame, records::MistakeFigures{}, 6).timeLine.empty());
}

void TestRecordsScreen::keystrokeText_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // 6 answer cells, the product 5535 (4 digits).
    QTest::newRow("from the right") << 0 << ">:0@0 5:6@1249 x:6@2000 5:6@2051 3:5@3000"
                                    << "0,0 >  1,2 5p1  2,0 xp1  2,1 5p1  3,0 3p2";
    QTest::newRow("from the left: the first cell the leading digit") << 1 << ">:0@4500 5:1@5000 5:4@6000"
                                                                     << "4,5 >  5,0 5p4  6,0 5p1";
    QTest::newRow("a cell outside the product") << 0 << "1:1@700"
                                                << "0,7 1c1";
    QTest::newRow("none kept") << 0 << ""
                               << "No keystrokes kept for this question.";
}

void TestRecordsScreen::keystrokeText()
{
    QFETCH(int, direction);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    records::QuestionHistory question;
    question.product = "5535";
    question.keystrokes = records::keystrokes::fromText(keys.toStdString()).value();
    QCOMPARE(QString::fromStdString(records::keystrokeText(question, direction, 6, ",")), text);
}

void TestRecordsScreen::reviewQuestions_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<int>>("rows");  // the question of rows 1..10
    QTest::newRow("ten, any chosen") << 7 << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("twenty, the first ten") << 10 << 20 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("twenty, the second ten") << 11 << 20 << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    QTest::newRow("five: none past the fifth") << 2 << 5 << QList<int>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0};
}

void TestRecordsScreen::reviewQuestions()
{
    QFETCH(int, chosen);
    QFETCH(int, questions);
    QFETCH(QList<int>, rows);
    QList<int> shown;
    for (int row = 1; row <= 10; ++row)
        shown << records::reviewQuestion(row, chosen, questions);
    QCOMPARE(shown, rows);
}

void TestRecordsScreen::practiceTypeTexts()
{
    records::TypeRecord type;
    type.practice = true;
    type.digitCount = 8;
    type.multiplierDigits = 4;
    type.stagesPlayed = 3;
    type.bestThousandths = 9000;
    QCOMPARE(records::typeRowTexts(type, ".").front(), std::string("8 x 4 practice"));
    type.questionFormat = 2;
    QCOMPARE(records::typeRowTexts(type, ".").front(), std::string("8 x 4 practice line"));
    QCOMPARE(records::questionTypeText(type.type()), std::string("8 x 4 practice, on one line"));
    QCOMPARE(records::questionTypeText(8, 1), std::string("8 x 8, stacked"));
    QCOMPARE(std::string(records::figureCaption(records::FiguresTable::Best, type.type())),
             std::string("Most right of ten : "));
    QCOMPARE(std::string(records::figureCaption(records::FiguresTable::Best, records::StageType{8, 1})),
             std::string(records::FiguresTable::captions[records::FiguresTable::Best]));
}

void TestRecordsScreen::waitingNotice_data()
{
    QTest::addColumn<records::HistoryStatus>("status");
    QTest::addColumn<QString>("expected");
    using records::HistoryProblem;
    auto waiting = [](std::size_t count, HistoryProblem problem, std::string why, bool held, std::string notSpared) {
        records::HistoryStatus status;
        status.waiting = count;
        status.problem = problem;
        status.problemWhy = problem == HistoryProblem::None ? "" : "the details";
        status.whyWaiting = std::move(why);
        status.waitingHeld = held;
        status.whyNotSpared = std::move(notSpared);
        return status;
    };
    const QString file = " in the history (/d/history.sqlite3): ";
    QTest::newRow("nothing waits") << waiting(0, HistoryProblem::None, "", false, "") << "";
    QTest::newRow("a stage not tried yet") << waiting(1, HistoryProblem::None, "", false, "") << "";
    QTest::newRow("nothing waits, no history") << waiting(0, HistoryProblem::Newer, "", false, "")
                                               << "The history cannot be kept: a newer version of the program wrote "
                                                  "it (/d/history.sqlite3).";
    QTest::newRow("one held by another program")
        << waiting(1, HistoryProblem::None, "beginning: database is locked", true, "")
        << "1 stage waits to be stored" + file
            + "another program holds it. It is kept in history.sqlite3.unstored beside it until then.";
    QTest::newRow("two, the disk full")
        << waiting(2, HistoryProblem::None, "committing: database or disk is full", false, "")
        << "2 stages wait to be stored" + file
            + "it cannot be written (committing: database or disk is full). They are kept in "
              "history.sqlite3.unstored beside it until then.";
    QTest::newRow("a newer version's history")
        << waiting(3, HistoryProblem::Newer, "the history cannot be opened", false, "")
        << "3 stages wait to be stored" + file
            + "a newer version of the program wrote it, and it is left as it is. They are kept in "
              "history.sqlite3.unstored beside it until then.";
    QTest::newRow("held at the open, in memory only")
        << waiting(1, HistoryProblem::Held, "the history cannot be opened", true, "No space left on device")
        << "1 stage waits to be stored" + file
            + "another program holds it. It could not be kept in history.sqlite3.unstored either (No space left "
              "on device): lost if the program ends before then.";
    QTest::newRow("no home folder: not kept at all")
        << waiting(1, HistoryProblem::NoFolder, "the history cannot be opened", false, "no folder")
        << "The history cannot be kept: no home folder is known to keep it in. 1 stage of this run cannot be kept.";
}

// Guards stages that wait, or are in memory only, going unsaid on the
// screen (they were said on standard error alone): how many, why, and
// whether the spare file keeps them; nothing for a stage not tried yet.
void TestRecordsScreen::waitingNotice()
{
    QFETCH(records::HistoryStatus, status);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(records::historyNotice(status, "/d/history.sqlite3")), expected);
}

void TestRecordsScreen::exportNotice_data()
{
    using State = records::ExportStatus::State;
    QTest::addColumn<records::ExportStatus>("exporting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none asked for") << records::ExportStatus{} << "";
    QTest::newRow("starting") << records::ExportStatus{State::Running, "/h/a.csv", 0, 0, ""}
                              << "Exporting the whole history to /h/a.csv (EXPORT again stops it).";
    QTest::newRow("part-way, rounded down") << records::ExportStatus{State::Running, "/h/a.csv", 2999, 4000, ""}
                                            << "Exporting the whole history to /h/a.csv: 74 % (EXPORT again stops it).";
    QTest::newRow("written") << records::ExportStatus{State::Written, "/h/a.csv", 4000, 4000, ""}
                             << "The whole history was exported to /h/a.csv.";
    QTest::newRow("failed") << records::ExportStatus{State::Failed, "/h/a.csv", 0, 4000, "it is read-only"}
                            << "The history could not be exported to /h/a.csv: it is read-only.";
    QTest::newRow("stopped") << records::ExportStatus{State::Stopped, "/h/a.csv", 1000, 4000, ""}
                             << "The export to /h/a.csv was stopped; no file was written.";
}

// Guards the export's progress and outcome going unsaid, and a stopped
// export said to be written.
void TestRecordsScreen::exportNotice()
{
    QFETCH(records::ExportStatus, exporting);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(records::exportNotice(exporting)), expected);
}

QTEST_MAIN(TestRecordsScreen)
#include "tst_recordsscreen.moc"
