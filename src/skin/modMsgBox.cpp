#include "skin/modMsgBox.h"

#include "skin/MessageBoxTexts.h"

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

// The box's description says when it answers by itself, for a reader: it
// shows nothing of it.
void describeAutoAnswer(QWidget &box, const MessageBoxRequest &request)
{
    if (!request.autoPressEnabled)
        return;
    const char *button = request.autoPressButton == idYes ? "Yes" : "No";
    box.setAccessibleDescription(QString::fromStdString(
        autoAnswerText(button, request.autoPressTicks - request.tickCount, request.tickInterval)));
}

}  // namespace

std::optional<int> MessageBox::s_nextAnswer;

MessageBox::MessageBox(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBox::tick);
}

void MessageBox::setNextAnswer(int answer)
{
    s_nextAnswer = answer;
}

int MessageBox::exec(MessageBoxRequest &request)
{
    if (s_nextAnswer) {
        const int answer = *s_nextAnswer;
        s_nextAnswer.reset();
        return answer;
    }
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
    describeAutoAnswer(box, request);
    m_request = &request;
    m_timer.setInterval(request.tickInterval);
    if (request.autoPressEnabled)
        m_timer.start();
    else
        m_timer.stop();
    // Set before the box's loop runs: no tick can find the box open and
    // messageBoxWindow still empty.
    messageBoxWindow = &box;
    box.exec();
    m_timer.stop();
    m_request = nullptr;
    if (messageBoxWindow == &box)
        messageBoxWindow = nullptr;
    if (!yes)
        return 1;  // OK
    return box.clickedButton() == yes ? idYes : idNo;
}

void MessageBox::tick()
{
    if (!messageBoxWindow || !m_request)
        return;
    MessageBoxRequest &request = *m_request;
    ++request.tickCount;
    if (request.tickCount != request.autoPressTicks) {
        describeAutoAnswer(*messageBoxWindow, request);
        return;
    }
    m_timer.stop();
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

int showMessageBox(MessageBoxRequest &request)
{
    MessageBox box;
    return box.exec(request);
}

}  // namespace modMsgBox
