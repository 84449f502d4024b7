#pragma once

#include "platform/PixelRect.h"

#include <optional>

// The settings screen's plain rules: where the window stands on a screen, and
// which question format follows a choice of question type or a click on a
// format picture. The settings window applies them to its widgets.
namespace settings {

// The settings window's place on a screen. Only the height counts: lower than
// 768 pixels there is no place (the program shows its message and ends);
// 768 to 799 the window fills the screen; 800 or more it is 1280 x 800,
// centred (an odd pixel left over goes below and to the right).
std::optional<platform::PixelRect> settingsWindowRect(const platform::PixelRect &screen);

// The four format pictures: format 1 (operands stacked) and format 2
// (operands on one line), each ticked when chosen or empty when offered.
enum class FormatPicture { imgCarpma1D, imgCarpma1B, imgCarpma2D, imgCarpma2B };

// Format 2 is offered for "3 x 3" to "8 x 8" only: question type index
// `questionType` 0..5.
bool formatTwoOffered(int questionType);

// Whether `picture` shows for the current format and question type: the
// chosen format ticked, the other one empty beside it when it is offered.
bool formatPictureVisible(FormatPicture picture, int questionFormat, int questionType);

// The format after a new question type is chosen: back to 1 beyond "8 x 8".
int formatAfterTypeChoice(int questionFormat, int questionType);

// The format after a click on a visible picture: the other one of the pair.
// nullopt when the click does nothing (the ticked format 1 while format 2 is
// not offered); the pictures then stay as they are.
std::optional<int> formatAfterPictureClick(FormatPicture picture, int questionType);

}  // namespace settings
