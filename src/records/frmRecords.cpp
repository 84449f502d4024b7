#include "records/frmRecords.h"

#include "platform/GridControl.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "results/ResultsScreen.h"
#include "results/ReviewGrid.h"
#include "skin/DrawnButton.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "skin/modMsgBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPolygon>
#include <QResizeEvent>

namespace {

using platform::colour;
using platform::toRect;
using skin::decimalSeparator;
using skin::text;
using skin::windowColour;

}  // namespace

frmRecords::frmRecords(QWidget *owner, records::HistoryKeeper &history)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint), m_history(history)
{
    setObjectName("frmRecords");
    setWindowTitle("RECORDS");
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

    const QCursor hand = skin::handCursor();
    btnClear = new skin::DrawnButton("CLEAR", hand, this);
    btnClear->setObjectName("btnClear");
    btnFinish = new skin::DrawnButton("FINISH", hand, this);
    btnFinish->setObjectName("btnFinish");
    for (skin::DrawnButton *button : {btnClear, btnFinish})
        button->hide();
    connect(btnClear, &skin::DrawnButton::clicked, this, &frmRecords::askToClear);
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmRecords::returnToSettings);
}

// ---- Load --------------------------------------------------------------------

void frmRecords::load(int digitCount, int questionFormat)
{
    m_digitCount = digitCount;
    m_questionFormat = questionFormat;
    readSummary();
    m_loaded = true;
}

void frmRecords::readSummary()
{
    m_summary = m_history.summary(m_digitCount, m_questionFormat);
    m_notice = records::historyNotice(m_history.problem(), m_history.problemWhy(), m_history.filePath());
    fillFigures();
}

void frmRecords::fillFigures()
{
    const std::vector<std::string> values
        = records::figureTexts(m_summary, m_digitCount, m_questionFormat, decimalSeparator());
    for (int r = 0; r < records::FiguresTable::rowCount; ++r)
        gFigures->setText(r, 1, text(values[std::size_t(r)]));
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
    m_layout = records::layoutRecordsScreen(width());
    m_plot = records::plotGeometry(m_layout.plot, m_summary.allScores);
    skin::drawStageLook(*this, "RECORDS");

    gFigures->setGeometry(toRect(m_layout.gFigures));
    btnClear->setGeometry(toRect(m_layout.btnClear));
    btnFinish->setGeometry(toRect(m_layout.btnFinish));
    gFigures->show();
    btnClear->show();
    btnFinish->show();

    // The frames first: their corner pieces reach two pixels inside, where
    // the plot and the questions then draw over them as a grid would.
    for (const platform::PixelRect &r : {m_layout.gFigures, m_layout.plot, m_layout.questions})
        skin::drawControlFrame(*this, toRect(r));
    {
        PersistentDrawing persistent(*this);
        drawPlot();
        drawQuestions();
        drawNotice();
    }
    refresh();
}

void frmRecords::drawPlot()
{
    const std::vector<records::ScorePoint> &scores = m_summary.allScores;
    const std::vector<records::PlotPoint> points = records::plotPoints(m_plot, scores);
    const QRect frame = toRect(m_plot.frame);
    const QRect area = toRect(m_plot.area);
    const QFont labelFont = platform::pointFont("Tahoma", 8.25, true);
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

        p.setPen(Qt::black);
        const QRect dates(area.left(), bottom + 4, area.width(), labelHeight);
        if (scores.empty()) {
            p.setPen(colour(results::colours::frameDark));
            p.drawText(area, Qt::AlignCenter, "No stage of this type played yet");
            return;
        }
        p.drawText(dates, Qt::AlignLeft | Qt::AlignTop, text(records::dateText(scores.front().playedAt)));
        if (scores.size() > 1)
            p.drawText(dates, Qt::AlignRight | Qt::AlignTop, text(records::dateText(scores.back().playedAt)));

        QPolygon line;
        line.reserve(int(points.size()));
        for (const records::PlotPoint &point : points)
            line << QPoint(point.x, point.y);
        p.setPen(colour(plotLine));
        p.drawPolyline(line);
        const QColor pointColour = colour(plotPoint);
        for (const records::PlotPoint &point : points)
            p.fillRect(point.x - 1, point.y - 1, 3, 3, pointColour);
    });
}

void frmRecords::drawQuestions()
{
    using records::QuestionsTable;
    const platform::PixelRect &table = m_layout.questions;
    const QFont font = platform::pointFont("Tahoma", QuestionsTable::fontPoints, true);
    const std::string separator = decimalSeparator();

    paintWith([&](QPainter &p) {
        p.setFont(font);
        p.fillRect(toRect(table), colour(results::colours::blockBack));
        const QRect captions = toRect(QuestionsTable::cell(table, 0, QuestionsTable::Number))
                                   .united(toRect(QuestionsTable::cell(table, 0, QuestionsTable::Time)));
        p.fillRect(captions, colour(results::colours::productBack));
        p.setPen(Qt::black);
        for (int c = 0; c < QuestionsTable::columnCount; ++c)
            p.drawText(toRect(QuestionsTable::cell(table, 0, QuestionsTable::Column(c))), Qt::AlignCenter,
                       QuestionsTable::captions[c]);
        if (!m_summary.lastStage)
            return;

        const std::vector<records::QuestionHistory> &questions = m_summary.lastStage->questions;
        auto digits = [&](int row, QuestionsTable::Column column, const std::string &number,
                          const std::vector<bool> &marked, const QColor &ink) {
            const int length = int(number.size());
            for (int i = std::max(0, length - QuestionsTable::maxDigits); i < length; ++i) {
                const QRect cell = toRect(QuestionsTable::digitCell(table, row, column, i, length));
                if (i < int(marked.size()) && marked[std::size_t(i)]) {
                    p.fillRect(cell, colour(wrongDigitBack));
                    p.setPen(colour(results::colours::answerText));
                } else {
                    p.setPen(ink);
                }
                p.drawText(cell, Qt::AlignCenter, QString(QChar::fromLatin1(number[std::size_t(i)])));
            }
        };
        for (int q = 0; q < int(questions.size()) && q < 10; ++q) {
            const records::QuestionHistory &question = questions[std::size_t(q)];
            const int row = q + 1;
            auto cell = [&](QuestionsTable::Column column) { return toRect(QuestionsTable::cell(table, row, column)); };
            p.setPen(Qt::black);
            p.drawText(cell(QuestionsTable::Number), Qt::AlignCenter, QString::number(row));
            p.drawText(cell(QuestionsTable::Multiplicand), Qt::AlignCenter, text(question.multiplicand));
            p.drawText(cell(QuestionsTable::Multiplier), Qt::AlignCenter, text(question.multiplier));
            p.drawText(cell(QuestionsTable::Time).adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                       text(results::timeText(double(question.currentMs) / 1000.0, separator) + " s"));
            digits(row, QuestionsTable::Product, question.product, {}, Qt::black);
            const std::vector<bool> marked
                = question.right ? std::vector<bool>() : records::differingDigits(question.product, question.answer);
            digits(row, QuestionsTable::Answer, question.answer, marked,
                   question.right ? colour(rightAnswer) : colour(results::colours::answerText));
        }
    });
}

void frmRecords::drawNotice()
{
    if (m_notice.empty())
        return;
    const QFont font = platform::pointFont("Tahoma", records::RecordsScreenLayout::noticeFontPoints, true);
    paintWith([&](QPainter &p) {
        p.setFont(font);
        p.setPen(colour(results::colours::answerText));
        p.drawText(toRect(m_layout.notice), Qt::AlignLeft | Qt::AlignVCenter, text(m_notice));
    });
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
    m_history.clear();
    readSummary();
    composeRecordsScreen();
}

// ---- leaving -----------------------------------------------------------------

void frmRecords::leaveRecords()
{
    if (m_left)
        return;
    m_left = true;
    emit left();
}

void frmRecords::returnToSettings()
{
    leaveRecords();
    // Closing destroys the window (WA_DeleteOnClose) once the event that
    // brought us here is done.
    close();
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
