#pragma once

#include "platform/Readable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The list of keys (keyshelp::rows) in a dialog window sized to the table:
// the desktop's frame and title "KEYS" and its dialog background, as the
// Yes/No box has. Escape, Enter or a click closes it; it is deleted when
// closed, and hands the keyboard back to the window it was opened over. A
// reader reads a dialog named by its title holding the keys as a table.
class frmKeys : public QWidget, public platform::Readable
{
    Q_OBJECT

public:
    explicit frmKeys(QWidget *parent = nullptr);

    QAccessibleInterface *makeAccessible() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// F1 anywhere in the program opens the list of keys, or brings the open one
// to the front: an application-wide event filter, so it works whatever has
// the focus (the answer grid's editor too) and no window needs to know. The
// list is modeless and runs no loop of its own, so the stage's clocks run on.
// While a Yes/No question is open F1 does nothing: the list could not be
// closed behind the modal box.
class KeysHelpKey : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The list open now, or null.
    frmKeys *openList() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<frmKeys> m_list;
};
