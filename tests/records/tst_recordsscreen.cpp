#include "records/RecordsScreen.h"

#include <QtTest>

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
    void digitCells_data();
    void digitCells();
    void layout_data();
    void layout();
    void differingDigits_data();
    void differingDigits();
    void historyNotice_data();
    void historyNotice();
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
                                  << QStringList{"3 x 3, stacked", "0", "-", "-", "-", "-", "-", "-"};
    QTest::newRow("three stages")
        << 5 << 1 << 3 << QList<qint64>{7500, 12565, 9000} << true
        << QStringList{"5 x 5, stacked", "3",        "12.565  (2023-11-14)", "7.5   12.565   9", "", "9.688",
                       "67 %",           "4.25 sec."};
    QTest::newRow("ten stages in two rows of five, on one line")
        << 8 << 2 << 42 << QList<qint64>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10500} << true
        << QStringList{"8 x 8, on one line",
                       "42",
                       "12.565  (2023-11-14)",
                       "1   2   3   4   5",
                       "6   7   8   9   10.5",
                       "9.688",
                       "67 %",
                       "4.25 sec."};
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
    QCOMPARE(plot.area, (platform::PixelRect{760, 102, 464, 144}));
}

void TestRecordsScreen::plotPoints_data()
{
    QTest::addColumn<QList<qint64>>("scores");
    QTest::addColumn<QList<int>>("expected");  // x, y of each point

    // Area 760..1223 across (464 wide), 102..245 down (144 high).
    QTest::newRow("none") << QList<qint64>{} << QList<int>{};
    QTest::newRow("one alone in the middle") << QList<qint64>{500} << QList<int>{760 + 231, 245 - 72};
    QTest::newRow("first left, last right, zero at the bottom, top at the top")
        << QList<qint64>{0, 1000} << QList<int>{760, 245, 1223, 102};
    QTest::newRow("three evenly, a quarter rounded half up")
        << QList<qint64>{2000, 500, 1000} << QList<int>{760, 102, 992, 245 - 36, 1223, 245 - 72};
}

// Guards points off the stage order or off the axis scale: the first or last
// stage not on the area's edges, a lone stage off the middle, a score of 0
// anywhere but on the bottom row.
void TestRecordsScreen::plotPoints()
{
    QFETCH(QList<qint64>, scores);
    QFETCH(QList<int>, expected);
    const std::vector<ScorePoint> points = scoresOf(scores);
    const PlotGeometry plot = records::plotGeometry({700, 90, 540, 182}, points);
    QCOMPARE(coordinates(records::plotPoints(plot, points)), expected);
}

void TestRecordsScreen::digitCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<platform::PixelRect>("expected");

    const int product = 40 + 130 + 130;
    const int answer = product + QuestionsTable::columnWidths[QuestionsTable::Product];
    const int width = QuestionsTable::columnWidths[QuestionsTable::Answer];
    QTest::newRow("last digit of a product, first question")
        << int(QuestionsTable::Product) << 1 << 5 << 6
        << platform::PixelRect{100 + product + width - 5 - 11, 324, 11, 18};
    QTest::newRow("first digit of a six-digit answer, tenth question")
        << int(QuestionsTable::Answer) << 10 << 0 << 6
        << platform::PixelRect{100 + answer + width - 5 - 66, 300 + 220 + 2, 11, 18};
    QTest::newRow("first of twenty-one digits fits the column")
        << int(QuestionsTable::Answer) << 1 << 0 << 21 << platform::PixelRect{100 + answer + 5, 324, 11, 18};
}

// Guards a mark landing on the neighbouring digit: digits right-aligned one
// cell each, the answer column after the product's.
void TestRecordsScreen::digitCells()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(int, length);
    QFETCH(platform::PixelRect, expected);
    const platform::PixelRect table{100, 300, QuestionsTable::width, QuestionsTable::height};
    QCOMPARE(QuestionsTable::digitCell(table, row, QuestionsTable::Column(column), index, length), expected);
}

void TestRecordsScreen::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("questionsLeft");
    QTest::addColumn<int>("buttonsLeft");

    QTest::newRow("1280 wide") << 1280 << (1280 - QuestionsTable::width) / 2 << 470;
    QTest::newRow("1024 wide") << 1024 << (1024 - QuestionsTable::width) / 2 << 342;
}

// Guards parts overlapping or leaving the window: the plot beside the figures
// up to 40 pixels from the right edge, the questions below both, CLEAR and
// FINISH below the questions, the pair centred.
void TestRecordsScreen::layout()
{
    QFETCH(int, width);
    QFETCH(int, questionsLeft);
    QFETCH(int, buttonsLeft);
    const records::RecordsScreenLayout l = records::layoutRecordsScreen(width);
    QCOMPARE(l.gFigures, (platform::PixelRect{40, 90, 580, 208}));
    // The notice between the titles and the figures, across the window.
    QCOMPARE(l.notice, (platform::PixelRect{40, 60, width - 80, 22}));
    QCOMPARE(l.plot, (platform::PixelRect{660, 90, width - 40 - 660, 208}));
    QCOMPARE(l.questions, (platform::PixelRect{questionsLeft, 338, QuestionsTable::width, 242}));
    QCOMPARE(l.btnClear, (platform::PixelRect{buttonsLeft, 620, 150, 50}));
    QCOMPARE(l.btnFinish, (platform::PixelRect{buttonsLeft + 190, 620, 150, 50}));
    QVERIFY(l.btnFinish.top + l.btnFinish.height + 40 < 743);  // the lowest window, 768 - 25
}

void TestRecordsScreen::differingDigits_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("marks");  // x where a digit differs
    QTest::newRow("equal") << QByteArray("123456") << QByteArray("123456") << QByteArray("......");
    QTest::newRow("one digit wrong") << QByteArray("123456") << QByteArray("123756") << QByteArray("...x..");
    QTest::newRow("last digit wrong") << QByteArray("56088") << QByteArray("56089") << QByteArray("....x");
    QTest::newRow("shorter answer, aligned on the last digit")
        << QByteArray("123456") << QByteArray("3406") << QByteArray("..x.");
    QTest::newRow("longer answer: extra digits differ")
        << QByteArray("3456") << QByteArray("913456") << QByteArray("xx....");
    QTest::newRow("longer answer with a wrong digit")
        << QByteArray("3456") << QByteArray("103457") << QByteArray("xx...x");
    QTest::newRow("empty answer") << QByteArray("3456") << QByteArray("") << QByteArray("");
    QTest::newRow("empty product") << QByteArray("") << QByteArray("12") << QByteArray("xx");
}

// Guards the digit-level marks: one flag per typed digit, the two numbers
// aligned on their last digit, digits beyond the product marked.
void TestRecordsScreen::differingDigits()
{
    QFETCH(QByteArray, product);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, marks);
    const std::vector<bool> differs = records::differingDigits(product.toStdString(), answer.toStdString());
    QByteArray shown;
    for (bool flag : differs)
        shown += flag ? 'x' : '.';
    QCOMPARE(shown, marks);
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

QTEST_MAIN(TestRecordsScreen)
#include "tst_recordsscreen.moc"
