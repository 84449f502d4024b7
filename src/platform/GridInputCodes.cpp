#include "platform/GridInputCodes.h"

namespace platform {

namespace {

// The keypad's own codes, None for a key that reads as on the main keyboard
// (Enter and the keypad's arrows with Num Lock off).
int keypadCode(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return GridKey::Keypad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return GridKey::KeypadMultiply;
    case Qt::Key_Plus:
        return GridKey::KeypadPlus;
    case Qt::Key_Minus:
        return GridKey::KeypadMinus;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return GridKey::KeypadPoint;
    case Qt::Key_Slash:
        return GridKey::KeypadDivide;
    default:
        return GridKey::None;
    }
}

}  // namespace

int gridKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const int code = keypadCode(qtKey); code != GridKey::None)
            return code;
    }
    // Qt numbers digits and upper-case letters by their characters, as our codes do.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return GridKey::Digit0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return GridKey::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return GridKey::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return GridKey::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return GridKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GridKey::Enter;
    case Qt::Key_Shift:
        return GridKey::Shift;
    case Qt::Key_Control:
        return GridKey::Control;
    case Qt::Key_Alt:
        return GridKey::Alt;
    case Qt::Key_Escape:
        return GridKey::Escape;
    case Qt::Key_Space:
        return GridKey::Space;
    case Qt::Key_PageUp:
        return GridKey::PageUp;
    case Qt::Key_PageDown:
        return GridKey::PageDown;
    case Qt::Key_End:
        return GridKey::End;
    case Qt::Key_Home:
        return GridKey::Home;
    case Qt::Key_Left:
        return GridKey::Left;
    case Qt::Key_Up:
        return GridKey::Up;
    case Qt::Key_Right:
        return GridKey::Right;
    case Qt::Key_Down:
        return GridKey::Down;
    case Qt::Key_Insert:
        return GridKey::Insert;
    case Qt::Key_Delete:
        return GridKey::Delete;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return GridKey::PlusEquals;
    case Qt::Key_Comma:
        return GridKey::Comma;
    case Qt::Key_Minus:
        return GridKey::Minus;
    case Qt::Key_Period:
        return GridKey::Period;
    case Qt::Key_Slash:
        return GridKey::Slash;
    default:
        return GridKey::None;
    }
}

int gridShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? GridShift::Shift : 0)
        | (modifiers & Qt::ControlModifier ? GridShift::Control : 0)
        | (modifiers & Qt::AltModifier ? GridShift::Alt : 0);
}

int gridButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? GridButton::Left : 0) | (buttons & Qt::RightButton ? GridButton::Right : 0)
        | (buttons & Qt::MiddleButton ? GridButton::Middle : 0);
}

int gridCharacterCode(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return GridCharacter::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GridCharacter::Return;
    case Qt::Key_Escape:
        return GridCharacter::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return GridCharacter::None;
    default:
        break;
    }
    if (text.isEmpty())
        return GridCharacter::None;
    const int code = text.front().unicode();
    return code >= 32 && code != 127 ? code : GridCharacter::None;
}

}  // namespace platform
