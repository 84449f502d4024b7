#include "practice/frmPracticeResults.h"

#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "platform/ReadableRows.h"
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
using skin::text;

constexpr std::uint32_t figureInk = 0x000080;

// The figures drawn above the list, one line each, as a reader reads them.
class FigureLines : public platform::ReadableRows
{
public:
    FigureLines(const practice::PracticeResultTexts &texts, const QRect &area) : m_texts(texts), m_area(area) {}

    Shape shape() const override { return Shape::Labels; }
    int rowCount() const override { return m_texts.ladder.empty() ? 2 : 3; }
    QString text(int row, int) const override
    {
        return skin::text(row == 0 ? m_texts.right : row == 1 ? m_texts.timeUsed : m_texts.ladder);
    }
    QRect cellRect(int row, int) const override
    {
        const int top = row == 0 ? 0 : row == 1 ? 26 : 48;
        return QRect(0, top, m_area.width(), row == 0 ? 24 : 20);
    }

private:
    const practice::PracticeResultTexts &m_texts;
    const QRect &m_area;
};

records::ListColumns questionColumns()
{
    return {{32, 200, 170, 170, 100, 72},
            {"No", "Question", "Product", "Answer", "", "Time"},
            {true, false, true, true, false, true}};
}

}  // namespace

frmPracticeResults::frmPracticeResults(QWidget *owner, const records::StageHistory &stage)
    : platform::Surface(owner, Qt::Tool | Qt::FramelessWindowHint),
      m_texts(practice::practiceResultTexts(stage, skin::decimalSeparator()))
{
    setObjectName("frmPracticeResults");
    setWindowTitle("PRACTICE RESULTS");
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(skin::windowColour);
    setFont(platform::pointFont("Tahoma", 8.25));
    setTextFont(font());

    lstQuestions = new RecordsList(questionColumns(), this);
    lstQuestions->setObjectName("lstQuestions");
    lstQuestions->setAccessibleName("Questions");
    lstQuestions->setRows(
        int(m_texts.questions.size()), [this](int row) { return m_texts.questions[std::size_t(row)]; }, 0);
    btnFinish = new skin::DrawnButton("FINISH", skin::handCursor(), this);
    btnFinish->setObjectName("btnFinish");
    btnFinish->makeKeyboardReachable();
    connect(btnFinish, &skin::DrawnButton::clicked, this, &frmPracticeResults::leaveResults);
    setFocusProxy(lstQuestions);
    lstQuestions->installEventFilter(this);
    m_figuresReading
        = new platform::ReadingArea("Practice results", std::make_unique<FigureLines>(m_texts, m_figures), this);
    lstQuestions->hide();
    btnFinish->hide();
}

frmPracticeResults::~frmPracticeResults() = default;

void frmPracticeResults::resizeEvent(QResizeEvent *event)
{
    platform::Surface::resizeEvent(event);
    if (!isMinimized())
        composeResultsScreen();
}

void frmPracticeResults::composeResultsScreen()
{
    const int listWidth = 760;
    const int rows = int(m_texts.questions.size()) + 1;
    m_figures = QRect((width() - listWidth) / 2, 50, listWidth, 3 * 24);
    const QRect &figures = m_figures;
    const int listTop = figures.bottom() + 20;
    const int listHeight = std::min(rows * records::listRowHeight + 2, height() - listTop - 90);
    const QRect list(figures.left(), listTop, listWidth, listHeight);
    const QRect finish((width() - 150) / 2, list.bottom() + 24, 150, 50);

    skin::drawStageLook(*this, "PRACTICE RESULTS");
    lstQuestions->setGeometry(list);
    btnFinish->setGeometry(finish);
    m_figuresReading->setGeometry(figures);
    lstQuestions->show();
    btnFinish->show();
    if (!focusWidget())
        lstQuestions->setFocus(Qt::OtherFocusReason);
    skin::drawControlFrame(*this, list);
    {
        PersistentDrawing persistent(*this);
        paintWith([&](QPainter &p) {
            p.setPen(colour(figureInk));
            p.setFont(platform::pointFont("Tahoma", 14.25, true));
            p.drawText(QRect(figures.left(), figures.top(), figures.width(), 24), Qt::AlignCenter, text(m_texts.right));
            p.setFont(platform::pointFont("Tahoma", 9.75, true));
            p.drawText(QRect(figures.left(), figures.top() + 26, figures.width(), 20), Qt::AlignCenter,
                       text(m_texts.timeUsed));
            p.drawText(QRect(figures.left(), figures.top() + 48, figures.width(), 20), Qt::AlignCenter,
                       text(m_texts.ladder));
        });
    }
    refresh();
}

void frmPracticeResults::leaveResults()
{
    if (m_left)
        return;
    m_left = true;
    emit left();
    close();
}

bool frmPracticeResults::eventFilter(QObject *watched, QEvent *event)
{
    // Enter leaves from the list too, where it would choose a row.
    if (watched == lstQuestions && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            leaveResults();
            return true;
        }
    }
    return platform::Surface::eventFilter(watched, event);
}

void frmPracticeResults::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        leaveResults();
        return;
    }
    platform::Surface::keyPressEvent(event);
}

void frmPracticeResults::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous() && !m_left) {
        m_left = true;
        emit left();
    }
    event->accept();
}
