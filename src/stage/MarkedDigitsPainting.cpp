#include "stage/MarkedDigitsPainting.h"

#include "platform/QtValues.h"

#include <QPainter>

namespace stage {

void drawMarkedDigits(QPainter &painter, const std::vector<MarkedDigit> &cells, const QRect &area, int cellWidth,
                      const QColor &ink)
{
    const int count = int(cells.size());
    const int right = area.left() + area.width();
    for (int i = 0; i < count; ++i) {
        const QRect cell(right - (count - i) * cellWidth, area.top(), cellWidth, area.height());
        if (cell.left() < area.left())
            continue;
        const MarkedDigit &c = cells[std::size_t(i)];
        switch (c.mark) {
        case DigitMark::Plain:
            painter.setPen(ink);
            break;
        case DigitMark::Wrong:
            painter.fillRect(cell, platform::colour(markColours::wrongBack));
            painter.setPen(platform::colour(markColours::wrongDigit));
            break;
        case DigitMark::Missing:
            painter.fillRect(cell, platform::colour(markColours::missingBack));
            painter.setPen(platform::colour(markColours::missingEdge));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            continue;
        }
        painter.drawText(cell, Qt::AlignCenter, QString(QChar::fromLatin1(c.digit)));
    }
}

}  // namespace stage
