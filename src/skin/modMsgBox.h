#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class QWidget;

// The program's Yes/No question: a modal message box with the question
// icon whose buttons read "Yes" and "No" in every language, and which the
// caller can make answer itself after a number of ticks of the box's timer.
namespace modMsgBox {

// What the box returns: the button that closed it.
inline constexpr int idYes = 6;
inline constexpr int idNo = 7;

// Style bits: the Yes and No buttons, and the question icon.
inline constexpr int styleYesNo = 4;
inline constexpr int styleQuestionIcon = 32;
// No, not Yes, the default button: Enter keeps what a question would destroy.
inline constexpr int styleSecondButtonDefault = 256;

// A request, filled by the caller before each box.
struct MessageBoxRequest
{
    QWidget *instanceWindow = nullptr;  // the window asking
    QWidget *ownerWindow = nullptr;  // the window the box is modal to and centred on
    int style = styleYesNo | styleQuestionIcon;  // the first button is the default
    bool autoPressEnabled = false;  // the box's tick timer runs while the box is open
    int autoPressTicks = 0;  // ticks after which the tick presses autoPressButton
    int tickInterval = 1000;  // of the tick timer, in milliseconds
    int autoPressButton = idNo;
    int tickCount = 0;  // ticks counted so far; showMessageBox resets it
    QString caption;
    QString text;
};

// The program's one request, as the callers fill it.
extern MessageBoxRequest messageBoxRequest;

// The program's one request made anew for the Yes/No question `text` that
// `window` asks: modal to it, under the caption "KALVORET", with No as its
// automatic answer every 1000 ms but none armed (the caller arms it before
// showing the box). Clears messageBoxWindow, as before every box.
MessageBoxRequest &newQuestion(QWidget &window, const QString &text);

// The box that is open, null when none is. Set as the box opens; the callers
// clear it before and after each box, and the automatic answer once it has
// answered. The stage clock does not end the stage while it is set.
extern QPointer<QWidget> messageBoxWindow;

// The Yes/No box with the timer of its automatic answer. One object can ask
// any number of questions, one at a time.
class MessageBox : public QObject
{
    Q_OBJECT

public:
    explicit MessageBox(QObject *parent = nullptr);

    // Shows the box modally to request.ownerWindow and waits for its answer
    // in a loop of its own, so every timer of the program keeps ticking
    // meanwhile. While it is open the tick timer runs with
    // request.tickInterval (when request.autoPressEnabled); it is stopped
    // when the box closes. Returns idYes or idNo (Escape or a close request:
    // No). An answer set with setNextAnswer is returned at once instead, no
    // box shown.
    int exec(MessageBoxRequest &request);

    // The automatic answer, for each tick of the timer: counts the tick
    // while a box is open and, at the request's autoPressTicks-th tick,
    // stops the timer, presses the box's autoPressButton and clears
    // messageBoxWindow. A count of 0 or less is never reached: that box
    // waits for the user.
    void tick();

    // The timer whose ticks answer the box, for tests that drive it.
    QTimer &tickTimer() { return m_timer; }

    // For tests: the next box of the program, whichever object asks, answers
    // `answer` without being shown. Used once.
    static void setNextAnswer(int answer);

private:
    QTimer m_timer;
    // The request of the box that is open, null between boxes.
    MessageBoxRequest *m_request = nullptr;
    static std::optional<int> s_nextAnswer;
};

// A box of its own for `request`, for callers with no automatic answer to
// drive: MessageBox::exec.
int showMessageBox(MessageBoxRequest &request);

}  // namespace modMsgBox
