#include "records/frmRecords.h"

#include "platform/GridControl.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "records/RecordsList.h"
#include "records/RecordsReading.h"
#include "records/RecordsTables.h"
#include "results/ResultsScreen.h"
#include "results/ReviewGrid.h"
#include "skin/DrawnButton.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "skin/modMsgBox.h"
#include "stage/MarkedDigitsPainting.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPolygon>
#include <QResizeEvent>
#include <QStandardPaths>

namespace {

using platform::colour;
using platform::toRect;
using skin::decimalSeparator;
using skin::text;
using skin::windowColour;

// How many stages the list reads at a time.
constexpr int pageRows = 128;

// What the window shows before anything is read.
const records::RecordsSummary noRecords;

QString askForExportFile(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, "Export the history", suggested, "CSV files (*.csv);;All files (*)");
}

}  // namespace

frmRecords::frmRecords(QWidget *owner, records::HistoryKeeper &history)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint), m_history(history), m_summary(&noRecords),
      m_chooseExportFile(askForExportFile)
{
    setObjectName("frmRecords");
    setWindowTitle("RECORDS");
    setAccessibleName("Records");
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());
    createControls();
}

frmRecords::~frmRecords() = default;

void frmRecords::createControls()
{
    using records::FiguresTable;
    gFigures = new platform::GridControl(this);
    gFigures->setObjectName("gFigures");
    gFigures->setFont(platform::pointFont("Tahoma", FiguresTable::fontPoints, true));
    gFigures->setDefaultBackground(Qt::white);
    gFigures->setDefaultTextColour(Qt::black);
    gFigures->setFocusPolicy(Qt::NoFocus);
    gFigures->setColCount(FiguresTable::colCount);
    gFigures->setRowCount(FiguresTable::rowCount);
    gFigures->setRowHeight(-1, FiguresTable::rowTwips);
    gFigures->setColAlignment(0, platform::GridAlign::RightCentre);
    gFigures->setColAlignment(1, platform::GridAlign::LeftCentre);
    for (int c = 0; c < FiguresTable::colCount; ++c)
        gFigures->setColWidth(c, FiguresTable::colTwips[c]);
    for (int r = 0; r < FiguresTable::rowCount; ++r)
        gFigures->setText(r, 0, FiguresTable::captions[r]);
    gFigures->setCellTextColour(0, 0, FiguresTable::rowCount - 1, 0, colour(0xC00000));
    gFigures->hide();
    gFigures->setAccessibleName("Figures");
    platform::GridItems figures;
    figures.shape = platform::ReadableRows::Shape::Labels;
    figures.count = int(records::figureLabels.size());
    figures.cells = [](int item) { return records::figureLabels[std::size_t(item)]; };
    figures.text
        = [grid = gFigures](int item) { return platform::cellsText(*grid, records::figureLabels[std::size_t(item)]); };
    gFigures->readAsItems(std::move(figures));

    lstStages = new RecordsList(records::stageColumns(), this);
    lstStages->setObjectName("lstStages");
    lstTypes = new RecordsList(records::typeColumns(), this);
    lstTypes->setObjectName("lstTypes");
    using L = records::RecordsScreenLayout;
    lstStages->setAccessibleName(L::stagesTitle);
    lstTypes->setAccessibleName(L::typesTitle);
    m_plotReading = new platform::ReadingArea(L::plotTitle, records::plotTable(m_summary, m_plot, m_layout), this);
    m_mistakesReading = new platform::ReadingArea(
        records::MistakeChart::title, records::mistakesTable([this] { return mistakeChart(); }, m_layout), this);
    m_reviewReading
        = new platform::ReadingArea(L::questionsTitle, records::reviewTable(m_reviewed, m_question, m_layout), this);
    m_keystrokesReading = new platform::ReadingArea(
        L::keystrokesTitle, records::keystrokesTable(m_reviewed, m_question, m_layout), this);
    connect(lstStages, &RecordsList::chosen, this, &frmRecords::showStage);
    connect(lstTypes, &RecordsList::chosen, this, [this](int row) {
        if (row >= 0 && row < int(m_types.size()))
            showType(m_types[std::size_t(row)].type());
    });
    // Left and Right in the stage list choose a question of the reviewed
    // stage, whose keystrokes show under the review.
    lstStages->installEventFilter(this);

    const QCursor hand = skin::handCursor();
    btnClear = new skin::DrawnButton("CLEAR", hand, this);
    btnClear->setObjectName("btnClear");
    btnExport = new skin::DrawnButton("EXPORT", hand, this);
    btnExport->setObjectName("btnExport");
    btnFinish = new skin::DrawnButton("FINISH", hand, this);
    btnFinish->setObjectName("btnFinish");
    for (skin::DrawnButton *button : {btnClear, btnExport, btnFinish})
        button->makeKeyboardReachable();
    for (QWidget *control : std::initializer_list<QWidget *>{lstStages, lstTypes, btnClear, btnExport, btnFinish})
        control->hide();
    setTabOrder(lstStages, lstTypes);
    setTabOrder(lstTypes, btnClear);
    setTabOrder(btnClear, btnExport);
    setTabOrder(btnExport, btnFinish);
    setFocusProxy(lstStages);
    connect(btnClear, &skin::DrawnButton::clicked, this, &frmRecords::askToClear);
    connect(btnExport, &skin::DrawnButton::clicked, this, &frmRecords::exportHistory);
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmRecords::returnToSettings);
}

// ---- Load --------------------------------------------------------------------

void frmRecords::load(int digitCount, int questionFormat)
{
    m_type = records::StageType{digitCount, questionFormat};
    readTypes();
    readType();
    m_loaded = true;
}

void frmRecords::showType(int digitCount, int questionFormat)
{
    showType(records::StageType{digitCount, questionFormat});
}

void frmRecords::showType(const records::StageType &type)
{
    if (type == m_type)
        return;
    m_type = type;
    readType();
    if (m_loaded && !isHidden())
        composeType();
}

void frmRecords::showStage(int row)
{
    const records::StageListEntry *entry = listEntry(row);
    if (!entry)
        return;
    const std::int64_t id = entry->id;
    // The newest stage is read already.
    m_reviewed = id == m_summary->lastStageId ? m_summary->lastStage : m_history.stage(id);
    m_question = 1;
    lstStages->setCurrentRow(row);
    redrawPart(&frmRecords::drawQuestions);
    platform::announceRowsReset(*m_reviewReading);
    platform::announceRowsReset(*m_keystrokesReading);
}

void frmRecords::chooseQuestion(int question)
{
    if (!m_reviewed || question < 1 || question > int(m_reviewed->questions.size()) || question == m_question)
        return;
    m_question = question;
    redrawPart(&frmRecords::drawQuestions);
    platform::announceCurrentRow(*m_reviewReading);
    platform::announceRowsReset(*m_keystrokesReading);
}

void frmRecords::readTypes()
{
    m_types = m_history.typeRecords();
    m_waitingRead = m_history.status().waiting;
}

void frmRecords::readType()
{
    auto known = m_summaries.find(m_type);
    if (known == m_summaries.end())
        known = m_summaries.emplace(m_type, m_history.summary(m_type)).first;
    m_summary = &known->second;
    m_clearAsked = false;
    if (m_history.status().exporting.state != records::ExportStatus::State::Running)
        m_exportAsked = false;
    noticeFromHistory();
    m_reviewed = m_summary->lastStage;
    m_question = 1;
    m_page.clear();
    m_pageFirst = 0;
    fillFigures();
    fillLists();
}

void frmRecords::fillFigures()
{
    const std::vector<std::string> values = records::figureTexts(*m_summary, m_type, decimalSeparator());
    for (int r = 0; r < records::FiguresTable::rowCount; ++r) {
        gFigures->setText(r, 0, records::figureCaption(r, m_type));
        gFigures->setText(r, 1, text(values[std::size_t(r)]));
    }
}

void frmRecords::fillLists()
{
    const std::string separator = decimalSeparator();
    int typeRow = -1;
    for (std::size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i].type() == m_type)
            typeRow = int(i);
    lstTypes->setRows(
        int(m_types.size()),
        [this, separator](int row) { return records::typeRowTexts(m_types[std::size_t(row)], separator); }, typeRow);
    lstStages->setRows(
        m_summary->stagesPlayed,
        [this, separator](int row) {
            const records::StageListEntry *entry = listEntry(row);
            return entry ? records::stageRowTexts(*entry, separator) : std::vector<std::string>{};
        },
        m_summary->stagesPlayed > 0 ? 0 : -1);
}

const records::StageListEntry *frmRecords::listEntry(int row)
{
    if (row < 0 || row >= m_summary->stagesPlayed)
        return nullptr;
    if (row < m_pageFirst || row >= m_pageFirst + int(m_page.size())) {
        // A page starting a little above the row, so scrolling either way
        // reads again only after a while.
        m_pageFirst = std::max(row - pageRows / 4, 0);
        m_page = m_history.stageList(m_type, m_pageFirst, pageRows);
        if (row >= m_pageFirst + int(m_page.size()))
            return nullptr;
    }
    return &m_page[std::size_t(row - m_pageFirst)];
}

// ---- screen layout -----------------------------------------------------------

void frmRecords::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    if (!isMinimized() && m_loaded)
        composeRecordsScreen();
}

void frmRecords::composeRecordsScreen()
{
    m_layout = records::layoutRecordsScreen(width(), height());
    skin::drawStageLook(*this, "RECORDS");

    gFigures->setGeometry(toRect(m_layout.gFigures));
    lstTypes->setGeometry(toRect(m_layout.types));
    lstStages->setGeometry(toRect(m_layout.stages));
    btnClear->setGeometry(toRect(m_layout.btnClear));
    btnExport->setGeometry(toRect(m_layout.btnExport));
    btnFinish->setGeometry(toRect(m_layout.btnFinish));
    m_plotReading->setGeometry(toRect(m_layout.plot));
    m_mistakesReading->setGeometry(toRect(m_layout.mistakes));
    m_reviewReading->setGeometry(toRect(m_layout.questions));
    m_keystrokesReading->setGeometry(toRect(m_layout.keystrokes));
    for (QWidget *control :
         std::initializer_list<QWidget *>{gFigures, lstTypes, lstStages, btnClear, btnExport, btnFinish})
        control->show();
    // The keyboard starts in the stage list, where the arrows go through the
    // stages at once.
    if (!lstStages->hasFocus() && !focusWidget())
        lstStages->setFocus(Qt::OtherFocusReason);

    // The frames first: their corner pieces reach two pixels inside, where
    // the parts then draw over them as a grid would.
    for (const platform::PixelRect &r :
         {m_layout.gFigures, m_layout.plot, m_layout.mistakes, m_layout.types, m_layout.stages, m_layout.questions})
        skin::drawControlFrame(*this, toRect(r));
    {
        PersistentDrawing persistent(*this);
        drawTitles();
    }
    composeType();
}

// What changes with the type shown: the plot, the chart, the review and the
// notice; the figures and lists are widgets of their own.
void frmRecords::composeType()
{
    m_plot = records::plotGeometry(m_layout.plot, m_summary->allScores);
    {
        PersistentDrawing persistent(*this);
        drawPlot();
        drawMistakes();
        drawQuestions();
        drawNotice();
    }
    refresh();
    for (platform::ReadingArea *part : {m_plotReading, m_mistakesReading, m_reviewReading, m_keystrokesReading})
        platform::announceRowsReset(*part);
}

void frmRecords::drawTitles()
{
    using L = records::RecordsScreenLayout;
    const QFont font = platform::pointFont("Tahoma", 8.25, true);
    paintWith([&](QPainter &p) {
        p.setFont(font);
        p.setPen(colour(0x000080));
        auto title = [&](const platform::PixelRect &part, const char *words) {
            p.drawText(QRect(part.left, part.top - L::titleHeight - 1, part.width, L::titleHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, words);
        };
        title(m_layout.plot, L::plotTitle);
        title(m_layout.mistakes, records::MistakeChart::title);
        title(m_layout.types, L::typesTitle);
        title(m_layout.stages, L::stagesTitle);
        title(m_layout.questions, L::questionsTitle);
        title(m_layout.keystrokes, L::keystrokesTitle);
    });
}

void frmRecords::drawPlot()
{
    using records::PlotGeometry;
    const std::vector<records::ScorePoint> &scores = m_summary->allScores;
    const QRect frame = toRect(m_plot.frame);
    const QRect area = toRect(m_plot.area);
    const QFont labelFont = platform::pointFont("Tahoma", 8.25, true);
    const QFont smallFont = platform::pointFont("Tahoma", 7.5);
    const std::string separator = decimalSeparator();

    paintWith([&](QPainter &p) {
        p.fillRect(frame, colour(results::colours::blockBack));
        p.fillRect(area, colour(plotBack));
        p.setFont(labelFont);
        const int labelHeight = QFontMetrics(labelFont).height();
        const int bottom = area.bottom();
        for (std::int64_t score : m_plot.gridThousandths) {
            const int y = records::plotY(m_plot, score);
            p.setPen(colour(results::colours::frameLight));
            if (score != 0)
                p.drawLine(area.left(), y, area.right(), y);
            p.setPen(Qt::black);
            p.drawText(QRect(frame.left(), y - labelHeight / 2, area.left() - frame.left() - 6, labelHeight),
                       Qt::AlignRight | Qt::AlignVCenter, text(results::scoreText(score, separator)));
        }
        p.setPen(colour(results::colours::frameDark));
        p.drawLine(area.left() - 1, area.top(), area.left() - 1, bottom + 1);
        p.drawLine(area.left() - 1, bottom + 1, area.right(), bottom + 1);

        p.setFont(smallFont);
        p.setPen(Qt::black);
        p.drawText(QRect(frame.left() + 4, frame.top() + 2, area.left() - frame.left(), 14),
                   Qt::AlignLeft | Qt::AlignVCenter, PlotGeometry::scoreTitle);
        p.drawText(QRect(area.left(), frame.bottom() - 15, area.width(), 14), Qt::AlignCenter, PlotGeometry::timeTitle);

        if (m_plot.topThousandths > PlotGeometry::tenRight) {
            const int y = records::plotY(m_plot, PlotGeometry::tenRight);
            p.setPen(QPen(colour(tenRightLine), 1, Qt::DashLine));
            p.drawLine(area.left(), y, area.right(), y);
            p.drawText(QRect(area.left() + 4, y - 14, area.width() - 8, 13), Qt::AlignRight | Qt::AlignBottom,
                       "ten right: speed scores above");
        }
        if (scores.empty()) {
            p.setFont(labelFont);
            p.setPen(colour(results::colours::frameDark));
            p.drawText(area, Qt::AlignCenter, "No stage of this type played yet");
            return;
        }

        p.setPen(Qt::black);
        const int dateWidth = 80;
        for (const records::PlotDate &date : records::plotDates(m_plot, scores)) {
            p.drawLine(date.x, bottom + 2, date.x, bottom + 4);
            const int left = std::clamp(date.x - dateWidth / 2, frame.left() + 2, frame.right() - 2 - dateWidth);
            p.drawText(QRect(left, bottom + 5, dateWidth, 13), Qt::AlignCenter, text(date.text));
        }

        p.setClipRect(area);
        auto drawSeries = [&](const std::vector<records::PlotColumn> &columns, const QColor &ink) {
            p.setPen(ink);
            QPolygon line;
            line.reserve(int(columns.size()));
            for (const records::PlotColumn &column : columns) {
                line << QPoint(column.x, column.last);
                if (column.top != column.bottom)
                    p.drawLine(column.x, column.top, column.x, column.bottom);
            }
            p.drawPolyline(line);
        };
        const std::vector<records::PlotColumn> columns = records::plotColumns(m_plot, records::scoreValues(scores));
        drawSeries(columns, colour(plotLine));
        drawSeries(records::plotColumns(m_plot, records::lastTenAverages(scores)), colour(averageLine));
        // Each stage's point while they stand apart.
        if (columns.size() == scores.size() && int(columns.size()) * 4 <= area.width()) {
            const QColor pointColour = colour(plotPoint);
            for (const records::PlotColumn &column : columns)
                p.fillRect(column.x - 1, column.last - 1, 3, 3, pointColour);
        }
        const std::int64_t best = records::bestIndex(scores);
        if (best >= 0) {
            const records::PlotPoint point{records::plotX(m_plot, best, std::int64_t(scores.size())),
                                           records::plotY(m_plot, scores[std::size_t(best)].scoreThousandths)};
            p.setPen(QPen(colour(bestMark), 2));
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(QPoint(point.x, point.y), PlotGeometry::bestRing, PlotGeometry::bestRing);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(smallFont);
            const QFontMetrics metrics(smallFont);
            const QRect label
                = toRect(records::bestLabel(m_plot, point, metrics.horizontalAdvance(bestText), metrics.height()));
            // Above the area when the best is at its top.
            p.setClipping(false);
            p.drawText(label, Qt::AlignCenter, bestText);
        }
    });
}

records::MistakeChart frmRecords::mistakeChart() const
{
    const int productDigits = m_type.digitCount + (m_type.practice ? m_type.multiplierDigits : m_type.digitCount);
    return records::mistakeChart(m_layout.mistakes, m_summary->mistakes, productDigits, m_summary->positionTimes);
}

void frmRecords::drawMistakes()
{
    const records::MistakeChart chart = mistakeChart();
    const QFont labelFont = platform::pointFont("Tahoma", 7.5);
    const QFont splitFont = platform::pointFont("Tahoma", 8.25, true);
    paintWith([&](QPainter &p) {
        p.fillRect(toRect(chart.frame), colour(results::colours::blockBack));
        p.fillRect(toRect(chart.bars), colour(plotBack));
        p.setFont(labelFont);
        const int columnWidth = chart.barList.empty() ? 0 : chart.barList.front().column.width;
        // Every label while they fit, else every other one from the units.
        const int labelEvery = columnWidth >= 12 ? 1 : 2;
        for (const records::MistakeChart::Bar &bar : chart.barList) {
            if (bar.bar.height > 0)
                p.fillRect(toRect(bar.bar), colour(mistakeBar));
            if ((bar.position - 1) % labelEvery == 0) {
                p.setPen(Qt::black);
                const QRect column = toRect(bar.column);
                p.drawText(QRect(column.center().x() - 10, column.bottom() + 2, 21, records::MistakeChart::labelHeight),
                           Qt::AlignCenter, QString::number(bar.position));
            }
        }
        p.setPen(colour(results::colours::frameDark));
        const QRect bars = toRect(chart.bars);
        p.drawLine(bars.left(), bars.bottom() + 1, bars.right(), bars.bottom() + 1);
        // The time by position over the bars, on a scale of its own.
        if (!chart.timeLine.empty()) {
            const QColor ink = colour(timeLine);
            QPolygon line;
            for (const records::MistakeChart::TimePoint &point : chart.timeLine)
                line << QPoint(point.x, point.y);
            p.setPen(QPen(ink, 1));
            p.drawPolyline(line);
            for (const records::MistakeChart::TimePoint &point : chart.timeLine) {
                p.fillRect(point.x - 2, point.y - 2, 5, 5, colour(plotBack));
                p.fillRect(point.x - 1, point.y - 1, 3, 3, ink);
            }
        }
        // The scales' words, on the plot's white wherever the bars reach.
        const QFontMetrics metrics(labelFont);
        auto label = [&](const QString &words, const QColor &ink, Qt::Alignment side) {
            const int width = metrics.horizontalAdvance(words) + 4;
            const QRect box(side == Qt::AlignLeft ? bars.left() + 1 : bars.right() - width, bars.top() + 1, width,
                            metrics.height());
            p.fillRect(box, colour(plotBack));
            p.setPen(ink);
            p.drawText(box, Qt::AlignCenter, words);
        };
        if (chart.highest > 0)
            label("highest: " + QString::number(chart.highest), Qt::black, Qt::AlignLeft);
        else {
            p.setPen(Qt::black);
            p.drawText(bars, Qt::AlignCenter, "No wrong digit yet");
        }
        if (!chart.timeLine.empty()) {
            const std::int64_t tenths = (chart.slowestMs + 50) / 100;
            label(QString("time, slowest %1%2%3 s").arg(tenths / 10).arg(text(decimalSeparator())).arg(tenths % 10),
                  colour(timeLine), Qt::AlignRight);
        }
        p.setFont(splitFont);
        p.setPen(Qt::black);
        const QRect split = toRect(chart.split);
        const int line = split.height() / 2;
        for (std::size_t i = 0; i < chart.splitLines.size(); ++i)
            p.drawText(QRect(split.left(), split.top() + int(i) * line, split.width(), line),
                       Qt::AlignLeft | Qt::AlignVCenter, text(chart.splitLines[i]));
    });
}

void frmRecords::drawQuestions()
{
    using records::QuestionsTable;
    const platform::PixelRect &place = m_layout.questions;
    const QuestionsTable table(place, m_reviewed ? records::reviewDigits(*m_reviewed) : QuestionsTable::maxDigits);
    const QFont font = platform::pointFont("Tahoma", QuestionsTable::fontPoints, true);
    const QFont wordsFont = platform::pointFont("Tahoma", QuestionsTable::fontPoints);
    const std::string separator = decimalSeparator();

    paintWith([&](QPainter &p) {
        p.setFont(font);
        p.fillRect(toRect(place), colour(results::colours::blockBack));
        const QRect captionLine(place.left, place.top, place.width, QuestionsTable::captionHeight);
        p.fillRect(captionLine, colour(results::colours::answerBack));
        const platform::PixelRect captions = table.cell(0, QuestionsTable::Number);
        p.fillRect(QRect(place.left, captions.top, place.width, captions.height),
                   colour(results::colours::productBack));
        p.setPen(Qt::black);
        for (int c = 0; c < QuestionsTable::columnCount; ++c)
            p.drawText(toRect(table.cell(0, QuestionsTable::Column(c))), Qt::AlignCenter, QuestionsTable::captions[c]);
        if (!m_reviewed) {
            p.drawText(captionLine.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, "No stage to show");
            return;
        }
        p.drawText(captionLine.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   text(records::reviewCaption(*m_reviewed, separator)));

        // Ten questions at a time, those the chosen one is among, the
        // chosen one marked.
        const std::vector<records::QuestionHistory> &questions = m_reviewed->questions;
        for (int row = 1; row <= 10; ++row) {
            const int number = records::reviewQuestion(row, m_question, int(questions.size()));
            if (number == 0)
                break;
            const records::QuestionHistory &question = questions[std::size_t(number - 1)];
            const std::vector<std::string> texts = records::reviewRowTexts(question, number, separator);
            auto cell = [&](QuestionsTable::Column column) { return toRect(table.cell(row, column)); };
            if (number == m_question && questions.size() > 1)
                p.fillRect(cell(QuestionsTable::Number), colour(chosenQuestionBack));
            p.setPen(Qt::black);
            for (QuestionsTable::Column column : {QuestionsTable::Number, QuestionsTable::Question})
                p.drawText(cell(column), Qt::AlignCenter, text(texts[column]));
            for (QuestionsTable::Column column :
                 {QuestionsTable::FirstDigit, QuestionsTable::Thinking, QuestionsTable::Time})
                p.drawText(cell(column).adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text(texts[column]));
            stage::drawMarkedDigits(p, stage::unmarkedDigits(question.product),
                                    toRect(table.digitArea(row, QuestionsTable::Product)), QuestionsTable::digitWidth,
                                    Qt::black);
            const records::AnswerKind kind = records::answerKind(question);
            if (kind == records::AnswerKind::Unanswered || kind == records::AnswerKind::Emptied) {
                p.setFont(wordsFont);
                p.setPen(colour(results::colours::answerText));
                p.drawText(cell(QuestionsTable::Answer).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                           texts[QuestionsTable::Answer].c_str());
                p.setFont(font);
                continue;
            }
            // A right answer all in green; a wrong one plain but for its
            // marked digits.
            stage::drawMarkedDigits(p,
                                    question.right ? stage::unmarkedDigits(question.answer)
                                                   : stage::markedAnswer(question.product, question.answer),
                                    toRect(table.digitArea(row, QuestionsTable::Answer)), QuestionsTable::digitWidth,
                                    question.right ? colour(rightAnswer) : QColor(Qt::black));
        }
    });
    drawKeystrokes();
}

void frmRecords::drawKeystrokes()
{
    const QRect box = toRect(m_layout.keystrokes);
    const QFont font = platform::pointFont("Tahoma", 8.25);
    paintWith([&](QPainter &p) {
        p.fillRect(box, skin::windowColour);
        if (!m_reviewed || m_question < 1 || m_question > int(m_reviewed->questions.size()))
            return;
        p.setFont(font);
        p.setPen(Qt::black);
        const records::QuestionHistory &question = m_reviewed->questions[std::size_t(m_question - 1)];
        const std::string keys = "Question " + std::to_string(m_question) + ":  "
            + records::keystrokeText(question, m_reviewed->entryDirection, m_reviewed->answerCells(),
                                     decimalSeparator());
        p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text(keys));
    });
}

void frmRecords::drawNotice()
{
    // A reader reads the notice as the window's description.
    setAccessibleDescription(text(m_notice));
    skin::drawNoticeLine(*this, toRect(m_layout.notice), text(m_notice),
                         colour(m_noticeIsTrouble ? results::colours::answerText : noteColour));
}

void frmRecords::noticeFromHistory()
{
    using State = records::ExportStatus::State;
    const records::HistoryStatus status = m_history.status();
    if (m_exportAsked && status.exporting.state != State::None) {
        m_notice = records::exportNotice(status.exporting);
        m_noticeIsTrouble = status.exporting.state == State::Failed;
    } else if (m_clearAsked && status.clearFailed) {
        m_notice = "The history could not be cleared now; it is as it was.";
        m_noticeIsTrouble = true;
    } else {
        m_notice = records::historyNotice(status, m_history.filePath());
        m_noticeIsTrouble = true;
    }
}

void frmRecords::historyChanged()
{
    if (m_left)
        return;
    const records::HistoryStatus status = m_history.status();
    if ((m_clearAsked && status.clearFailed) || status.waiting < m_waitingRead) {
        m_summaries.clear();
        m_summary = &noRecords;
        const bool clearFailed = m_clearAsked;
        readTypes();
        readType();
        m_clearAsked = clearFailed;
        noticeFromHistory();
        if (m_loaded && !isHidden())
            composeType();
        return;
    }
    m_waitingRead = std::min(m_waitingRead, status.waiting);
    noticeFromHistory();
    redrawNotice();
}

// `part` given, only it is painted again: an export says how far it is a
// hundred times, and painting the whole window with its lists and tables
// each time for its notice line kept input waiting for tens of milliseconds
// on a busy machine.
void frmRecords::redrawPart(void (frmRecords::*draw)(), const QRect &part)
{
    if (!m_loaded || isHidden())
        return;
    {
        PersistentDrawing persistent(*this);
        (this->*draw)();
    }
    refresh(part.isValid() ? QRegion(part) : QRegion(rect()));
}

void frmRecords::redrawNotice()
{
    redrawPart(&frmRecords::drawNotice, toRect(m_layout.notice));
}

// ---- exporting ---------------------------------------------------------------

void frmRecords::exportHistory()
{
    if (m_exportAsked && m_history.status().exporting.state == records::ExportStatus::State::Running) {
        m_history.stopExport();
        return;
    }
    // The documents folder when there is one, else the home folder: never
    // the folder the program happened to be started in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
    const QString suggested
        = folder.filePath("kalvoret-history-" + QDate::currentDate().toString(Qt::ISODate) + ".csv");
    const QPointer<frmRecords> alive(this);
    const QString chosen = m_chooseExportFile(this, suggested);
    if (!alive || m_left)
        return;
    activateWindow();
    if (chosen.isEmpty())
        return;
    m_exportAsked = true;
    m_history.startExport(chosen.toStdString());
    noticeFromHistory();
    redrawNotice();
}

// ---- clearing ----------------------------------------------------------------

void frmRecords::askToClear()
{
    // The trainee answers this one: it never presses a button by itself, and
    // Enter keeps the history.
    modMsgBox::MessageBoxRequest &request = modMsgBox::newQuestion(*this, QString::fromLatin1(clearQuestion));
    request.style |= modMsgBox::styleSecondButtonDefault;
    // The box runs a loop of its own: the program may close us meanwhile.
    const QPointer<frmRecords> alive(this);
    const int answer = modMsgBox::showMessageBox(request);
    modMsgBox::messageBoxWindow = nullptr;
    if (!alive || m_left)
        return;
    activateWindow();
    if (answer != modMsgBox::idYes)
        return;
    // Shown empty at once, without waiting for the history to be emptied (a
    // long one takes a while).
    m_history.clear();
    m_summaries.clear();
    m_summaries.emplace(m_type, records::RecordsSummary{});
    m_types.clear();
    m_waitingRead = 0;
    readType();
    m_clearAsked = true;
    composeType();
}

// ---- leaving -----------------------------------------------------------------

void frmRecords::leaveRecords()
{
    if (m_left)
        return;
    m_left = true;
    // Nothing would say how it ended.
    if (m_exportAsked)
        m_history.stopExport();
    emit left();
}

void frmRecords::returnToSettings()
{
    leaveRecords();
    // Closing destroys the window (WA_DeleteOnClose) once the event that
    // brought us here is done.
    close();
}

bool frmRecords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstStages && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            chooseQuestion(m_question + (key == Qt::Key_Right ? 1 : -1));
            return true;
        }
    }
    return platform::Surface::eventFilter(watched, event);
}

void frmRecords::mousePressEvent(QMouseEvent *event)
{
    // A click on a question of the review chooses it.
    if (event->button() == Qt::LeftButton && m_reviewed) {
        const QPoint at = event->position().toPoint();
        const QRect table = toRect(m_layout.questions);
        const int y = at.y() - table.top() - records::QuestionsTable::captionHeight;
        if (table.contains(at) && y >= records::QuestionsTable::rowHeight) {
            const int row = y / records::QuestionsTable::rowHeight;
            if (const int question = records::reviewQuestion(row, m_question, int(m_reviewed->questions.size())))
                chooseQuestion(question);
        }
    }
    platform::Surface::mousePressEvent(event);
}

void frmRecords::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        returnToSettings();
        return;
    }
    platform::Surface::keyPressEvent(event);
}

void frmRecords::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        leaveRecords();
    event->accept();
}
