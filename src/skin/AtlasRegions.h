#pragma once

// The template atlas: one 1280 x 800 picture of an empty skinned window, plus
// every piece the windows, drawn buttons and the control strip copy out of it.
// Pure data, no Qt: the picture generator, the windows and the tests all read
// the same numbers from here.

#include <array>
#include <cstdint>

namespace atlas {

struct Rect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr int right() const { return x + w - 1; }
    constexpr int bottom() const { return y + h - 1; }
    // The same rectangle from its row `rows` down (a stage-look piece).
    constexpr Rect fromRow(int rows, int height) const { return {x, y + rows, w, height}; }
};

using Colour = std::uint32_t;  // 0xRRGGBB

inline constexpr int width = 1280;
inline constexpr int height = 800;

// The atlas as a window: margin outside a 1-pixel outline, interior inside.
inline constexpr int topMargin = 23;
inline constexpr int sideMargin = 15;  // left, right and bottom
inline constexpr Rect windowOutline{sideMargin, topMargin, width - 2 * sideMargin, height - topMargin - sideMargin};
inline constexpr int windowCornerRadius = 10;
// A window's interior begins this many pixels in from its left and right
// sides: past the margin, the outline and the line just inside it.
inline constexpr int windowInteriorInset = sideMargin + 2;

// The stage and results windows start this many rows below the settings
// window's top, so their look starts this many rows lower in the header.
inline constexpr int stageLookOffset = 25;

// ---- Colours -------------------------------------------------------------

inline constexpr Colour marginColour = 0x9BB9E0;
inline constexpr Colour interiorColour = 0xC5D6ED;
inline constexpr Colour outlineColour = 0x969A92;  // top and left outline
inline constexpr Colour outlineInnerColour = 0xA0AEC0;  // just inside it
inline constexpr Colour highlightColour = 0xDBE5F2;  // right and bottom outline
inline constexpr Colour headerOutlineColour = 0x9A9E96;
inline constexpr Colour headerOutlineInnerColour = 0xAFBAC9;
inline constexpr Colour headerBarColour = 0xD7E5F8;
inline constexpr Colour separatorColour = 0x8893A3;
inline constexpr Colour belowSeparatorColour = 0xB0C0D4;

// Control frame rings, listed in increasing atlas y (top, bottom rows) or x
// (left, right columns). Top and left are darkest outside, right and bottom
// darkest next to the control.
inline constexpr std::array<Colour, 4> frameTopRowColours{0x78797A, 0xC2C3C5, 0xF5F6F8, 0xF8F9FB};
inline constexpr std::array<Colour, 4> frameBottomRowColours{0x78797A, 0xC2C3C5, 0xF5F6F8, 0xF8F9FB};
inline constexpr std::array<Colour, 4> frameLeftColumnColours{0x9B9B9D, 0xD4D6D8, 0xF3F5F7, 0xF4F6F8};
inline constexpr std::array<Colour, 4> frameRightColumnColours{0x9B9B9D, 0xD4D6D8, 0xF3F5F7, 0xF4F6F8};
inline constexpr Colour frameFillColour = 0x6B99D8;  // covered by the control, never seen

inline constexpr Colour glyphColour = 0x406DA9;
inline constexpr Colour glyphBackgroundColour = marginColour;
inline constexpr Colour glyphGreyedColour = 0xDBDBDB;

// ---- Rows of the header, counted from the top of the header top tile -----

inline constexpr int headerOutlineRow = 23;
inline constexpr int headerOutlineInnerRow = 24;
inline constexpr int headerBarFirstRow = 25;
inline constexpr int headerBarLastRow = 50;
inline constexpr int separatorRow = 51;
inline constexpr int belowSeparatorRow = 52;
inline constexpr int headerInteriorFirstRow = 53;
inline constexpr int headerHeight = 97;

// ---- Window frame tiles and corners ----------------------------------------

inline constexpr Rect settingsTopTile{220, 0, 10, headerHeight};
inline constexpr Rect headerTopTile{400, 97, 10, headerHeight};
inline constexpr Rect stageTopTile = headerTopTile.fromRow(stageLookOffset, 35);
inline constexpr Rect bottomTile{50, height - 20, 10, 20};
inline constexpr Rect leftTile{0, 260, 20, 10};
inline constexpr Rect rightTile{width - 20, 260, 20, 10};

inline constexpr Rect settingsTopLeftCorner{0, 0, 50, 50};
inline constexpr Rect settingsTopRightCorner{width - 30, 0, 30, 60};
inline constexpr Rect bottomLeftCorner{0, height - 40, 40, 40};
inline constexpr Rect bottomRightCorner{width - 40, height - 40, 40, 40};

// ---- Header picture and the pieces cut from it ----------------------------

inline constexpr Rect headerPicture{195, 97, 257, headerHeight};
inline constexpr Rect headerLeftPieceBackground{195, 97, 195, headerHeight};
inline constexpr Rect headerRightPieceBackground{422, 97, 30, headerHeight};
inline constexpr Rect headerLeftPieceStage{195, 97 + stageLookOffset, 200, 72};
inline constexpr Rect headerRightPieceStage{422, 97 + stageLookOffset, 30, 46};

// ---- Settings look pictures --------------------------------------------------

inline constexpr Rect productLogo{68, 241, 435, 300};
inline constexpr Rect sloganPicture{728, 241, 436, 45};

// ---- Clock plate: two caps and a middle column repeated between them ------

inline constexpr Rect clockPlateLeftCap{474, 97, 69, 57};
inline constexpr Rect clockPlateMiddleColumn{545, 97, 2, 57};
inline constexpr Rect clockPlateRightCap{610, 97, 69, 57};
inline constexpr int clockPlateSeparatorRow = 55;  // then belowSeparatorColour on row 56

// ---- Frame box and the control frame pieces cut from its border -----------

inline constexpr Rect frameBox{544, 282, 116, 87};
inline constexpr int frameRingWidth = 4;

inline constexpr Rect frameTopEdgeCell{562, 282, 4, 4};
inline constexpr Rect frameBottomEdgeCell{562, 365, 4, 4};
inline constexpr Rect frameLeftEdgeCell{544, 303, 4, 4};
inline constexpr Rect frameRightEdgeCell{656, 303, 4, 4};
inline constexpr Rect frameTopLeftCorner{544, 282, 10, 10};
inline constexpr Rect frameTopRightCorner{650, 282, 10, 10};
inline constexpr Rect frameBottomLeftCorner{544, 359, 10, 10};
inline constexpr Rect frameBottomRightCorner{650, 359, 10, 10};

// ---- Window control glyphs: 17 x 15 cells -----------------------------------

inline constexpr Rect glyphRegion{89, 179, 102, 45};
inline constexpr int glyphWidth = 17;
inline constexpr int glyphHeight = 15;

inline constexpr int glyphUpDown = 89;  // backdrop on/off
inline constexpr int glyphMinimise = 106;
inline constexpr int glyphRestore = 123;  // drawn, not used by the strip
inline constexpr int glyphMaximise = 140;  // drawn, not used by the strip
inline constexpr int glyphClose = 157;
inline constexpr int glyphGreyedMaximise = 174;  // normal row only

inline constexpr int glyphNormal = 179;
inline constexpr int glyphHover = 194;
inline constexpr int glyphPressed = 209;

constexpr Rect glyphCell(int column, int row)
{
    return {column, row, glyphWidth, glyphHeight};
}

// ---- Drawn push buttons: 180 x 50 looks, one above the other --------------

inline constexpr Rect buttonPieces{68, 593, 180, 150};
inline constexpr Rect paleButtonLook{68, 543, 180, 50};  // drawn, not used by the buttons
inline constexpr int buttonHeight = 50;
inline constexpr int buttonEndWidth = 20;
inline constexpr int buttonSliceWidth = 10;

struct ButtonLook
{
    char state;  // 'N', 'H' or 'P'
    Rect picture;  // the whole 180 x 50 look
    Rect leftEnd;
    Rect middleSlice;
    Rect rightEnd;
    Colour captionColour;
};

constexpr ButtonLook makeButtonLook(char state, int y, Colour caption)
{
    return {state,
            {68, y, 180, buttonHeight},
            {68, y, buttonEndWidth, buttonHeight},
            {90, y, buttonSliceWidth, buttonHeight},
            {228, y, buttonEndWidth, buttonHeight},
            caption};
}

inline constexpr std::array<ButtonLook, 3> buttonLooks{
    makeButtonLook('N', 593, 0x000000),  // blue
    makeButtonLook('H', 643, 0x404000),  // pale yellow
    makeButtonLook('P', 693, 0x404000),  // green
};

// nullptr for any other state: such a button draws nothing.
constexpr const ButtonLook *buttonLook(char state)
{
    for (const ButtonLook &look : buttonLooks)
        if (look.state == state)
            return &look;
    return nullptr;
}

}  // namespace atlas
