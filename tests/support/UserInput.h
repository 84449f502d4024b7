#pragma once

#include <QApplication>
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

// Waits until `window` holds the keyboard: the application's active window.
// Not QTest::qWaitForWindowActive: a window counts as active there while any
// window of its owner chain has the focus, so a window opened over the
// settings window passes before it has the keyboard, and the settings window
// passes while a window it owns still has it.
inline bool waitForKeyboard(QWidget *window, int timeoutMs = 5000)
{
    return window && QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, timeoutMs);
}
