#include "records/RecordsList.h"

#include "platform/PointFont.h"
#include "platform/QtValues.h"
#include "results/ReviewGrid.h"
#include "skin/WindowKit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

using platform::colour;
using records::listRowHeight;

constexpr std::uint32_t currentBack = 0x0A246A;
constexpr std::uint32_t currentBackUnfocused = 0x83ABE3;

}  // namespace

RecordsList::RecordsList(records::ListColumns columns, QWidget *parent) : QWidget(parent), m_columns(std::move(columns))
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(platform::pointFont("Tahoma", records::listFontPoints));
    m_captionFont = platform::pointFont("Tahoma", records::listFontPoints, true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_first) {
            m_first = value;
            update();
        }
    });
}

int RecordsList::visibleRows() const
{
    return std::max((height() - 2 - listRowHeight) / listRowHeight, 1);
}

int RecordsList::rowsWidth() const
{
    return m_scrollBar->isVisible() ? width() - m_scrollBar->width() : width();
}

void RecordsList::setRows(int rowCount, RowTexts texts, int current)
{
    m_rowCount = std::max(rowCount, 0);
    m_texts = std::move(texts);
    m_current = current >= 0 && current < m_rowCount ? current : -1;
    m_first = records::firstRowShowing(0, m_current, visibleRows(), m_rowCount);
    updateScrollBar();
    update();
    platform::announceRowsReset(*this);
}

void RecordsList::setCurrentRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_current = row;
    scrollTo(records::firstRowShowing(m_first, m_current, visibleRows(), m_rowCount));
    update();
    platform::announceCurrentRow(*this);
}

QAccessibleInterface *RecordsList::makeAccessible()
{
    return platform::makeRowsAccessible(*this, *this);
}

QString RecordsList::columnCaption(int column) const
{
    return column >= 0 && column < columnCount() ? skin::text(m_columns.captions[std::size_t(column)]) : QString();
}

QString RecordsList::text(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || !m_texts)
        return {};
    const std::vector<std::string> texts = m_texts(row);
    return column >= 0 && column < int(texts.size()) ? skin::text(texts[std::size_t(column)]) : QString();
}

QRect RecordsList::cellRect(int row, int column) const
{
    if (row < m_first || row >= std::min(m_first + visibleRows(), m_rowCount) || column < 0 || column >= columnCount())
        return {};
    int left = 1;
    for (int c = 0; c < column; ++c)
        left += m_columns.widths[std::size_t(c)];
    const int right = std::min(left + m_columns.widths[std::size_t(column)], rowsWidth());
    return QRect(left, 1 + listRowHeight * (1 + row - m_first), std::max(right - left, 0), listRowHeight);
}

int RecordsList::rowAt(int y) const
{
    if (y < 1 + listRowHeight)
        return -1;
    const int row = m_first + (y - 1 - listRowHeight) / listRowHeight;
    return row < m_rowCount && row < m_first + visibleRows() ? row : -1;
}

void RecordsList::choose(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    setCurrentRow(row);
    emit chosen(row);
}

void RecordsList::scrollTo(int first)
{
    m_first = std::clamp(first, 0, std::max(m_rowCount - visibleRows(), 0));
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setValue(m_first);
}

void RecordsList::updateScrollBar()
{
    const int hidden = m_rowCount - visibleRows();
    m_scrollBar->setVisible(hidden > 0);
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, std::max(hidden, 0));
    m_scrollBar->setPageStep(visibleRows());
    m_scrollBar->setValue(m_first);
}

void RecordsList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int barWidth = 14;
    m_scrollBar->setGeometry(width() - 1 - barWidth, 1 + listRowHeight, barWidth, height() - 2 - listRowHeight);
    scrollTo(records::firstRowShowing(m_first, m_current, visibleRows(), m_rowCount));
    updateScrollBar();
}

void RecordsList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), colour(results::colours::blockBack));
    const int right = rowsWidth() - 1;
    p.fillRect(QRect(1, 1, width() - 2, listRowHeight), colour(results::colours::productBack));

    // The first column takes what the others leave.
    std::vector<int> widths = m_columns.widths;
    int others = 0;
    for (std::size_t c = 1; c < widths.size(); ++c)
        others += widths[c];
    if (!widths.empty())
        widths.front() = std::max(right - others, 0);
    auto drawRow = [&](int top, const std::vector<std::string> &texts) {
        using records::listCellPadding;
        int left = 1;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const int w = widths[c];
            const QRect cell(left + listCellPadding, top, std::min(w, right + 1 - left) - 2 * listCellPadding,
                             listRowHeight);
            if (c < texts.size())
                p.drawText(cell, Qt::AlignVCenter | (m_columns.rightAligned[c] ? Qt::AlignRight : Qt::AlignLeft),
                           skin::text(texts[c]));
            left += w;
        }
    };
    p.setPen(Qt::black);
    p.setFont(m_captionFont);
    drawRow(1, m_columns.captions);
    p.setFont(font());

    const int last = std::min(m_first + visibleRows(), m_rowCount);
    for (int row = m_first; row < last; ++row) {
        const int top = 1 + listRowHeight * (1 + row - m_first);
        if (row == m_current) {
            const QRect band(1, top, right, listRowHeight);
            p.fillRect(band, colour(hasFocus() ? currentBack : currentBackUnfocused));
            p.setPen(hasFocus() ? Qt::white : Qt::black);
            drawRow(top, m_texts(row));
            if (hasFocus()) {
                p.setPen(QPen(Qt::white, 1, Qt::DotLine));
                p.drawRect(band.adjusted(0, 0, -1, -1));
            }
            p.setPen(Qt::black);
        } else {
            drawRow(top, m_texts(row));
        }
    }
}

void RecordsList::keyPressEvent(QKeyEvent *event)
{
    using records::ListKey;
    std::optional<ListKey> key;
    switch (event->key()) {
    case Qt::Key_Up:
        key = ListKey::Up;
        break;
    case Qt::Key_Down:
        key = ListKey::Down;
        break;
    case Qt::Key_PageUp:
        key = ListKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = ListKey::PageDown;
        break;
    case Qt::Key_Home:
        key = ListKey::Home;
        break;
    case Qt::Key_End:
        key = ListKey::End;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_current < 0 ? 0 : m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = records::rowAfterKey(*key, m_current, visibleRows(), m_rowCount);
    if (row >= 0 && row != m_current)
        choose(row);
}

void RecordsList::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        choose(rowAt(int(event->position().y())));
}

void RecordsList::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        scrollTo(m_first - 3 * steps);
        update();
    }
    event->accept();
}

void RecordsList::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    platform::announceFocusedRow(*this);
}

void RecordsList::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
