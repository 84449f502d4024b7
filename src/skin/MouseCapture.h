#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace skin {

// The mouse capture our drawn controls rely on: while a control holds it, the
// pointer leaving the control still reaches it as a move outside, so a hover
// or pressed look can fall back to normal.
//
// There is one capture in the program, as with a window system's: taking it
// for one control takes it from any other, which keeps its hot look until
// its own next click or move outside (it never hears of the loss).
//
// Qt reports moves only over a widget (or anywhere while a mouse button is
// held); the leave event stands in for the moves outside that an idle
// pointer would otherwise not report: when the control holding the capture
// sees the pointer leave, `pointerLeft` runs, and it acts as a move outside.
// No real mouse grab is taken: a grab would route every press in the program
// to the control, and a press outside must reach whatever lies there.
class MouseCapture : public QObject
{
public:
    MouseCapture(QWidget &control, std::function<void()> pointerLeft);

    // The capture for this control, taken from whichever control held it.
    void take();
    // Released only when this control holds it.
    void release();
    bool held() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_control;
    std::function<void()> m_pointerLeft;
};

}  // namespace skin
