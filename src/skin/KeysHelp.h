#pragma once

#include <array>
#include <string_view>

// The keys a player can use, as F1 lists them (frmKeys), and as the manual
// page and README list them too: one table, so the three cannot drift apart.
namespace keyshelp {

struct Row
{
    std::string_view where;  // the window the keys work in
    std::string_view keys;
    std::string_view action;
};

inline constexpr std::string_view title = "KEYS";
// The columns' captions, for a reader (the list shows none).
inline constexpr std::array<std::string_view, 3> columnCaptions{"Window", "Keys", "What they do"};
inline constexpr std::string_view closeHint = "Escape, Enter or a click closes this list.";

inline constexpr std::array<Row, 23> rows{{
    {"Stage", "0 to 9", "type a digit of the answer; the cursor moves one cell in the entry direction"},
    {"Stage", "Backspace", "clear the digit under the cursor (the cursor stays)"},
    {"Stage", "Left and Right arrows", "move the cursor one answer cell while it stands on a digit"},
    {"Stage", "Enter",
     "next question (after 10 back to 1); once every question has an answer, finish the stage "
     "(asked first; No by itself after 5 s)"},
    {"Stage", "keypad +", "next question (not past 10)"},
    {"Stage", "keypad -", "previous question (not before 1)"},
    {"Stage", "keypad *",
     "guide marks: mark one more digit column from the units digit; once all are marked, "
     "unmark them from the units side"},
    {"Stage", "keypad /",
     "one-line format: circle the next marked digit of the first number and its partner in the second"},
    {"Results", "Enter or Escape", "FINISH"},
    {"Records", "Up, Down, Page Up, Page Down, Home, End",
     "in the stage list, review another stage; in the type table, show another type"},
    {"Records", "Left and Right",
     "in the stage list, choose a question of the reviewed stage: its keystrokes show under the review"},
    {"Records", "Tab or Shift+Tab", "go between the stage list, the type table, CLEAR, EXPORT and FINISH"},
    {"Records", "Enter or Space", "press the button that has the focus (Enter in a list chooses its row)"},
    {"Records", "Escape", "FINISH"},
    {"Practice", "Up, Down, Page Up, Page Down, Home, End",
     "choose in a list: each operand's digits, the questions, the time limit, the entry direction, where the "
     "questions come from"},
    {"Practice", "Tab or Shift+Tab", "go between the lists, START and FINISH"},
    {"Practice", "Enter", "START (in the list of mistakes: practise that size; on FINISH: FINISH)"},
    {"Practice", "Escape", "FINISH"},
    {"Practice stage", "the keys of the stage",
     "as in a stage; of twenty questions the list shows ten, and going past the tenth shows the other ten"},
    {"Practice results", "Enter or Escape", "back to the practice window"},
    {"Settings", "Ctrl+R", "RECORDS"},
    {"Settings", "Ctrl+P", "PRACTICE"},
    {"Any window", "F1", "this list of keys"},
}};

}  // namespace keyshelp
