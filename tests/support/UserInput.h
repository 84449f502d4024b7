#pragma once

#include <QWidget>
#include <QTest>

#include <optional>

// A click as a user makes it: the mouse onto `at` in `widget` (by default
// its middle, which makes a drawn button hot), then a left press and release
// there.
inline void clickAsUser(QWidget *widget, std::optional<QPoint> at = std::nullopt)
{
    const QPoint point = at.value_or(widget->rect().center());
    QTest::mouseMove(widget, point);
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}
