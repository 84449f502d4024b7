#pragma once

#include <QWidget>
#include <QtTest>

// A click as a user makes it: the mouse onto the middle of `button` (which
// makes a drawn button hot), then a left press and release there.
inline void clickAsUser(QWidget *button)
{
    const QPoint centre = button->rect().center();
    QTest::mouseMove(button, centre);
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
}
