#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>

// Runs `whileOpen` with the program's message box, inside the box's own
// loop, as soon as one is open. (The mouse and key events a test sends run
// the event loop before the box opens: until then it only looks again.) A
// box a failed check left open is answered No, so the test goes on to report
// the failure. For a box the test need not see, modMsgBox::MessageBox::
// setNextAnswer is shorter.
inline void whenBoxOpens(std::function<void(QMessageBox *)> whileOpen, QDeadlineTimer deadline = QDeadlineTimer(20000))
{
    QTimer::singleShot(0, qApp, [whileOpen, deadline] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box && !deadline.hasExpired()) {
            whenBoxOpens(whileOpen, deadline);
            return;
        }
        QVERIFY2(box, "no message box opened");
        whileOpen(box);
        if (box->isVisible())
            box->button(QMessageBox::No)->click();
    });
}
