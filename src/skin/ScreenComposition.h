#pragma once

#include "platform/Surface.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

// How a window is painted from the template atlas: its frame (bands of tiles,
// corners and a header in one of three looks), titles drawn with a white
// highlight, and the 4-pixel bevel around its panels and grids.
namespace skin {

enum class Look {
    Settings,  // the settings window while no stage is open
    CompetitionBackground,  // the settings window behind a stage: a header
    Stage,  // the stage and results windows
};

// The template atlas for a surface of that device pixel ratio (the double-size
// atlas above a ratio of 1). Loaded once.
const QImage &pSablon(qreal devicePixelRatio);
// Starts unpacking the atlas of that ratio on another thread, so start-up
// does not wait for it.
void preloadTemplateAtlas(qreal devicePixelRatio);

void copyFromAtlas(platform::Surface &surface, const atlas::Rect &region, int x, int y);

// One of the program's pictures (skin/Pictures.h): from its stored pixels
// where it has them, else read as the PNG it is, without asking every
// installed image plugin whether it knows the file first, which loads them
// all (and their libraries) at start-up.
QPixmap loadPicture(const pictures::Picture &picture);

// Clears `window`'s persistent layer and draws into it the frame of `look`:
// top, bottom, left and right bands of tiles, then the look's top pieces and
// the bottom corners. Shown at the caller's refresh.
void drawWindowFrame(platform::Surface &window, Look look);
// A title drawn twice, first in white into `highlight`, then in `colour` into
// `rect`, with the window's current font, one line at each rectangle's top.
void drawTitle(platform::Surface &window, const QString &text, const QRect &highlight, const QRect &rect,
               const QColor &colour, platform::Surface::TextAlign align);

// The frame of the stage look with the titles of the stage and results
// windows: "MENTAL MULTIPLICATIONS" in navy at the header's left and `title`
// in red at its right, into the window's persistent layer.
void drawStageLook(platform::Surface &window, const QString &title);

// The control frame around a control at `control` (in the window's pixels):
// edge cells around the 4-pixel ring, then the four corners, into the
// window's persistent layer, refreshed at the end.
void drawControlFrame(platform::Surface &window, const QRect &control);

}  // namespace skin
