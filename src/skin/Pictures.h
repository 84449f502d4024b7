#pragma once

// The program's pictures, drawn at build time by tools/make_pictures and
// embedded as Qt resources (library kalvoret_pictures, resources/). Every picture also
// exists at twice the size under the same name with "@2x" before ".png".

namespace pictures {

struct Picture
{
    const char *resourcePath;
    int width;
    int height;
    // The same picture as the windows load it, where it is kept so:
    // premultiplied 32-bit little-endian 0xAARRGGBB words, row after row,
    // stored uncompressed and read where the program is mapped, with no
    // decoding at start-up.
    const char *pixelsPath = nullptr;
};

inline constexpr Picture templateAtlas{":/atlas.png", 1280, 800};
inline constexpr Picture templateAtlas2x{":/atlas@2x.png", 2560, 1600};
// The same atlas as the windows load it: its pixels as 32-bit little-endian
// 0xffRRGGBB words, row after row, with no header. The single-size pixels are
// stored uncompressed and copied from where the program is mapped, with no
// decoding at start-up; the double-size ones are stored compressed (rcc's
// zstd), which unpacks in a fraction of the time a PNG decode takes.
inline constexpr Picture templateAtlasPixels{":/atlas.rgb32", 1280, 800};
inline constexpr Picture templateAtlasPixels2x{":/atlas@2x.rgb32", 2560, 1600};

// Question format pictures of the settings panel: ticked (D) or empty (B) box.
inline constexpr Picture imgCarpma1D{":/pictures/imgCarpma1D.png", 100, 45, ":/pictures/imgCarpma1D.argb32"};
inline constexpr Picture imgCarpma1B{":/pictures/imgCarpma1B.png", 100, 45, ":/pictures/imgCarpma1B.argb32"};
inline constexpr Picture imgCarpma2D{":/pictures/imgCarpma2D.png", 136, 45, ":/pictures/imgCarpma2D.argb32"};
inline constexpr Picture imgCarpma2B{":/pictures/imgCarpma2B.png", 136, 45, ":/pictures/imgCarpma2B.argb32"};

// Working aids of the answer panel: the guide-mark tick and the digit circles.
inline constexpr Picture pIsaretKlavuz{":/pictures/pIsaretKlavuz.png", 32, 32, ":/pictures/pIsaretKlavuz.argb32"};
inline constexpr Picture optKlavuzBos{":/pictures/optKlavuzBos.png", 20, 20, ":/pictures/optKlavuzBos.argb32"};
inline constexpr Picture optKlavuzDolu{":/pictures/optKlavuzDolu.png", 20, 20, ":/pictures/optKlavuzDolu.argb32"};

// The tick that replaces a correct answer on the results screen.
inline constexpr Picture imgOK{":/pictures/imgOK.png", 20, 20, ":/pictures/imgOK.argb32"};

// Pointer over drawn buttons, format pictures, marks and the web-address label.
inline constexpr Picture handCursor{":/pictures/handCursor.png", 32, 32, ":/pictures/handCursor.argb32"};
inline constexpr int handCursorHotX = 10;  // tip of the index finger
inline constexpr int handCursorHotY = 1;

// Every picture at its normal size.
inline constexpr Picture all[] = {templateAtlas, imgCarpma1D,  imgCarpma1B,   imgCarpma2D, imgCarpma2B,
                                  pIsaretKlavuz, optKlavuzBos, optKlavuzDolu, imgOK,       handCursor};

}  // namespace pictures

// Registers the embedded pictures with Qt's resource system; call it once
// from main() (or a test's initTestCase) before loading any of them. With
// qt_add_resources on the static kalvoret_pictures, Qt links the resource's
// object file straight into every executable that links the library and it
// registers itself at start-up, so this is belt and braces: it names the
// dependency and keeps working if the resource ever ends up inside an archive,
// where the linker would drop it. Calling it again does nothing.
void initPictures();
