#include "results/frmMentalMultiplication_Fin.h"

#include "platform/GridControl.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "results/ResultsReading.h"
#include "results/ResultsScreen.h"
#include "skin/DrawnButton.h"
#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "stage/StageRecord.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

namespace {

using platform::colour;
using platform::toRect;
using skin::text;
using skin::windowColour;

}  // namespace

frmMentalMultiplication_Fin::frmMentalMultiplication_Fin(QWidget *owner, platform::XmlDocument &stageRecord,
                                                         const results::StageScore &score, int settingsInnerWidth)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint), m_stageRecord(stageRecord),
      m_settingsInnerWidth(settingsInnerWidth), m_score(score)
{
    setObjectName("frmMentalMultiplication_Fin");
    setAccessibleName("Results");
    // Left by FINISH or closed with the program: gone with everything it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());
    createControls();
}

frmMentalMultiplication_Fin::~frmMentalMultiplication_Fin() = default;

void frmMentalMultiplication_Fin::createControls()
{
    gScore = new platform::GridControl(this);
    gScore->setObjectName("gScore");
    gScore->setFont(platform::pointFont("Tahoma", results::ScoreTable::fontPoints, true));
    gScore->setDefaultBackground(Qt::white);
    gScore->setDefaultTextColour(Qt::black);

    gTumSorular = new platform::GridControl(this);
    gTumSorular->setObjectName("gTumSorular");
    gTumSorular->setFont(platform::pointFont("Tahoma", 11.25, true));
    gTumSorular->setDefaultBackground(colour(results::colours::gridBack));
    gTumSorular->setDefaultTextColour(Qt::black);

    for (platform::GridControl *grid : {gScore, gTumSorular}) {
        grid->setFocusPolicy(Qt::NoFocus);
        grid->hide();
    }

    const QCursor hand = skin::handCursor();
    btnFinish = new skin::DrawnButton("FINISH", hand, this);
    btnFinish->setObjectName("btnFinish");
    btnFinish->hide();
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmMentalMultiplication_Fin::returnToSettings);

    imgOK = skin::loadPicture(pictures::imgOK);
}

// ---- Load --------------------------------------------------------------------

void frmMentalMultiplication_Fin::load()
{
    stageElement = m_stageRecord.selectChild("Kalvoret").selectChild("MentalMultiplication");
    maxTime = m_score.maxTime;
    usedTime = m_score.usedTime;
    score = m_score.score();

    fillScoreTable();
    fillReviewGrid();
}

void frmMentalMultiplication_Fin::fillScoreTable()
{
    using results::ScoreTable;
    platform::GridControl &g = *gScore;
    g.setColCount(ScoreTable::colCount);
    g.setRowCount(ScoreTable::rowCount);
    for (int c = 0; c < ScoreTable::colCount; ++c) {
        g.setColAlignment(c, ScoreTable::colAlignments[c]);
        g.setColWidth(c, ScoreTable::colTwips[c]);
    }
    g.setRowHeight(-1, ScoreTable::rowTwips);

    // The user's own decimal separator for the numbers shown.
    const std::string separator = skin::decimalSeparator();
    g.setText(0, 0, ScoreTable::scoreCaption);
    g.setText(1, 0, text(results::scoreText(m_score.scoreThousandths, separator)));
    g.setCellFontSize(0, 0, 0, 0, ScoreTable::captionPoints);
    g.setCellFontSize(1, 0, 1, 0, ScoreTable::scorePoints);
    g.setCellTextColour(0, 0, 1, 0, colour(ScoreTable::scoreColour));
    g.setText(0, 1, ScoreTable::maxTimeCaption);
    g.setText(0, 2, text(results::timeText(maxTime, separator)));
    g.setText(1, 1, ScoreTable::usedTimeCaption);
    g.setText(1, 2, text(results::timeText(usedTime, separator)));

    g.setAccessibleName("Score");
    platform::GridItems labels;
    labels.shape = platform::ReadableRows::Shape::Labels;
    labels.count = int(results::scoreLabels.size());
    labels.cells = [](int item) { return results::scoreLabels[std::size_t(item)]; };
    labels.text = [&g](int item) { return platform::cellsText(g, results::scoreLabels[std::size_t(item)]); };
    g.readAsItems(std::move(labels));
}

void frmMentalMultiplication_Fin::fillReviewGrid()
{
    using results::ReviewGridGeometry;
    m_grid = std::make_unique<ReviewGridGeometry>(m_settingsInnerWidth);
    const ReviewGridGeometry &geometry = *m_grid;
    platform::GridControl &g = *gTumSorular;

    g.setColCount(ReviewGridGeometry::colCount);
    g.setRowCount(ReviewGridGeometry::rowCount);
    g.setColAlignment(-1, platform::GridAlign::RightCentre);
    g.setFontSize(geometry.fontPoints());
    for (const stage::SizeStep &step : geometry.rowHeightSteps())
        g.setRowHeight(step.index, step.twips);
    for (const stage::SizeStep &step : geometry.colWidthSteps())
        g.setColWidth(step.index, step.twips);

    auto question = [this](int q) { return stageElement.selectChild(stage::questionElementName(q)); };
    for (int q = 1; q <= stage::questionCount; ++q) {
        for (int operand : {1, 2}) {
            const stage::CellAddress cell = ReviewGridGeometry::operandCell(q, operand);
            g.setText(cell.row, cell.col, text(question(q).attribute("sayi_" + std::to_string(operand))));
        }
    }

    const QColor answerText = colour(results::colours::answerText);
    for (int q = 1; q <= stage::questionCount; ++q) {
        for (const results::BlockLine &line : ReviewGridGeometry::frameLines(q)) {
            const platform::CellRange &r = line.range;
            g.selectRange(r.row1, r.col1, r.row2, r.col2);
            auto width = [&](stage::Side side) { return line.side == side ? line.width : -1; };
            g.setBorders(colour(line.colour), width(stage::Side::Left), width(stage::Side::Top),
                         width(stage::Side::Right), width(stage::Side::Bottom), -1, -1);
        }
        const platform::CellRange area = ReviewGridGeometry::blockArea(q);
        g.setCellBackground(area.row1, area.col1, area.row2, area.col2, colour(results::colours::blockBack));
        const stage::CellAddress product = ReviewGridGeometry::productCell(q);
        g.setCellBackground(product.row, product.col, product.row, product.col, colour(results::colours::productBack));
        const stage::CellAddress answer = ReviewGridGeometry::answerCell(q);
        g.setCellBackground(answer.row, answer.col, answer.row, answer.col, colour(results::colours::answerBack));
        g.setCellTextColour(answer.row, answer.col, answer.row, answer.col, answerText);

        const std::string dogrucevap = question(q).attribute("dogrucevap");
        g.setText(product.row, product.col, text(results::numberDigits(dogrucevap)));
        const results::AnswerCellText shown = results::answerCellText(question(q).attribute("cevap"), dogrucevap);
        if (shown.tick) {
            g.setCellPictureAlignment(answer.row, answer.col, answer.row, answer.col, platform::GridAlign::Centre);
            g.setCellPicture(answer.row, answer.col, answer.row, answer.col, imgOK);
        }
        g.setText(answer.row, answer.col, text(shown.text));
    }

    for (const ReviewGridGeometry::Label &label : ReviewGridGeometry::labels())
        g.setText(label.cell.row, label.cell.col, label.text);
    g.setCellFontSize(0, 0, ReviewGridGeometry::rowCount - 1, 0, ReviewGridGeometry::labelPoints);

    questionGridWidth = geometry.width();
    questionGridHeight = geometry.height();

    // A reader reads the review as a list of the questions, each ticked
    // (checked) when right.
    g.setAccessibleName("Review");
    platform::GridItems items;
    items.count = stage::questionCount;
    items.text = [question](int item) {
        const platform::XmlElement soru = question(item + 1);
        return text(results::reviewItemText(item + 1, soru.attribute("sayi_1"), soru.attribute("sayi_2"),
                                            soru.attribute("dogrucevap"), soru.attribute("cevap")));
    };
    items.checked = [question](int item) {
        const platform::XmlElement soru = question(item + 1);
        return std::optional<bool>(soru.attribute("cevap") == soru.attribute("dogrucevap"));
    };
    items.cells = [](int item) { return ReviewGridGeometry::blockArea(item + 1); };
    g.readAsItems(std::move(items));
}

// ---- screen layout -----------------------------------------------------------

void frmMentalMultiplication_Fin::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    if (!isMinimized() && m_grid)
        layoutResultsScreen();
}

void frmMentalMultiplication_Fin::layoutResultsScreen()
{
    const results::ResultsScreenLayout l = results::layoutResultsScreen(width(), questionGridWidth, questionGridHeight);
    skin::drawStageLook(*this, "RESULTS");

    gScore->setGeometry(toRect(l.gScore));
    gTumSorular->setGeometry(toRect(l.gTumSorular));
    btnFinish->setGeometry(toRect(l.btnFinish));
    gScore->show();
    gTumSorular->show();
    btnFinish->show();

    if (!m_historyNotice.isEmpty()) {
        PersistentDrawing persistent(*this);
        drawHistoryNotice();
    }
    refresh();
    skin::drawControlFrame(*this, gTumSorular->geometry());
    skin::drawControlFrame(*this, gScore->geometry());
}

// ---- the history's notice ----------------------------------------------------

void frmMentalMultiplication_Fin::setHistoryNotice(const QString &notice)
{
    if (notice == m_historyNotice)
        return;
    m_historyNotice = notice;
    // A reader reads the notice as the window's description, as the records'.
    setAccessibleDescription(notice);
    // Before the window is laid out, the layout draws it.
    if (!m_grid || isHidden())
        return;
    {
        PersistentDrawing persistent(*this);
        drawHistoryNotice();
    }
    refresh();
}

void frmMentalMultiplication_Fin::drawHistoryNotice()
{
    const results::ResultsScreenLayout l = results::layoutResultsScreen(width(), questionGridWidth, questionGridHeight);
    skin::drawNoticeLine(*this, toRect(l.notice), m_historyNotice, colour(results::colours::answerText));
}

// ---- leaving -----------------------------------------------------------------

void frmMentalMultiplication_Fin::leaveResults()
{
    if (m_left)
        return;
    m_left = true;
    emit left();
}

void frmMentalMultiplication_Fin::returnToSettings()
{
    leaveResults();
    // Closing destroys the window (WA_DeleteOnClose) once the event that
    // brought us here is done.
    close();
}

void frmMentalMultiplication_Fin::keyPressEvent(QKeyEvent *event)
{
    // The results can be left from the keyboard too.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (!event->isAutoRepeat())
            returnToSettings();
        return;
    default:
        platform::Surface::keyPressEvent(event);
    }
}

void frmMentalMultiplication_Fin::closeEvent(QCloseEvent *event)
{
    // A close request from the desktop leaves as FINISH does; the program's
    // own close (FINISH, or the settings window ending the program) has
    // nothing more to do.
    if (event->spontaneous())
        leaveResults();
    event->accept();
}
