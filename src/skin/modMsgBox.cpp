#include "skin/modMsgBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace modMsgBox {

MessageBoxRequest messageBoxRequest;
QPointer<QWidget> messageBoxWindow;

MessageBoxRequest &newQuestion(QWidget &window, const QString &text)
{
    messageBoxRequest = MessageBoxRequest{};
    messageBoxRequest.instanceWindow = &window;
    messageBoxRequest.ownerWindow = &window;
    messageBoxRequest.caption = QStringLiteral("KALVORET");
    messageBoxRequest.text = text;
    messageBoxWindow = nullptr;
    return messageBoxRequest;
}

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case styleQuestionIcon:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QTimer *trmMsgBoxOf(QWidget &host)
{
    return host.findChild<QTimer *>("trmMsgBox", Qt::FindDirectChildrenOnly);
}

}  // namespace

int showMessageBox(MessageBoxRequest &request, QWidget &host)
{
    QMessageBox box(iconOf(request.style), request.caption, request.text, QMessageBox::NoButton, request.ownerWindow);
    box.setObjectName("messageBox");
    box.setTextFormat(Qt::PlainText);
    // Our own texts: Qt's would follow the language (and carry a mnemonic).
    QAbstractButton *yes = nullptr;
    if ((request.style & 0x0F) == styleYesNo) {
        yes = box.addButton(QMessageBox::Yes);
        yes->setText("Yes");
        box.addButton(QMessageBox::No)->setText("No");
        box.setDefaultButton((request.style & styleSecondButtonDefault) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.addButton(QMessageBox::Ok)->setText("OK");
    }

    request.tickCount = 0;
    QTimer *trmMsgBox = trmMsgBoxOf(host);
    if (trmMsgBox) {
        trmMsgBox->setInterval(request.tickInterval);
        if (request.autoPressEnabled)
            trmMsgBox->start();
        else
            trmMsgBox->stop();
    }
    // Set before the box's loop runs: no tick can find the box open and
    // messageBoxWindow still empty.
    messageBoxWindow = &box;
    box.exec();
    if (trmMsgBox)
        trmMsgBox->stop();
    if (messageBoxWindow == &box)
        messageBoxWindow = nullptr;
    if (!yes)
        return 1;  // OK
    return box.clickedButton() == yes ? idYes : idNo;
}

void autoPressTick(MessageBoxRequest &request, QTimer &trmMsgBox)
{
    if (!messageBoxWindow)
        return;
    ++request.tickCount;
    if (request.tickCount != request.autoPressTicks)
        return;
    trmMsgBox.stop();
    if (auto *box = qobject_cast<QMessageBox *>(messageBoxWindow.data())) {
        const QMessageBox::StandardButton which = request.autoPressButton == idYes ? QMessageBox::Yes
            : request.autoPressButton == idNo                                      ? QMessageBox::No
                                                                                   : QMessageBox::NoButton;
        if (QAbstractButton *button = box->button(which)) {
            button->setFocus();
            // The box closes as if the user had clicked the button.
            button->click();
        }
    }
    messageBoxWindow = nullptr;
}

}  // namespace modMsgBox
