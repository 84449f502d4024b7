#include "skin/frmKeys.h"

#include "platform/PointFont.h"
#include "platform/ReadableRows.h"
#include "skin/KeysHelp.h"
#include "skin/WindowKit.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

using skin::captionColour;
using skin::text;

QLabel *label(QWidget *parent, std::string_view s, const QFont &font, const QColor &colour)
{
    auto *l = new QLabel(text(s), parent);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

// The rows of keys as a reader reads them: a table of the labels they are
// shown in, three to a row.
class KeysTable : public platform::ReadableRows
{
public:
    void add(QLabel *cell) { m_cells.push_back(cell); }

    Shape shape() const override { return Shape::Table; }
    int rowCount() const override { return int(keyshelp::rows.size()); }
    int columnCount() const override { return 3; }
    QString columnCaption(int column) const override
    {
        return column >= 0 && column < 3 ? skin::text(keyshelp::columnCaptions[std::size_t(column)]) : QString();
    }
    QString text(int row, int column) const override { return cell(row, column)->text(); }
    // In the table's pixels, which are the window's.
    QRect cellRect(int row, int column) const override { return cell(row, column)->geometry(); }
    std::vector<QWidget *> labels() const { return {m_cells.begin(), m_cells.end()}; }

private:
    QLabel *cell(int row, int column) const { return m_cells[std::size_t(row * 3 + column)]; }
    std::vector<QLabel *> m_cells;
};

}  // namespace

// A dialog window as the Yes/No box is: the desktop's frame and title, and
// the desktop's own dialog background, so over any of our windows it reads as
// a window of its own, not as part of the one below.
frmKeys::frmKeys(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName("frmKeys");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(text(keyshelp::title));
    setAutoFillBackground(true);

    const QFont titleFont = platform::pointFont("Tahoma", 12, true);
    const QFont boldFont = platform::pointFont("Tahoma", 8.25, true);
    const QFont plainFont = platform::pointFont("Tahoma", 8.25);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->addWidget(label(this, keyshelp::title, titleFont, captionColour), 0, 0, 1, 3, Qt::AlignHCenter);
    // A reader reads the rows as one table, in their place between the title
    // and the hint; the labels are its cells. It lies over the whole window,
    // out of the layout, which it would space otherwise.
    auto keys = std::make_unique<KeysTable>();
    KeysTable &cells = *keys;
    auto *table = new platform::ReadingArea(text(keyshelp::title), std::move(keys), this);
    int row = 1;
    for (const keyshelp::Row &r : keyshelp::rows) {
        int column = 0;
        for (QLabel *cell : {label(this, r.where, plainFont, Qt::black), label(this, r.keys, boldFont, captionColour),
                             label(this, r.action, plainFont, Qt::black)}) {
            grid->addWidget(cell, row, column++);
            cells.add(cell);
        }
        ++row;
    }
    grid->addWidget(label(this, keyshelp::closeHint, plainFont, Qt::black), row, 0, 1, 3, Qt::AlignHCenter);
    table->cover(cells.labels());
    adjustSize();
    table->setGeometry(rect());

    // Centred over the window F1 came from, else on the screen.
    const QRect over = parent ? parent->frameGeometry() : screen()->availableGeometry();
    move(over.center() - rect().center());
}

QAccessibleInterface *frmKeys::makeAccessible()
{
    return platform::windowAccessible(*this);
}

void frmKeys::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmKeys::mousePressEvent(QMouseEvent *)
{
    close();
}

void frmKeys::closeEvent(QCloseEvent *event)
{
    // Without a window manager nothing else activates the window below, and
    // the stage's answer grid takes keys only while its window is active.
    if (QWidget *below = parentWidget())
        below->activateWindow();
    QWidget::closeEvent(event);
}

bool KeysHelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1
        || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    if (QApplication::activeModalWidget())
        return true;
    if (!m_list) {
        QWidget *from = static_cast<QWidget *>(watched)->window();
        m_list = new frmKeys(from);
    }
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
    return true;
}
