#include "stage/frmMentalMultiplication_Main.h"

#include "platform/GridControl.h"
#include "platform/PictureBox.h"
#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "platform/ReadableRows.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "skin/modMsgBox.h"
#include "stage/MarkedDigitsPainting.h"
#include "stage/StageLayout.h"
#include "stage/StageReading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

const QColor gridBackground(0x97, 0xBC, 0xEE);
const QColor listTextColour(0x40, 0x40, 0x40);
const QColor markBackground(0xE5, 0xF9, 0x80);
const QColor clockInk(0x0B, 0x03, 0x67);
QString stageTitle(bool practice)
{
    return practice ? QStringLiteral("PRACTICE STAGE") : QStringLiteral("COMPETITION STAGE");
}

using platform::colour;
using platform::toRect;
using skin::handCursor;
using skin::text;
using skin::windowColour;

// The clocks' text: centred in its box, a white copy 2 pixels right and down
// under the text itself, shown at once.
void drawClockText(platform::DrawnLabel &box, const QString &text)
{
    box.setShownText(text);
    {
        platform::Surface::PersistentDrawing persistent(box);
        box.clear();
        const int left = (box.width() - box.textWidth(text)) / 2;
        const int top = (box.height() - box.textHeight()) / 2;
        box.setTextColour(Qt::white);
        box.drawText(QRect(left + 2, top + 2, box.width(), box.height()), text, platform::Surface::TextAlign::Left);
        box.setTextColour(clockInk);
        box.drawText(QRect(left, top, box.width(), box.height()), text, platform::Surface::TextAlign::Left);
    }
    box.refresh();
}

// A drawing surface of the window: a plain one, or a drawn label.
template<typename Kind = platform::Surface>
Kind *surface(const char *name, QWidget *parent, const QColor &background)
{
    Kind *s = new Kind(parent);
    s->setObjectName(name);
    s->setBackgroundColour(background);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

void setCells(platform::GridControl &grid, const platform::CellRange &r, const QColor &background)
{
    grid.setCellBackground(r.row1, r.col1, r.row2, r.col2, background);
}

// The list shows ten questions at a time: the page button names the other ten.
QString pageCaption(int questions, int firstShown)
{
    const int first = firstShown == 1 ? stage::questionCount + 1 : 1;
    const int last = std::min(first + stage::questionCount - 1, questions);
    return QString("%1 - %2").arg(first).arg(last);
}

}  // namespace

frmMentalMultiplication_Main::frmMentalMultiplication_Main(QWidget *owner, const stage::Choices &choices,
                                                           platform::XmlDocument &stageRecord,
                                                           platform::MonotonicClock &clock, stage::RandomDraws draws,
                                                           int settingsInnerWidth, std::optional<stage::StagePlan> plan)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint), m_choices(choices), m_plan(std::move(plan)),
      m_stageRecord(stageRecord), m_clock(clock), m_draws(std::move(draws)), m_settingsInnerWidth(settingsInnerWidth)
{
    setObjectName("frmMentalMultiplication_Main");
    setAccessibleName(m_plan && m_plan->practice ? "Practice stage" : "Competition stage");
    setBackgroundColour(windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());
    resize(720, 478);  // until START places it over the settings window
    createControls();
    if (owner)
        owner->installEventFilter(this);
}

frmMentalMultiplication_Main::~frmMentalMultiplication_Main() = default;

void frmMentalMultiplication_Main::createControls()
{
    gTumSorular = new platform::GridControl(this);
    gTumSorular->setObjectName("gTumSorular");
    gTumSorular->setFont(platform::pointFont("Tahoma", 11.25, true));
    gTumSorular->setDefaultTextColour(listTextColour);
    gTumSorular->setDefaultBackground(gridBackground);
    gTumSorular->setFocusPolicy(Qt::NoFocus);
    gTumSorular->setMouseTracking(true);
    gTumSorular->hide();

    pSoruAlt = surface("pSoruAlt", this, windowColour);
    pSoruAlt->setFont(platform::pointFont("Verdana", 12.75, true));
    pSoruAlt->hide();

    gSoru = new platform::GridControl(pSoruAlt);
    gSoru->setObjectName("gSoru");
    gSoru->setFont(platform::pointFont("Tahoma", 18, true));
    gSoru->setDefaultBackground(gridBackground);
    gSoru->setFrameWidth(1);
    gSoru->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(gSoru);

    picTime = surface<platform::DrawnLabel>("picTime", this, colour(atlas::headerBarColour));
    picTime->setAccessibleDescription("Stage clock");
    picTime->installEventFilter(this);

    btnBack = new skin::DrawnButton("BACK", handCursor(), this);
    btnFinish = new skin::DrawnButton("FINISH", handCursor(), this);
    if (m_plan && m_plan->questionCount > stage::questionCount) {
        btnPage = new skin::DrawnButton(pageCaption(m_plan->questionCount, 1), handCursor(), this);
        btnPage->setObjectName("btnPage");
        btnPage->hide();
        connect(btnPage, &skin::DrawnButton::clicked, this, &frmMentalMultiplication_Main::showOtherTen);
    }
    // The countdown panel covers the stage area, so it comes after the list,
    // the answer panel and the buttons.
    picConcentration = surface<platform::DrawnLabel>("picConcentration", this, windowColour);
    picConcentration->setAccessibleDescription("Concentration countdown");
    picConcentration->hide();
    btnCancel = new skin::DrawnButton("CANCEL", std::nullopt, picConcentration);
    btnBack->setObjectName("btnBack");
    btnFinish->setObjectName("btnFinish");
    btnCancel->setObjectName("btnCancel");
    for (skin::DrawnButton *button : {btnBack, btnFinish, btnCancel})
        button->hide();
    connect(btnBack, &skin::DrawnButton::clicked, this, &frmMentalMultiplication_Main::confirmGoBack);
    connect(btnCancel, &skin::DrawnButton::clicked, this, &frmMentalMultiplication_Main::confirmGoBack);
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmMentalMultiplication_Main::confirmFinish);

    m_tick = skin::loadPicture(pictures::pIsaretKlavuz);
    m_emptyCircle = skin::loadPicture(pictures::optKlavuzBos);
    m_filledCircle = skin::loadPicture(pictures::optKlavuzDolu);

    // Precise timers: a look due in 10 ms comes in 10 ms. Each tick sets
    // when the next look is due (stage::nextLookMilliseconds).
    trmConcentration.setTimerType(Qt::PreciseTimer);
    trmSure.setTimerType(Qt::PreciseTimer);
    connect(&trmConcentration, &QTimer::timeout, this, &frmMentalMultiplication_Main::concentrationTick);
    connect(&trmSure, &QTimer::timeout, this, &frmMentalMultiplication_Main::stageClockTick);

    connect(gSoru, &platform::GridControl::beforeEditorOpen, this, &frmMentalMultiplication_Main::beforeEditorOpen);
    connect(gSoru, &platform::GridControl::beforeCurrentCellChange, this,
            [this](int, int, int newRow, int newCol, bool &cancel) { beforeCursorMove(newRow, newCol, cancel); });
    connect(gSoru, &platform::GridControl::currentCellChanged, this,
            [this](int, int, int, int newCol) { cursorMoved(newCol); });
    connect(gSoru, &platform::GridControl::editorCharacterTyped, this,
            [this](int, int col, int &code) { characterTyped(col, code); });
    connect(gSoru, &platform::GridControl::editorKeyPressed, this,
            [this](int, int col, int keyCode, int) { keyPressed(col, keyCode); });
    connect(gSoru, &platform::GridControl::editorTextChanged, this, &frmMentalMultiplication_Main::storeAnswer);
    connect(gSoru, &platform::GridControl::focusReceived, gSoru, &platform::GridControl::editCell);
    connect(gTumSorular, &platform::GridControl::mousePressed, this, &frmMentalMultiplication_Main::listMousePressed);
    connect(gTumSorular, &platform::GridControl::mouseMoved, this, &frmMentalMultiplication_Main::listMouseMoved);
    connect(gTumSorular, &platform::GridControl::focusReceived, this,
            &frmMentalMultiplication_Main::handFocusToAnswerGrid);
    connect(pSoruAlt, &platform::Surface::resized, this, &frmMentalMultiplication_Main::layoutAnswerPanel);
    connect(picTime, &platform::Surface::resized, this, &frmMentalMultiplication_Main::initialClock);
}

// ---- set-up ------------------------------------------------------------

void frmMentalMultiplication_Main::load()
{
    // The one place that reads the settings' fields.
    m_session = m_plan ? std::make_unique<stage::StageSession>(m_choices, *m_plan, m_stageRecord, m_draws)
                       : std::make_unique<stage::StageSession>(m_choices, m_stageRecord, m_draws);

    // One guide mark per digit column of the longer operand.
    const int n = m_session->digitCount();
    const int circles = m_session->multiplicandDigits() + m_session->multiplierDigits();
    m_marks.assign(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        platform::PictureBox *mark = new platform::PictureBox(pSoruAlt);
        mark->setObjectName(QString("pIsaret(%1)").arg(i));
        mark->setAccessibleName(QString("Guide mark %1").arg(i + 1));
        mark->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        mark->setAlignment(Qt::AlignCenter);
        mark->setAutoFillBackground(true);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, markBackground);
        mark->setPalette(palette);
        mark->setCursor(handCursor());
        mark->setFocusPolicy(Qt::NoFocus);
        mark->resize(32, 32);
        connect(mark, &platform::PictureBox::clicked, this, [this, i] { toggleGuideMark(i); });
        pIsaret.push_back(mark);
    }
    if (m_session->questionFormat() == 2) {
        m_circlesVisible.assign(std::size_t(circles), false);
        m_circlesFilled.assign(std::size_t(circles), false);
        for (int i = 0; i < circles; ++i) {
            platform::PictureBox *circle = new platform::PictureBox(pSoruAlt);
            circle->setObjectName(QString("pOpt(%1)").arg(i));
            circle->setAccessibleName(QString("Digit circle %1").arg(i + 1));
            circle->setPixmap(m_emptyCircle);
            circle->setCursor(handCursor());
            circle->setFocusPolicy(Qt::NoFocus);
            circle->resize(20, 20);
            circle->hide();
            connect(circle, &platform::PictureBox::clicked, this, [this, i] { selectDigitPair(i); });
            pOpt.push_back(circle);
        }
    }

    buildQuestionList();
    buildAnswerGrid(m_settingsInnerWidth);
}

void frmMentalMultiplication_Main::buildQuestionList()
{
    const stage::StageSession &session = *m_session;
    m_list = std::make_unique<stage::QuestionListGeometry>(session.multiplicandDigits(), session.multiplierDigits(),
                                                           std::min(session.questionCount(), stage::questionCount),
                                                           session.practice());
    const stage::QuestionListGeometry &list = *m_list;
    platform::GridControl &g = *gTumSorular;

    g.setColAlignment(-1, platform::GridAlign::RightCentre);
    g.setMergeCells(2);
    g.setColCount(list.colCount());
    g.setRowCount(list.rowCount());
    for (const stage::SizeStep &step : list.rowHeightSteps())
        g.setRowHeight(step.index, step.twips);
    for (const stage::SizeStep &step : list.colWidthSteps())
        g.setColWidth(step.index, step.twips);

    for (int block = 1; block <= list.blocks(); ++block) {
        const stage::CellAddress sign = list.signCell(block);
        g.setCellAlignment(sign.row, sign.col, sign.row, sign.col, platform::GridAlign::CentreBottom);
        g.setText(sign.row, sign.col, "x");
    }

    for (int block = 1; block <= list.blocks(); ++block) {
        for (const stage::FrameLine &line : list.frameLines(block)) {
            const platform::CellRange &r = line.range;
            g.selectRange(r.row1, r.col1, r.row2, r.col2);
            auto width = [&](stage::Side side) { return line.side == side ? 1 : -1; };
            g.setBorders(colour(line.colour), width(stage::Side::Left), width(stage::Side::Top),
                         width(stage::Side::Right), width(stage::Side::Bottom), -1, -1);
        }
        const platform::CellRange area = list.blockArea(block);
        setCells(g, area, colour(stage::colours::blockBack));
        setCells(g, list.answerCells(block), colour(stage::colours::listAnswerBack));
        g.setCellData(area.row1, area.col1, area.row2, area.col2, block);
        if (const std::optional<platform::CellRange> verdict = list.verdictCells(block)) {
            g.setCellTextColour(verdict->row1, verdict->col1, verdict->row2, verdict->col2, colour(productText));
            g.setMergeRow(verdict->row1, true);
        }
    }
    showQuestionsFrom(1, false);

    // A reader reads every question of the stage as a list, those of the
    // other ten too, the current one selected (and focused, though the keys
    // go to the answer grid); choosing one is a click on its block.
    g.setAccessibleName("Questions");
    platform::GridItems items;
    items.count = m_session->questionCount();
    items.text = [this](int item) {
        const int question = item + 1;
        const stage::Operands operands = m_session->operands(question);
        // The verdict as the list shows it: not on the question worked on.
        const stage::StageSession::Verdict verdict = m_session->verdict(question);
        const std::optional<bool> right
            = verdict == stage::StageSession::Verdict::None || question == m_session->currentQuestion()
            ? std::nullopt
            : std::optional<bool>(verdict == stage::StageSession::Verdict::Right);
        return text(stage::questionItemText(question, operands.multiplicand, operands.multiplier,
                                            m_session->answer(question), right, m_session->product(question)));
    };
    items.cells = [this](int item) -> std::optional<platform::CellRange> {
        if (const std::optional<int> block = blockOfQuestion(item + 1))
            return m_list->blockArea(*block);
        return std::nullopt;
    };
    items.current = [this] { return m_session->currentQuestion() - 1; };
    items.currentFocused = true;
    items.choose = [this](int item) { showSwitchTo(item + 1); };
    g.readAsItems(std::move(items));
}

int frmMentalMultiplication_Main::questionInBlock(int block) const
{
    const int question = m_firstShown + block - 1;
    return block >= 1 && block <= m_list->blocks() && question <= m_session->questionCount() ? question : 0;
}

std::optional<int> frmMentalMultiplication_Main::blockOfQuestion(int question) const
{
    const int block = question - m_firstShown + 1;
    if (question < 1 || block < 1 || block > m_list->blocks())
        return std::nullopt;
    return block;
}

void frmMentalMultiplication_Main::showQuestionsFrom(int first, bool refresh)
{
    m_firstShown = first;
    platform::GridControl &g = *gTumSorular;
    for (int block = 1; block <= m_list->blocks(); ++block) {
        const int q = questionInBlock(block);
        const stage::Operands operands = q ? m_session->operands(q) : stage::Operands{};
        const stage::CellAddress top = m_list->operandCell(block, 1);
        const stage::CellAddress bottom = m_list->operandCell(block, 2);
        g.setText(top.row, top.col, text(operands.multiplicand));
        g.setText(bottom.row, bottom.col, text(operands.multiplier));
        if (refresh) {
            showListAnswer(q);
            markListQuestion(q, false);
        }
    }
    if (btnPage)
        btnPage->setCaption(pageCaption(m_session->questionCount(), m_firstShown));
}

void frmMentalMultiplication_Main::showOtherTen()
{
    // The other ten come to the list with their first question current.
    const int first = m_firstShown == 1 ? stage::questionCount + 1 : 1;
    if (m_session->takesAnswers())
        switchToQuestion(first);
}

void frmMentalMultiplication_Main::buildAnswerGrid(int settingsInnerWidth)
{
    const int format = m_session->questionFormat();
    m_answerGrid = std::make_unique<stage::AnswerGridGeometry>(format, m_session->multiplicandDigits(),
                                                               m_session->multiplierDigits(), settingsInnerWidth);
    const stage::AnswerGridGeometry &a = *m_answerGrid;
    platform::GridControl &g = *gSoru;

    g.setColCount(a.colCount());
    g.setRowCount(a.rowCount());
    g.setColAlignment(-1, platform::GridAlign::Centre);
    g.setFontSize(22);
    for (const stage::SizeStep &step : a.colWidthSteps())
        g.setColWidth(step.index, step.twips);
    for (const stage::SizeStep &step : a.rowHeightSteps())
        g.setRowHeight(step.index, step.twips);

    const stage::CellAddress sign = a.signCell();
    g.setText(sign.row, sign.col, "x");
    if (format == 2)
        g.setCellTextColour(sign.row, sign.col, sign.row, sign.col, colour(stage::colours::formatTwoSign));
    if (const std::optional<stage::CellAddress> equals = a.equalsCell())
        g.setText(equals->row, equals->col, "=");
    if (const std::optional<platform::CellRange> rule = a.ruleCells()) {
        g.selectRange(rule->row1, rule->col1, rule->row2, rule->col2);
        g.setBorders(Qt::black, -1, 1, -1, -1, -1, -1);
    }
    setCells(g, a.answerCells(), colour(stage::colours::answerCellBack));
    // A reader reads the answer cells as the line typed into.
    g.readAsLine(a.answerCells());
}

// ---- screen layout -----------------------------------------------------------

void frmMentalMultiplication_Main::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    if (!isMinimized() && m_answerGrid)
        layoutStageScreen();
}

void frmMentalMultiplication_Main::layoutStageScreen()
{
    const int W = width();
    const int H = height();
    const stage::StageScreenLayout l
        = stage::layoutStageScreen(W, H, m_session->questionFormat(), m_list->width(), m_list->height(),
                                   m_answerGrid->width(), m_answerGrid->height());
    {
        PersistentDrawing persistent(*this);
        skin::drawStageLook(*this, stageTitle(m_session->practice()));
        Batch batch(*this);
        const int top = stage::StageScreenLayout::clockPlateTop;
        skin::copyFromAtlas(*this, atlas::clockPlateLeftCap, l.clockPlateLeftCap, top);
        for (int x : l.clockPlateMiddle)
            skin::copyFromAtlas(*this, atlas::clockPlateMiddleColumn, x, top);
        skin::copyFromAtlas(*this, atlas::clockPlateRightCap, l.clockPlateRightCap, top);
    }

    picTime->setGeometry(toRect(l.picTime));
    gTumSorular->setGeometry(toRect(l.gTumSorular));
    pSoruAlt->setGeometry(toRect(l.pSoruAlt));
    btnBack->setGeometry(toRect(l.btnBack));
    btnFinish->setGeometry(toRect(l.btnFinish));
    if (btnPage) {
        // Under the list's right end, in the gap above the answer panel.
        const QRect list = toRect(l.gTumSorular);
        const int gap = l.pSoruAlt.top - (list.bottom() + 1);
        btnPage->setGeometry(list.right() + 1 - l.btnBack.width, list.bottom() + 1 + (gap - l.btnBack.height) / 2,
                             l.btnBack.width, l.btnBack.height);
        btnPage->show();
    }
    picConcentration->setTextFont(platform::pointFont("Tahoma", 150, true));
    picConcentration->setGeometry(toRect(l.picConcentration));

    pSoruAlt->show();
    gTumSorular->show();
    btnBack->show();
    btnFinish->show();
    if (m_session->firstActivation())
        picConcentration->show();
    btnCancel->show();

    refresh();
    skin::drawControlFrame(*this, gTumSorular->geometry());
    skin::drawControlFrame(*this, pSoruAlt->geometry());
}

void frmMentalMultiplication_Main::layoutAnswerPanel()
{
    if (!m_answerGrid)
        return;
    const platform::GridControl *grid = gSoru;
    const stage::AnswerPanelLayout l
        = stage::layoutAnswerPanel(pSoruAlt->width(), pSoruAlt->height(), m_session->questionFormat(),
                                   m_session->multiplicandDigits(), m_session->multiplierDigits(),
                                   [grid](int column) { return grid->colPos(column) / double(grid->twipsPerPixel); });
    gSoru->setGeometry(toRect(l.grid));
    for (std::size_t i = 0; i < pIsaret.size() && i < l.marks.size(); ++i)
        pIsaret[i]->setGeometry(toRect(l.marks[i]));
    for (std::size_t i = 0; i < pOpt.size() && i < l.circles.size(); ++i)
        pOpt[i]->setGeometry(toRect(l.circles[i]));
}

// ---- question navigator ------------------------------------------------------

void frmMentalMultiplication_Main::markListQuestion(int question, bool current)
{
    if (current && !blockOfQuestion(question))
        showQuestionsFrom((question - 1) / stage::questionCount * stage::questionCount + 1, true);
    if (const std::optional<int> block = blockOfQuestion(question)) {
        platform::GridControl &g = *gTumSorular;
        const platform::CellRange area = m_list->blockArea(*block);
        const platform::CellRange answer = m_list->answerCells(*block);
        if (!current) {
            setCells(g, area, colour(stage::colours::blockBack));
            g.setCellTextColour(area.row1, area.col1, area.row2, area.col2, std::nullopt);
            setCells(g, answer, colour(stage::colours::listAnswerBack));
        } else {
            setCells(g, area, colour(stage::colours::currentBlockBack));
            g.setCellTextColour(area.row1, area.col1, area.row2, area.col2, colour(stage::colours::currentBlockText));
            setCells(g, answer, colour(stage::colours::currentListAnswerBack));
        }
        showVerdict(question);
        platform::announceRowText(g, question - 1);
    }
    if (current) {
        platform::announceCurrentRow(*gTumSorular);
        loadQuestion(question);
    }
}

void frmMentalMultiplication_Main::showListAnswer(int question)
{
    const std::optional<int> block = blockOfQuestion(question);
    if (!block)
        return;
    const stage::AnswerGridGeometry &a = *m_answerGrid;
    const std::string cevap = question ? m_session->answer(question) : std::string();
    const stage::ReloadedAnswer cells = stage::reloadAnswer(a, m_session->rightToLeftEntry(), cevap);
    const stage::AnswerText answer = stage::answerFromCells(cells.cells);
    const platform::CellRange r = m_list->answerCells(*block);
    gTumSorular->setCellText(r.row1, r.col1, r.row2, r.col2, question && !cevap.empty() ? text(answer.listText) : "");
    gTumSorular->setMergeRow(r.row1, true);
}

void frmMentalMultiplication_Main::showVerdict(int question)
{
    const std::optional<int> block = blockOfQuestion(question);
    if (!block || !m_list->hasVerdictRows())
        return;
    platform::GridControl &g = *gTumSorular;
    const std::optional<platform::CellRange> row = m_list->verdictCells(*block);
    const platform::CellRange answer = m_list->answerCells(*block);
    const stage::StageSession::Verdict verdict = m_session->verdict(question);
    // The current question keeps its own colours while it is worked on.
    const bool current = question == m_session->currentQuestion();
    const bool wrong = verdict == stage::StageSession::Verdict::Wrong && !current;
    const std::string product = m_session->product(question);
    g.setCellText(row->row1, row->col1, row->row2, row->col2, wrong ? text(product) : "");
    g.setCellTextColour(row->row1, row->col1, row->row2, row->col2, colour(productText));
    g.setCellPicture(answer.row1, answer.col1, answer.row2, answer.col2, QPixmap());
    if (verdict == stage::StageSession::Verdict::None || current)
        return;
    const bool right = verdict == stage::StageSession::Verdict::Right;
    setCells(g, answer, colour(right ? rightVerdictBack : wrongVerdictBack));
    if (right)
        return;
    // A wrong answer is shown as judged, over the product under it: its
    // digits one to a digit's width, right-aligned as the product is, the
    // wrong ones and the missing places marked as the records mark them. The
    // grid still holds the answer as typed (merged across the block, read
    // by a screen reader) but draws it unseen under the picture.
    const QFont font = g.cellFont(answer.row1, answer.col1);
    const QFontMetrics metrics(font);
    const std::vector<stage::MarkedDigit> cells
        = stage::markedAnswer(product, stage::cleanAnswer(g.text(answer.row1, answer.col1).toStdString()));
    const int digitWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    const QSize size(digitWidth * int(cells.size()), metrics.height());
    QPixmap picture(size * g.devicePixelRatioF());
    picture.setDevicePixelRatio(g.devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        stage::drawMarkedDigits(painter, cells, QRect(QPoint(0, 0), size), digitWidth, listTextColour);
    }
    g.setCellPicture(answer.row1, answer.col1, answer.row1, answer.col1, picture);
    g.setCellPictureAlignment(answer.row1, answer.col1, answer.row1, answer.col1, platform::GridAlign::RightCentre);
    g.setCellTextColour(answer.row1, answer.col1, answer.row2, answer.col2, Qt::transparent);
}

void frmMentalMultiplication_Main::loadQuestion(int question)
{
    const stage::AnswerGridGeometry &a = *m_answerGrid;
    platform::GridControl &g = *gSoru;
    const platform::XmlElement soru
        = m_session->stageQuestionsElement().selectChild(stage::questionElementName(question));
    g.setAccessibleName(text(stage::answerGridName(question, soru.attribute("sayi_1"), soru.attribute("sayi_2"))));
    for (int operand : {1, 2}) {
        const std::string digits = soru.attribute("sayi_" + std::to_string(operand));
        for (int p = 1; p <= int(digits.size()); ++p) {
            const stage::CellAddress cell = a.operandDigitCell(operand, p);
            g.setText(cell.row, cell.col, QString(QChar(digits[std::size_t(p - 1)])));
        }
    }

    const stage::ReloadedAnswer answer = stage::reloadAnswer(a, m_session->rightToLeftEntry(), soru.attribute("cevap"));
    for (std::size_t i = 0; i < answer.cells.size(); ++i)
        g.setText(a.answerRow(), a.firstAnswerColumn() + int(i), text(answer.cells[i]));
    g.setCurrentCell(a.answerRow(), answer.cursorColumn);

    // No marks, no highlighted operand digits, no circles for a new question.
    m_marks.assign(m_marks.size(), false);
    showGuideMarks();

    g.editCell();
    handFocusToAnswerGrid();
}

void frmMentalMultiplication_Main::switchToQuestion(int question)
{
    // Through the list, which hands the focus straight back: the edit ends.
    gTumSorular->setFocus();
    showSwitchTo(question);
}

void frmMentalMultiplication_Main::showSwitchTo(int question)
{
    const int leaving = m_session->currentQuestion();
    if (!m_session->switchTo(question, m_clock.seconds()))
        return;
    markListQuestion(leaving, false);
    markListQuestion(question, true);
}

std::optional<stage::CellAddress> frmMentalMultiplication_Main::listCellUnderPointer() const
{
    const int row = gTumSorular->mouseRow();
    const int col = gTumSorular->mouseCol();
    if (row < 0 || col < 0)
        return std::nullopt;
    return stage::CellAddress{row, col};
}

void frmMentalMultiplication_Main::listMousePressed()
{
    const std::optional<stage::CellAddress> cell = listCellUnderPointer();
    if (!cell)
        return;
    if (const std::optional<int> block = gTumSorular->cellData(cell->row, cell->col))
        if (const int question = questionInBlock(*block))
            showSwitchTo(question);
}

void frmMentalMultiplication_Main::listMouseMoved()
{
    const std::optional<stage::CellAddress> cell = listCellUnderPointer();
    if (!cell)
        return;
    if (gTumSorular->cellData(cell->row, cell->col))
        gTumSorular->setCursor(handCursor());
    else
        gTumSorular->setCursor(Qt::ArrowCursor);
}

// ---- answer entry ------------------------------------------------------------

void frmMentalMultiplication_Main::beforeEditorOpen(int row, int col, bool &cancel)
{
    gSoru->setEditMaxLength(1);
    if (!m_answerGrid->isAnswerCell(row, col))
        cancel = true;
}

void frmMentalMultiplication_Main::beforeCursorMove(int newRow, int newCol, bool &cancel)
{
    if (m_session->firstActivation())
        return;
    if (!m_answerGrid->isAnswerCell(newRow, newCol))
        cancel = true;
    gSoru->editCell();
}

void frmMentalMultiplication_Main::cursorMoved(int newCol)
{
    if (m_session->firstActivation())
        return;
    const stage::AnswerGridGeometry &a = *m_answerGrid;
    setCells(*gSoru, a.answerCells(), colour(stage::colours::answerCellBack));
    setCells(*gSoru, {a.answerRow(), newCol, a.answerRow(), newCol}, colour(stage::colours::cursorCellBack));
    gSoru->editCell();
}

void frmMentalMultiplication_Main::characterTyped(int col, int &code)
{
    if (!m_session->takesAnswers()) {
        code = 0;
        return;
    }
    code = stage::acceptedCharacter(code);
    const int cell = col - m_answerGrid->firstAnswerColumn() + 1;
    if (code == 8 && !gSoru->editText().isEmpty())
        m_session->digitErased(cell, m_clock.seconds());
    if (code < '0' || code > '9')
        return;
    m_session->digitTyped(char(code), cell, m_clock.seconds());
    const int next = stage::cursorAfterDigit(*m_answerGrid, m_session->rightToLeftEntry(), col);
    if (next != col)
        gSoru->setCurrentCell(m_answerGrid->answerRow(), next);
}

void frmMentalMultiplication_Main::keyPressed(int col, int keyCode)
{
    using stage::EditorCommand;
    if (!m_session->takesAnswers())
        return;
    const EditorCommand command = stage::editorCommand(keyCode, m_session->questionFormat());
    switch (command) {
    case EditorCommand::None:
        return;
    case EditorCommand::ToggleGuideMark:
        toggleGuideMark(-1);
        return;
    case EditorCommand::SelectDigitPair:
        selectDigitPair(-1);
        return;
    case EditorCommand::NextQuestion:
    case EditorCommand::PreviousQuestion:
        if (const std::optional<int> target
            = stage::switchTarget(command, m_session->currentQuestion(), m_session->questionCount()))
            switchToQuestion(*target);
        return;
    case EditorCommand::CursorLeft:
    case EditorCommand::CursorRight:
        if (const std::optional<int> target
            = stage::arrowTarget(*m_answerGrid, command, col, gSoru->editText().toStdString()))
            gSoru->setCurrentCell(m_answerGrid->answerRow(), *target);
        return;
    case EditorCommand::Enter:
        gTumSorular->setFocus();
        if (m_session->allQuestionsAnswered())
            confirmFinish();
        else if (const std::optional<int> target
                 = stage::switchTarget(command, m_session->currentQuestion(), m_session->questionCount()))
            switchToQuestion(*target);
        return;
    }
}

void frmMentalMultiplication_Main::storeAnswer()
{
    const stage::AnswerGridGeometry &a = *m_answerGrid;
    std::vector<std::string> cells;
    for (int col = a.firstAnswerColumn(); col <= a.lastAnswerColumn(); ++col)
        cells.push_back(gSoru->text(a.answerRow(), col).toStdString());
    const stage::AnswerText answer = stage::answerFromCells(cells);
    if (!m_session->storeAnswer(answer.cevap))
        return;

    if (const std::optional<int> block = blockOfQuestion(m_session->currentQuestion())) {
        const platform::CellRange r = m_list->answerCells(*block);
        gTumSorular->setCellText(r.row1, r.col1, r.row2, r.col2, text(answer.listText));
        gTumSorular->setMergeRow(r.row1, true);
    }
}

void frmMentalMultiplication_Main::toggleGuideMark(int index)
{
    stage::toggleGuideMark(m_marks, index);
    showGuideMarks();
}

void frmMentalMultiplication_Main::showGuideMarks()
{
    for (std::size_t i = 0; i < pIsaret.size(); ++i) {
        if (m_marks[i])
            pIsaret[i]->setPixmap(m_tick);
        else
            pIsaret[i]->clear();
    }
    const platform::CellRange area = m_answerGrid->operandArea();
    gSoru->setCellBackground(area.row1, area.col1, area.row2, area.col2, std::nullopt);
    for (const platform::CellRange &r : stage::guideHighlightCells(*m_answerGrid, m_marks))
        setCells(*gSoru, r, colour(stage::colours::cursorCellBack));
    if (m_session->questionFormat() == 2) {
        // A new set of marks loses any circle selection.
        m_circlesVisible
            = stage::visibleDigitCircles(m_marks, m_session->multiplicandDigits(), m_session->multiplierDigits());
        m_circlesFilled.assign(m_circlesVisible.size(), false);
        showDigitCircles();
    }
}

void frmMentalMultiplication_Main::selectDigitPair(int index)
{
    if (m_session->questionFormat() != 2)
        return;
    if (std::optional<std::vector<bool>> filled
        = stage::selectDigitPair(index, m_circlesVisible, m_circlesFilled, m_session->multiplicandDigits())) {
        m_circlesFilled = std::move(*filled);
        showDigitCircles();
    }
}

void frmMentalMultiplication_Main::showDigitCircles()
{
    for (std::size_t i = 0; i < pOpt.size(); ++i) {
        pOpt[i]->setPixmap(m_circlesFilled[i] ? m_filledCircle : m_emptyCircle);
        pOpt[i]->setVisible(m_circlesVisible[i]);
    }
}

// ---- clocks and focus --------------------------------------------------------

void frmMentalMultiplication_Main::changeEvent(QEvent *event)
{
    platform::Surface::changeEvent(event);
    // A tool window counts as active while its owner is; only the window
    // really taking the keyboard is an activation of the stage.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() == this) {
        firstActivationRun();
        handFocusToAnswerGrid();
    }
}

void frmMentalMultiplication_Main::focusInEvent(QFocusEvent *event)
{
    platform::Surface::focusInEvent(event);
    handFocusToAnswerGrid();
}

void frmMentalMultiplication_Main::handFocusToAnswerGrid()
{
    if (!gSoru->hasFocus())
        gSoru->setFocus(Qt::OtherFocusReason);
}

void frmMentalMultiplication_Main::firstActivationRun()
{
    if (!m_session->firstActivation())
        return;
    // Question 1 loads while the answer grid's cursor events are still
    // ignored, so its cursor cell shows no highlight until the cursor moves.
    markListQuestion(1, true);
    if (const std::optional<std::string> text = m_session->activate(m_clock.seconds()))
        startConcentration(*text);
    // Question 1 is current from the activation on.
    platform::announceCurrentRow(*gTumSorular);
}

void frmMentalMultiplication_Main::startConcentration(const std::string &text)
{
    drawClockText(*picConcentration, skin::text(text));
    btnCancel->setGeometry((picConcentration->width() - 150) / 2, picConcentration->height() - 80, 150, 50);
    trmConcentration.start(stage::nextLookMilliseconds(0.0, m_session->concentrationSeconds()));
}

void frmMentalMultiplication_Main::concentrationTick()
{
    const stage::StageSession::CountdownStep step = m_session->countdownTick(m_clock.seconds());
    // The panel shows the same text until it changes: no repaint before.
    if (step.redraw)
        drawClockText(*picConcentration, text(*step.redraw));
    if (!step.ended) {
        trmConcentration.setInterval(step.nextLookMs);
        return;
    }
    trmConcentration.stop();
    picConcentration->hide();
    trmSure.start(step.nextLookMs);
    gSoru->editCell();
}

void frmMentalMultiplication_Main::stageClockTick()
{
    const stage::StageSession::ClockStep step = m_session->clockTick(m_clock.seconds());
    if (step.redraw)
        drawClockText(*picTime, text(*step.redraw));
    if (step.timeUp) {
        trmSure.stop();
        if (step.finished)
            endStage(stage::StageSession::Outcome::Finished);
        return;
    }
    trmSure.setInterval(step.nextLookMs);
}

void frmMentalMultiplication_Main::initialClock()
{
    picTime->setTextFont(platform::pointFont("Tahoma", 36, true));
    if (const std::optional<std::string> text = m_session ? m_session->clocks().initialClockDisplay() : std::nullopt)
        drawClockText(*picTime, skin::text(*text));
}

// ---- leaving the stage -------------------------------------------------------

void frmMentalMultiplication_Main::askToLeave(stage::StageSession::Leaving question)
{
    const std::optional<int> ticks = m_session->confirmationOpened(question);
    if (!ticks)
        return;
    const char *text = question == stage::StageSession::Leaving::GoBack ? "Do you want to go back?"
                                                                        : "Do you want to finish this stage?";
    modMsgBox::MessageBoxRequest &request = modMsgBox::newQuestion(*this, QString::fromLatin1(text));
    // No by itself at the last tick, every second.
    request.autoPressEnabled = true;
    request.autoPressTicks = *ticks;
    const int result = msgBox.exec(request);
    modMsgBox::messageBoxWindow = nullptr;
    // The stage takes the keyboard back from the closed box.
    if (!m_session->ended()) {
        activateWindow();
        handFocusToAnswerGrid();
    }
    endStage(m_session->confirmationAnswered(result == modMsgBox::idYes, m_clock.seconds()));
}

void frmMentalMultiplication_Main::confirmGoBack()
{
    askToLeave(stage::StageSession::Leaving::GoBack);
}

void frmMentalMultiplication_Main::confirmFinish()
{
    askToLeave(stage::StageSession::Leaving::Finish);
}

void frmMentalMultiplication_Main::endStage(stage::StageSession::Outcome outcome)
{
    using Outcome = stage::StageSession::Outcome;
    if (outcome == Outcome::Continue)
        return;
    trmConcentration.stop();
    trmSure.stop();
    if (outcome == Outcome::Finished)
        emit stageFinished();
    else
        emit wentBack();
    unload();
}

void frmMentalMultiplication_Main::unload()
{
    trmConcentration.stop();
    trmSure.stop();
    msgBox.tickTimer().stop();
    close();
    deleteLater();
}

void frmMentalMultiplication_Main::closeEvent(QCloseEvent *event)
{
    // Our own closing (unload, the settings window ending the program) goes
    // through; any other close request (Alt+F4 through a window manager)
    // asks the BACK question, once this event is done with.
    if ((m_session && m_session->ended()) || m_ownerClosing) {
        event->accept();
        return;
    }
    event->ignore();
    if (!modMsgBox::messageBoxWindow)
        QTimer::singleShot(0, this, &frmMentalMultiplication_Main::confirmGoBack);
}

bool frmMentalMultiplication_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picTime && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && picTime->rect().contains(mouse->position().toPoint()))
            m_session->toggleShowRemainingTime();
    } else if (watched == parentWidget() && event->type() == QEvent::Close) {
        // The settings window is closing, and the program with it: our own
        // close follows, and asks nothing.
        m_ownerClosing = true;
    } else if (watched == parentWidget() && event->type() == QEvent::WindowStateChange) {
        // The stage goes down with the settings window and comes back with
        // it, on top; its clocks run on meanwhile.
        if (parentWidget()->isMinimized() && isVisible()) {
            m_hiddenWithOwner = true;
            hide();
        } else if (!parentWidget()->isMinimized() && m_hiddenWithOwner) {
            m_hiddenWithOwner = false;
            // Once the owner is back on the screen, so the stage can take
            // the keyboard over it.
            QTimer::singleShot(0, this, [this] {
                show();
                raise();
                activateWindow();
            });
        }
    }
    return platform::Surface::eventFilter(watched, event);
}
