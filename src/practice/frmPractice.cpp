#include "practice/frmPractice.h"

#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "practice/Ladder.h"
#include "records/RecordsList.h"
#include "records/RecordsScreen.h"
#include "skin/DrawnButton.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

using platform::colour;
using platform::toRect;
using skin::text;

constexpr std::uint32_t titleInk = 0x000080;
constexpr std::uint32_t troubleInk = 0xC00000;

records::ListColumns oneColumn(const practice::ChoiceListShape &shape)
{
    return {{shape.width - 2}, {shape.title}, {false}};
}

}  // namespace

frmPractice::frmPractice(QWidget *owner, records::HistoryKeeper &history)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint), m_history(history)
{
    setObjectName("frmPractice");
    setWindowTitle("PRACTICE");
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(skin::windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());
    createControls();
}

frmPractice::~frmPractice() = default;

void frmPractice::createControls()
{
    static const char *const names[]
        = {"lstMultiplicand", "lstMultiplier", "lstQuestions", "lstLimit", "lstEntry", "lstFrom"};
    QWidget *before = nullptr;
    for (int i = 0; i < practice::choiceListCount; ++i) {
        const auto list = practice::ChoiceList(i);
        RecordsList *choice = new RecordsList(oneColumn(practice::choiceLists[std::size_t(i)]), this);
        choice->setObjectName(names[i]);
        choice->setAccessibleName(practice::choiceLists[std::size_t(i)].title);
        choice->installEventFilter(this);
        connect(choice, &RecordsList::chosen, this, [this, list](int row) { choose(list, row); });
        choiceLists[std::size_t(i)] = choice;
        if (before)
            setTabOrder(before, choice);
        before = choice;
    }
    lstMistakes = new RecordsList(practice::mistakeColumns(), this);
    lstMistakes->setObjectName("lstMistakes");
    lstMistakes->setAccessibleName(practice::PracticeScreenLayout::mistakesTitle);
    connect(lstMistakes, &RecordsList::chosen, this, &frmPractice::practiseMistakesOfRow);
    lstLadder = new RecordsList(practice::ladderColumns(), this);
    lstLadder->setObjectName("lstLadder");
    lstLadder->setAccessibleName(practice::PracticeScreenLayout::ladderTitle);
    lstLadder->installEventFilter(this);
    // The ladder only shows the step; choosing a row there changes nothing.
    connect(lstLadder, &RecordsList::chosen, this, [this] { lstLadder->setCurrentRow(m_ladderStep - 1); });

    const QCursor hand = skin::handCursor();
    btnStart = new skin::DrawnButton("START", hand, this);
    btnStart->setObjectName("btnStart");
    btnFinish = new skin::DrawnButton("FINISH", hand, this);
    btnFinish->setObjectName("btnFinish");
    for (skin::DrawnButton *button : {btnStart, btnFinish})
        button->makeKeyboardReachable();
    setTabOrder(before, lstMistakes);
    setTabOrder(lstMistakes, lstLadder);
    setTabOrder(lstLadder, btnStart);
    setTabOrder(btnStart, btnFinish);
    setFocusProxy(choiceLists.front());
    connect(btnStart, &skin::DrawnButton::clicked, this, &frmPractice::start);
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmPractice::returnToSettings);
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->hide();
}

// ---- Load --------------------------------------------------------------------

void frmPractice::load(const practice::PracticeChoices &choices)
{
    m_choices = choices;
    m_mistakes = m_history.mistakeCounts();
    m_ladderStep = practice::onTheLadder(m_history.ladderStep().value_or(practice::firstLadderStep));
    m_notice = records::historyNotice(m_history.problem(), m_history.problemWhy(), m_history.filePath());

    for (int i = 0; i < practice::choiceListCount; ++i) {
        const auto list = practice::ChoiceList(i);
        const std::vector<std::string> rows = practice::choiceRows(list);
        choiceLists[std::size_t(i)]->setRows(
            int(rows.size()), [rows](int row) { return std::vector<std::string>{rows[std::size_t(row)]}; },
            practice::choiceRow(list, m_choices));
    }
    lstMistakes->setRows(
        int(m_mistakes.size()), [this](int row) { return practice::mistakeRowTexts(m_mistakes[std::size_t(row)]); },
        -1);
    const std::string separator = skin::decimalSeparator();
    lstLadder->setRows(
        practice::lastLadderStep, [separator](int row) { return practice::ladderRowTexts(row + 1, separator); },
        m_ladderStep - 1);
    showChoices();
    m_loaded = true;
}

void frmPractice::choose(practice::ChoiceList list, int row)
{
    const practice::PracticeChoices chosen = practice::withChoice(list, row, m_choices);
    if (chosen == m_choices)
        return;
    m_choices = chosen;
    showChoices();
}

void frmPractice::practiseMistakesOfRow(int row)
{
    if (row < 0 || row >= int(m_mistakes.size()))
        return;
    m_choices.multiplicandDigits = m_mistakes[std::size_t(row)].multiplicandDigits;
    m_choices.multiplierDigits = m_mistakes[std::size_t(row)].multiplierDigits;
    m_choices.source = practice::Source::Mistakes;
    showChoices();
}

void frmPractice::showChoices()
{
    for (int i = 0; i < practice::choiceListCount; ++i)
        choiceLists[std::size_t(i)]->setCurrentRow(practice::choiceRow(practice::ChoiceList(i), m_choices));
    std::int64_t waiting = 0;
    int mistakesRow = -1;
    for (std::size_t i = 0; i < m_mistakes.size(); ++i) {
        if (m_mistakes[i].multiplicandDigits == m_choices.multiplicandDigits
            && m_mistakes[i].multiplierDigits == m_choices.multiplierDigits) {
            waiting = m_mistakes[i].count;
            mistakesRow = int(i);
        }
    }
    if (mistakesRow >= 0)
        lstMistakes->setCurrentRow(mistakesRow);
    m_startLine = practice::startLine(m_choices, waiting, m_ladderStep, skin::decimalSeparator());
    if (m_loaded && !isHidden()) {
        btnStart->setVisible(m_startLine.offered);
        {
            PersistentDrawing persistent(*this);
            drawStartLine();
        }
        refresh();
    }
}

// ---- screen layout -----------------------------------------------------------

void frmPractice::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    if (!isMinimized() && m_loaded)
        composePracticeScreen();
}

void frmPractice::composePracticeScreen()
{
    m_layout = practice::layoutPracticeScreen(width(), height());
    skin::drawStageLook(*this, "PRACTICE");
    for (std::size_t i = 0; i < choiceLists.size(); ++i)
        choiceLists[i]->setGeometry(toRect(m_layout.choices[i]));
    lstMistakes->setGeometry(toRect(m_layout.mistakes));
    lstLadder->setGeometry(toRect(m_layout.ladder));
    btnStart->setGeometry(toRect(m_layout.btnStart));
    btnFinish->setGeometry(toRect(m_layout.btnFinish));
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setVisible(control != btnStart || m_startLine.offered);
    // The keyboard starts in the first list.
    if (!focusWidget())
        choiceLists.front()->setFocus(Qt::OtherFocusReason);
    // The ladder shows the trainee's step once it knows its own height.
    lstLadder->setCurrentRow(m_ladderStep - 1);

    for (const platform::PixelRect &r : m_layout.choices)
        skin::drawControlFrame(*this, toRect(r));
    skin::drawControlFrame(*this, toRect(m_layout.mistakes));
    skin::drawControlFrame(*this, toRect(m_layout.ladder));
    {
        PersistentDrawing persistent(*this);
        drawTitles();
        drawStartLine();
    }
    refresh();
}

void frmPractice::drawTitles()
{
    using L = practice::PracticeScreenLayout;
    const QFont font = platform::pointFont("Tahoma", 8.25, true);
    paintWith([&](QPainter &p) {
        p.setFont(font);
        auto title = [&](const platform::PixelRect &part, const char *words) {
            p.drawText(QRect(part.left, part.top - L::titleHeight - 1, part.width + 2 * 14, L::titleHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, words);
        };
        p.setPen(colour(titleInk));
        title(m_layout.mistakes, m_mistakes.empty() ? L::noMistakesTitle : L::mistakesTitle);
        title(m_layout.ladder, L::ladderTitle);
        if (!m_notice.empty()) {
            p.setPen(colour(troubleInk));
            p.drawText(toRect(m_layout.notice), Qt::AlignLeft | Qt::AlignVCenter, text(m_notice));
        }
    });
}

void frmPractice::drawStartLine()
{
    const QRect line = toRect(m_layout.startLine);
    const QFont font = platform::pointFont("Tahoma", 9.75, true);
    paintWith([&](QPainter &p) {
        p.fillRect(line, skin::windowColour);
        p.setFont(font);
        p.setPen(colour(m_startLine.offered ? titleInk : troubleInk));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text(m_startLine.text));
    });
}

// ---- START and leaving -------------------------------------------------------

void frmPractice::start()
{
    if (!m_startLine.offered || m_left)
        return;
    m_left = true;
    emit started(m_choices);
}

void frmPractice::leavePractice()
{
    if (m_left)
        return;
    m_left = true;
    emit left();
}

void frmPractice::returnToSettings()
{
    leavePractice();
    // Closing destroys the window (WA_DeleteOnClose) once the event that
    // brought us here is done.
    close();
}

bool frmPractice::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a choice list, or on the ladder, starts: the choices are made
    // as the arrows go.
    if (event->type() == QEvent::KeyPress && watched != lstMistakes) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            start();
            return true;
        }
    }
    return platform::Surface::eventFilter(watched, event);
}

void frmPractice::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        returnToSettings();
        return;
    }
    platform::Surface::keyPressEvent(event);
}

void frmPractice::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        leavePractice();
    event->accept();
}
