#pragma once

// The numbers the grid's events carry for keys, modifiers and mouse buttons.
// The stage's key commands are written in these numbers, in the core as in
// the windows; no Qt here (platform/GridInputCodes.h maps Qt's keys to them).
namespace platform {

// Key codes (GridControl::editorKeyPressed). Digits and letters are their
// upper-case characters; a keypad key has a code apart from its
// main-keyboard twin, because the stage takes the keypad's * / + - as
// commands and refuses the main keyboard's. Enter reads the same on both.
// Any key not listed gives None.
namespace GridKey {
enum Code : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Digit0 = 48,  // Digit0 + d for the digit d
    LetterA = 65,  // LetterA + 25 is Z
    Keypad0 = 96,  // Keypad0 + d for the keypad digit d
    KeypadMultiply = 106,
    KeypadPlus = 107,
    KeypadMinus = 109,
    KeypadPoint = 110,  // the keypad's decimal key, point or comma
    KeypadDivide = 111,
    F1 = 112,  // F1 + 11 is F12
    PlusEquals = 187,  // the main keyboard's = and + key
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
};
}  // namespace GridKey

// Modifier bits of the shift state (editorKeyPressed, mousePressed,
// mouseMoved), added together.
namespace GridShift {
enum Bit : int { Shift = 1, Control = 2, Alt = 4 };
}

// Alignment codes of text and pictures in a cell: 3 x horizontal + vertical
// (horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 centre, 2 bottom).
namespace GridAlign {
enum Code : int {
    LeftTop = 0,
    LeftCentre = 1,
    LeftBottom = 2,
    CentreTop = 3,
    Centre = 4,
    CentreBottom = 5,
    RightTop = 6,
    RightCentre = 7,
    RightBottom = 8,
};
}  // namespace GridAlign

// Mouse button bits (mousePressed: the button pressed; mouseMoved: the
// buttons held).
namespace GridButton {
enum Bit : int { Left = 1, Right = 2, Middle = 4 };
}

// The control characters the editor acts on (editorCharacterTyped); every
// other code from 32 up is a character to type. None discards a character.
namespace GridCharacter {
enum Code : int { None = 0, Backspace = 8, LineFeed = 10, Return = 13, Escape = 27 };
}

}  // namespace platform
