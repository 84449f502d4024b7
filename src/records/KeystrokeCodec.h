#pragma once

#include "records/History.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A question's keystrokes as the history keeps them, in the `keystrokes`
// blob of its row: for each keystroke in order, one byte for its key and
// answer cell, the key's index in "0123456789x>" x 21 + the cell (0..20;
// '0' to '9' a digit typed, 'x' a digit erased, '>' the question becoming
// current, cell 0), then its stage time in milliseconds after the
// keystroke before it (the first: after 0) as a zigzag varint, seven bits a
// byte, low bits first. About three bytes a keystroke.
//
// The same as text, for the CSV export and the spare file: each keystroke as
// KEY:CELL@MILLISECONDS (its own stage time), separated by single spaces.
namespace records::keystrokes {

std::string encode(const std::vector<Keystroke> &keys);
// nullopt for bytes that are not such a list (cut short, an unknown key).
std::optional<std::vector<Keystroke>> decode(std::string_view bytes);
// The same into `list`, its room kept for the next (a reader of many rows);
// false and `list` empty for bytes that are not such a list.
bool decodeInto(std::string_view bytes, std::vector<Keystroke> &list);

std::string toText(const std::vector<Keystroke> &keys);
// The same text added at the end of `text`.
void appendText(std::string &text, const std::vector<Keystroke> &keys);
// nullopt for a text that is not such a list.
std::optional<std::vector<Keystroke>> fromText(std::string_view text);

}  // namespace records::keystrokes
