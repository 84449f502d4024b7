#include "platform/GridInputCodes.h"

#include <QTest>

using platform::gridButtons;
using platform::gridCharacterCode;
using platform::gridKeyCode;
using platform::gridShiftState;

class TestGridInputCodes : public QObject
{
    Q_OBJECT

private slots:
    void keyCodes_data();
    void keyCodes();
    void characterCodes_data();
    void characterCodes();
    void shiftAndButtons();
};

void TestGridInputCodes::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("code");

    // The ends of every run of codes, and each key named on its own.
    QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 96;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 105;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << 106;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << 107;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << true << 109;
    QTest::newRow("keypad point") << int(Qt::Key_Period) << true << 110;
    QTest::newRow("keypad comma") << int(Qt::Key_Comma) << true << 110;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << true << 111;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13;
    QTest::newRow("keypad arrow") << int(Qt::Key_Up) << true << 38;
    QTest::newRow("digit 0") << int(Qt::Key_0) << false << 48;
    QTest::newRow("digit 9") << int(Qt::Key_9) << false << 57;
    QTest::newRow("letter A") << int(Qt::Key_A) << false << 65;
    QTest::newRow("letter Z") << int(Qt::Key_Z) << false << 90;
    QTest::newRow("F1") << int(Qt::Key_F1) << false << 112;
    QTest::newRow("F12") << int(Qt::Key_F12) << false << 123;
    QTest::newRow("F13 has none") << int(Qt::Key_F13) << false << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << 8;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false << 9;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << false << 9;
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 13;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << false << 16;
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << false << 17;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << false << 18;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 27;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << 32;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << 33;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << 34;
    QTest::newRow("End") << int(Qt::Key_End) << false << 35;
    QTest::newRow("Home") << int(Qt::Key_Home) << false << 36;
    QTest::newRow("Left") << int(Qt::Key_Left) << false << 37;
    QTest::newRow("Up") << int(Qt::Key_Up) << false << 38;
    QTest::newRow("Right") << int(Qt::Key_Right) << false << 39;
    QTest::newRow("Down") << int(Qt::Key_Down) << false << 40;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << false << 45;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 46;
    QTest::newRow("main keyboard +") << int(Qt::Key_Plus) << false << 187;
    QTest::newRow("main keyboard =") << int(Qt::Key_Equal) << false << 187;
    QTest::newRow("main keyboard comma") << int(Qt::Key_Comma) << false << 188;
    QTest::newRow("main keyboard -") << int(Qt::Key_Minus) << false << 189;
    QTest::newRow("main keyboard point") << int(Qt::Key_Period) << false << 190;
    QTest::newRow("main keyboard /") << int(Qt::Key_Slash) << false << 191;
    QTest::newRow("main keyboard * has none") << int(Qt::Key_Asterisk) << false << 0;
    QTest::newRow("Print has none") << int(Qt::Key_Print) << false << 0;
}

// Guards the key-code table the stage's commands are written in: every run
// ends where it should, the keypad's command keys never read as their
// main-keyboard twins (nor the other way round), and unlisted keys give 0.
void TestGridInputCodes::keyCodes()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, code);

    QCOMPARE(gridKeyCode(key, keypad ? Qt::KeypadModifier : Qt::NoModifier), code);
    // Shift, Ctrl and Alt never change a code.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    QCOMPARE(gridKeyCode(key, held | (keypad ? Qt::KeypadModifier : Qt::NoModifier)), code);
}

void TestGridInputCodes::characterCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("digit") << int(Qt::Key_7) << "7" << int('7');
    QTest::newRow("letter as typed") << int(Qt::Key_A) << "a" << int('a');
    QTest::newRow("first character of a longer text") << int(Qt::Key_unknown) << QString::fromUtf8("\xC3\xA9x") << 0xE9;
    QTest::newRow("Backspace without text") << int(Qt::Key_Backspace) << "" << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 27;
    QTest::newRow("Tab gives none") << int(Qt::Key_Tab) << "\t" << 0;
    QTest::newRow("Delete gives none") << int(Qt::Key_Delete) << "\x7f" << 0;
    QTest::newRow("a control character gives none") << int(Qt::Key_C) << "\x03" << 0;
    QTest::newRow("DEL as text gives none") << int(Qt::Key_unknown) << "\x7f" << 0;
    QTest::newRow("a key without text gives none") << int(Qt::Key_Left) << "" << 0;
}

// Guards which keys reach the character event and with what code: the
// editor's control characters by key, printable text as typed, and no code
// for keys the editor handles itself (Tab, Delete) or control characters.
void TestGridInputCodes::characterCodes()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, code);

    QCOMPARE(gridCharacterCode(key, text), code);
}

// Guards the bits of the shift state and of the mouse buttons: each modifier
// and button has its own bit, they add up, and the keypad flag is not one.
void TestGridInputCodes::shiftAndButtons()
{
    QCOMPARE(gridShiftState(Qt::NoModifier), 0);
    QCOMPARE(gridShiftState(Qt::ShiftModifier), 1);
    QCOMPARE(gridShiftState(Qt::ControlModifier), 2);
    QCOMPARE(gridShiftState(Qt::AltModifier), 4);
    QCOMPARE(gridShiftState(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 5);
    QCOMPARE(gridShiftState(Qt::MetaModifier), 0);

    QCOMPARE(gridButtons(Qt::NoButton), 0);
    QCOMPARE(gridButtons(Qt::LeftButton), 1);
    QCOMPARE(gridButtons(Qt::RightButton), 2);
    QCOMPARE(gridButtons(Qt::MiddleButton), 4);
    QCOMPARE(gridButtons(Qt::LeftButton | Qt::MiddleButton | Qt::BackButton), 5);
}

QTEST_APPLESS_MAIN(TestGridInputCodes)
#include "tst_gridinputcodes.moc"
