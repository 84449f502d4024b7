// make_pictures OUTPUT_DIR
//
// Draws the template atlas (atlas.png, atlas@2x.png, and the same pixels as
// the windows load them: atlas.rgb32, atlas@2x.rgb32) and the program's small
// pictures (pictures/*.png and their @2x twins) into OUTPUT_DIR. Everything is
// drawn from code at logical atlas coordinates; the @2x pictures come from the
// same code under a 2x scale, so pieces that must line up do so at both sizes.
// Runs at build time on the offscreen platform.
// It also draws the program's icon at each size of the desktop's icon theme
// (icons/NxN.png), each size on its own pixel grid.

#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using atlas::Colour;

QColor rgb(Colour c)
{
    return QColor::fromRgb(QRgb(c));
}

QRect toQRect(const atlas::Rect &r)
{
    return QRect(r.x, r.y, r.w, r.h);
}

QFont face(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The windows' own face.
QFont tahoma(int pixelSize)
{
    return face(QStringLiteral("Tahoma"), pixelSize);
}

// Tahoma's wider, heavier sibling, for the product name in the logos.
QFont verdana(int pixelSize)
{
    return face(QStringLiteral("Verdana"), pixelSize);
}

// The largest size up to the font's own at which `text` fits `maxWidth`.
QFont fitted(QFont font, const QString &text, qreal maxWidth)
{
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > maxWidth)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// Text in the program's title style: a white copy below and to the right.
void drawEmbossedText(QPainter &p, const QRectF &box, int flags, const QString &text, const QColor &colour,
                      qreal offset = 1)
{
    p.setPen(Qt::white);
    p.drawText(box.translated(offset, offset), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// A one-pixel-wide texture whose rows carry the header colours, for filling
// curved shapes whose rows must still match the header tiles exactly.
QBrush rowBands(int rows, const std::vector<std::pair<int, Colour>> &firstRowAndColour)
{
    QImage band(1, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        Colour c = firstRowAndColour.front().second;
        for (const auto &[first, colour] : firstRowAndColour)
            if (y >= first)
                c = colour;
        band.setPixel(0, y, QRgb(c) | 0xFF000000u);
    }
    return QBrush(band);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// A raised outline in the window's manner. shape(d) is the outline moved d
// pixels inwards. Inside each dark zone the outer ring takes the zone's dark
// colour and the second ring its inner colour; elsewhere (right and bottom
// sides) the outer ring is the highlight and there is no second ring.
struct DarkZone
{
    QPainterPath zone;
    Colour outer;
    Colour inner;
};

void paintRaisedOutline(QPainter &p, const std::function<QPainterPath(qreal)> &shape,
                        const std::vector<DarkZone> &darkZones, const QBrush &content)
{
    p.fillPath(shape(0), rgb(atlas::highlightColour));
    for (const DarkZone &z : darkZones) {
        p.save();
        p.setClipPath(z.zone, Qt::IntersectClip);
        p.fillPath(shape(0), rgb(z.outer));
        p.restore();
    }
    p.fillPath(shape(1), content);
    for (const DarkZone &z : darkZones) {
        p.save();
        p.setClipPath(z.zone, Qt::IntersectClip);
        p.fillPath(shape(1), rgb(z.inner));
        p.restore();
    }
    p.fillPath(shape(2), content);
}

// Pixel art: '#' is drawn in `ink`, anything else is left alone.
void drawBitmap(QPainter &p, int x, int y, const std::vector<const char *> &rows, const QColor &ink)
{
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; rows[r][c] != '\0'; ++c)
            if (rows[r][c] == '#')
                p.fillRect(QRect(x + c, y + r, 1, 1), ink);
}

// ---- The empty window that makes up the atlas ------------------------------

// Margin, rounded outline (dark at the top and left with a paler line inside
// it, highlight at the right and bottom), interior. The settings tiles and the
// four window corners are cut from this.
void drawEmptyWindow(QPainter &p)
{
    using namespace atlas;
    p.fillRect(QRect(0, 0, width, height), rgb(marginColour));

    const QRectF outline(windowOutline.x, windowOutline.y, windowOutline.w, windowOutline.h);
    auto shape = [&](qreal d) {
        QPainterPath path;
        const qreal r = windowCornerRadius - d;
        path.addRoundedRect(outline.adjusted(d, d, -d, -d), r, r);
        return path;
    };
    // The dark sides end on the diagonals through the top-right and the
    // bottom-left corners' centres.
    const QPointF topRight(outline.right() - windowCornerRadius, outline.top() + windowCornerRadius);
    const QPointF bottomLeft(outline.left() + windowCornerRadius, outline.bottom() - windowCornerRadius);
    const qreal trSum = topRight.x() + topRight.y();
    const qreal blSum = bottomLeft.x() + bottomLeft.y();
    const QPainterPath darkSides = polygonPath({{-1, -1}, {trSum + 1, -1}, topRight, bottomLeft, {-1, blSum + 1}});

    paintRaisedOutline(p, shape, {{darkSides, outlineColour, outlineInnerColour}}, QBrush(rgb(interiorColour)));
}

// ---- Header picture -----------------------------------------------------------

// Where the header tab's curved left end starts on the body's top edge, and
// its geometry, in header-picture coordinates.
constexpr qreal tabFilletCentreX = 128;  // left of it the body's outline
constexpr qreal tabFilletRadius = 12;
constexpr qreal tabShoulderRadius = 14;
constexpr qreal bodyCornerRadius = 8;
constexpr qreal tabCornerRadius = 10;

// The small product logo: a blue disc with a multiplication sign.
void drawEmblem(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    QRadialGradient shade(r.center() - QPointF(w * 0.18, w * 0.22), w * 0.8);
    shade.setColorAt(0, QColor(0x9C, 0xC4, 0xF4));
    shade.setColorAt(0.55, QColor(0x4A, 0x7D, 0xC4));
    shade.setColorAt(1, QColor(0x1F, 0x46, 0x86));
    p.setPen(QPen(QColor(0x1B, 0x3A, 0x6B), qMax<qreal>(1, w / 36)));
    p.setBrush(shade);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), qMax<qreal>(1, w / 45)));
    p.drawEllipse(r.adjusted(w * 0.09, w * 0.09, -w * 0.09, -w * 0.09));

    const QPointF c = r.center();
    const qreal arm = w * 0.2;
    p.setPen(QPen(QColor(0x10, 0x2A, 0x55, 110), w * 0.14, Qt::SolidLine, Qt::RoundCap));
    const QPointF drop(w * 0.02, w * 0.03);
    p.drawLine(c + drop + QPointF(-arm, -arm), c + drop + QPointF(arm, arm));
    p.drawLine(c + drop + QPointF(arm, -arm), c + drop + QPointF(-arm, arm));
    p.setPen(QPen(Qt::white, w * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
    p.setPen(Qt::NoPen);
}

// The competition header: margin with the small logo on the left, the body's
// top edge on row 51, and the header bar as a tab rising from it to row 23,
// running to a rounded corner and the right margin. The header top tile, the
// stage top tile and the four header pieces are all cut from this one
// picture, so they agree wherever they meet.
void drawHeaderPicture(QPainter &p)
{
    using namespace atlas;
    const Rect &pic = headerPicture;
    p.save();
    p.translate(pic.x, pic.y);
    p.setClipRect(QRect(0, 0, pic.w, pic.h));
    p.fillRect(QRect(0, 0, pic.w, pic.h), rgb(marginColour));

    const qreal left = sideMargin;  // body's left outline column
    const qreal right = pic.w - sideMargin;  // just right of the right outline
    const qreal top = headerOutlineRow;  // tab's top outline row
    const qreal bodyTop = separatorRow;  // body's top outline row
    const qreal below = pic.h + 10;  // the shape runs on past the picture
    const qreal c1y = bodyTop - tabFilletRadius;
    const qreal sideX = tabFilletCentreX + tabFilletRadius;
    const qreal c2x = sideX + tabShoulderRadius;
    const qreal c2y = top + tabShoulderRadius;
    const qreal c3x = right - tabCornerRadius;
    const qreal c3y = top + tabCornerRadius;

    auto shape = [=](qreal d) {
        QPainterPath path;
        path.moveTo(left + d, below);
        path.lineTo(left + d, bodyTop + bodyCornerRadius);
        const qreal rb = bodyCornerRadius - d;
        const QPointF cb(left + bodyCornerRadius, bodyTop + bodyCornerRadius);
        path.arcTo(QRectF(cb.x() - rb, cb.y() - rb, 2 * rb, 2 * rb), 180, -90);
        // The tab's foot curves up out of the body's top edge...
        const qreal r1 = tabFilletRadius + d;
        path.arcTo(QRectF(tabFilletCentreX - r1, c1y - r1, 2 * r1, 2 * r1), 270, 90);
        // ...and its shoulder rounds over into the top edge.
        const qreal r2 = tabShoulderRadius - d;
        path.arcTo(QRectF(c2x - r2, c2y - r2, 2 * r2, 2 * r2), 180, -90);
        const qreal r3 = tabCornerRadius - d;
        path.arcTo(QRectF(c3x - r3, c3y - r3, 2 * r3, 2 * r3), 90, -90);
        path.lineTo(right - d, below);
        path.closeSubpath();
        return path;
    };

    const QPainterPath bodyZone
        = polygonPath({{-10, -10}, {tabFilletCentreX, -10}, {tabFilletCentreX, below}, {-10, below}});
    const qreal diag = c3x + c3y;  // the top-right corner turns light past its diagonal
    const QPainterPath tabZone
        = polygonPath({{tabFilletCentreX, -10}, {diag + 10, -10}, {c3x, c3y}, {c3x, below}, {tabFilletCentreX, below}});
    const QBrush content = rowBands(pic.h,
                                    {{0, headerBarColour},
                                     {separatorRow, separatorColour},
                                     {belowSeparatorRow, belowSeparatorColour},
                                     {headerInteriorFirstRow, interiorColour}});
    paintRaisedOutline(
        p, shape,
        {{bodyZone, outlineColour, outlineInnerColour}, {tabZone, headerOutlineColour, headerOutlineInnerColour}},
        content);

    drawEmblem(p, QRectF(22, 9, 30, 30));
    const QRectF nameBox(57, 8, tabFilletCentreX - 57, 32);
    p.setFont(fitted(verdana(14), QStringLiteral("KALVORET"), nameBox.width() - 2));
    drawEmbossedText(p, nameBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KALVORET"),
                     QColor(0x1F, 0x4F, 0x95));
    p.restore();
}

// ---- Clock plate ------------------------------------------------------------

// A tab in header-bar colour hanging from the separator line: the separator
// follows its curved sides down to a flat bottom edge on row 55, with the
// pale #B0C0D4 line just outside it. The left cap, the middle column and the
// right cap (its mirror) are cut from one plate.
void drawClockPlate(QPainter &p)
{
    using namespace atlas;
    const int x0 = clockPlateLeftCap.x;
    const int y0 = clockPlateLeftCap.y;
    const qreal w = clockPlateRightCap.right() + 1 - x0;
    const int h = clockPlateLeftCap.h;
    constexpr qreal footX = 4;  // where the side starts to curve down
    constexpr qreal footRadius = 18;
    constexpr qreal kneeRadius = 28;
    const qreal bottom = clockPlateSeparatorRow;

    p.save();
    p.translate(x0, y0);
    p.setClipRect(QRectF(0, 0, w, h));
    p.fillRect(QRectF(0, 0, w, h), rowBands(h, {{0, separatorColour}, {1, belowSeparatorColour}, {2, interiorColour}}));

    // The header bar grown by e pixels: everything above row e, plus the plate.
    auto barGrownBy = [=](qreal e) {
        const qreal r1 = footRadius - e;
        const qreal r2 = kneeRadius + e;
        const qreal kneeX = footX + footRadius + kneeRadius;
        const qreal kneeY = bottom - kneeRadius;
        QPainterPath path;
        path.moveTo(-10, -10);
        path.lineTo(-10, e);
        path.arcTo(QRectF(footX - r1, footRadius - r1, 2 * r1, 2 * r1), 90, -90);
        path.arcTo(QRectF(kneeX - r2, kneeY - r2, 2 * r2, 2 * r2), 180, 90);
        path.arcTo(QRectF(w - kneeX - r2, kneeY - r2, 2 * r2, 2 * r2), 270, 90);
        path.arcTo(QRectF(w - footX - r1, footRadius - r1, 2 * r1, 2 * r1), 180, -90);
        path.lineTo(w + 10, e);
        path.lineTo(w + 10, -10);
        path.closeSubpath();
        return path;
    };
    p.fillPath(barGrownBy(2), rgb(belowSeparatorColour));
    p.fillPath(barGrownBy(1), rgb(separatorColour));
    p.fillPath(barGrownBy(0), rgb(headerBarColour));
    p.restore();
}

// ---- Settings look pictures ----------------------------------------------------

void drawProductLogo(QPainter &p)
{
    using namespace atlas;
    const Rect &r = productLogo;
    p.save();
    p.translate(r.x, r.y);
    p.fillRect(QRect(0, 0, r.w, r.h), rgb(interiorColour));

    const qreal cx = r.w / 2.0;
    // A soft light halo behind the emblem.
    QRadialGradient halo(QPointF(cx, 82), 110);
    halo.setColorAt(0, QColor(255, 255, 255, 170));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(cx, 82), 110, 78);
    drawEmblem(p, QRectF(cx - 64, 16, 128, 128));

    const QString name = QStringLiteral("KALVORET");
    p.setFont(fitted(verdana(64), name, r.w - 30));
    drawEmbossedText(p, QRectF(0, 148, r.w, 82), Qt::AlignHCenter | Qt::AlignVCenter, name, QColor(0x1F, 0x4F, 0x95),
                     2);

    const QString subtitle = QStringLiteral("MENTAL MULTIPLICATIONS");
    QFont small = tahoma(24);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(fitted(small, subtitle, r.w - 24));
    drawEmbossedText(p, QRectF(0, 228, r.w, 36), Qt::AlignHCenter | Qt::AlignVCenter, subtitle,
                     QColor(0xC0, 0x00, 0x00));

    // A rule with a small multiplication sign in its middle.
    p.setPen(QPen(QColor(0x6B, 0x99, 0xD8), 2));
    p.drawLine(QPointF(40, 281), QPointF(cx - 18, 281));
    p.drawLine(QPointF(cx + 18, 281), QPointF(r.w - 40, 281));
    p.setPen(QPen(QColor(0x40, 0x6D, 0xA9), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 5, 276), QPointF(cx + 5, 286));
    p.drawLine(QPointF(cx + 5, 276), QPointF(cx - 5, 286));
    p.restore();
}

void drawSloganPicture(QPainter &p)
{
    using namespace atlas;
    const Rect &r = sloganPicture;
    p.save();
    p.translate(r.x, r.y);
    p.fillRect(QRect(0, 0, r.w, r.h), rgb(interiorColour));
    const QString slogan = QStringLiteral("Train your mind, one product at a time");
    p.setFont(fitted(tahoma(22), slogan, r.w - 16));
    drawEmbossedText(p, QRectF(0, 0, r.w, r.h), Qt::AlignCenter, slogan, QColor(0x00, 0x00, 0x80));
    p.restore();
}

// ---- Frame box --------------------------------------------------------------

// A box whose 4-pixel border is the control frame. Where two sides meet, a
// pixel belongs to the side whose outer edge is nearer (top and bottom win a
// tie), giving mitred corners.
void drawFrameBox(QPainter &p)
{
    using namespace atlas;
    const Rect &b = frameBox;
    const int ring = frameRingWidth;
    p.fillRect(toQRect(b), rgb(frameFillColour));
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) {
            const int fromTop = y, fromBottom = b.h - 1 - y;
            const int fromLeft = x, fromRight = b.w - 1 - x;
            const int vertical = std::min(fromTop, fromBottom);
            const int horizontal = std::min(fromLeft, fromRight);
            if (std::min(vertical, horizontal) >= ring)
                continue;
            Colour c;
            if (vertical <= horizontal)
                c = fromTop <= fromBottom ? frameTopRowColours[y] : frameBottomRowColours[y - (b.h - ring)];
            else
                c = fromLeft <= fromRight ? frameLeftColumnColours[x] : frameRightColumnColours[x - (b.w - ring)];
            p.fillRect(QRect(b.x + x, b.y + y, 1, 1), rgb(c));
        }
    }
}

// ---- Window control glyphs ------------------------------------------------------

const std::vector<const char *> upDownGlyph{
    ".................", ".................", "........#........", ".......###.......", "......#####......",
    ".....#######.....", "........#........", "........#........", "........#........", ".....#######.....",
    "......#####......", ".......###.......", "........#........", ".................", ".................",
};
const std::vector<const char *> minimiseGlyph{
    ".................", ".................", ".................", ".................", ".................",
    ".................", ".................", ".................", ".................", ".................",
    ".....#######.....", ".....#######.....", ".................", ".................", ".................",
};
const std::vector<const char *> restoreGlyph{
    ".................", ".................", ".......#######...", ".......#######...", ".......#.....#...",
    ".....#######.#...", ".....#######.#...", ".....#.....###...", ".....#.....#.....", ".....#.....#.....",
    ".....#.....#.....", ".....#######.....", ".................", ".................", ".................",
};
const std::vector<const char *> maximiseGlyph{
    ".................", ".................", "....#########....", "....#########....", "....#.......#....",
    "....#.......#....", "....#.......#....", "....#.......#....", "....#.......#....", "....#.......#....",
    "....#.......#....", "....#########....", ".................", ".................", ".................",
};
const std::vector<const char *> closeGlyph{
    ".................", ".................", "....##.....##....", ".....##...##.....", "......##.##......",
    ".......###.......", "......##.##......", ".....##...##.....", "....##.....##....", ".................",
    ".................", ".................", ".................", ".................", ".................",
};

// The glossy light-blue button behind a hovered glyph, or the same button
// shaded the other way when pressed.
void drawGlyphButton(QPainter &p, const atlas::Rect &cell, bool pressed)
{
    const QRectF box(cell.x + 0.5, cell.y + 0.5, cell.w - 1, cell.h - 1);
    QLinearGradient g(0, cell.y, 0, cell.y + cell.h);
    if (!pressed) {
        g.setColorAt(0, QColor(0xF7, 0xFB, 0xFF));
        g.setColorAt(0.45, QColor(0xDD, 0xEC, 0xFD));
        g.setColorAt(0.5, QColor(0xC0, 0xD9, 0xF7));
        g.setColorAt(1, QColor(0xE2, 0xEE, 0xFC));
    } else {
        g.setColorAt(0, QColor(0xA4, 0xC4, 0xEC));
        g.setColorAt(0.5, QColor(0xBF, 0xD7, 0xF5));
        g.setColorAt(0.55, QColor(0xD2, 0xE4, 0xFA));
        g.setColorAt(1, QColor(0xEC, 0xF4, 0xFE));
    }
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    p.fillPath(path, g);
    p.strokePath(path, QPen(pressed ? QColor(0x35, 0x5E, 0x96) : QColor(0x5A, 0x87, 0xC2), 1));
}

// Three rows of 17 x 15 cells: normal glyphs in dark blue on the margin
// colour, then the hover and pressed buttons. The greyed maximise sign of
// the last column has its normal look only.
void drawWindowControlGlyphs(QPainter &p)
{
    using namespace atlas;
    p.fillRect(toQRect(glyphRegion), rgb(glyphBackgroundColour));
    const std::pair<int, const std::vector<const char *> *> glyphs[] = {
        {glyphUpDown, &upDownGlyph},     {glyphMinimise, &minimiseGlyph}, {glyphRestore, &restoreGlyph},
        {glyphMaximise, &maximiseGlyph}, {glyphClose, &closeGlyph},
    };
    for (const auto &[column, bitmap] : glyphs) {
        for (int row : {glyphNormal, glyphHover, glyphPressed}) {
            const Rect cell = glyphCell(column, row);
            if (row != glyphNormal)
                drawGlyphButton(p, cell, row == glyphPressed);
            drawBitmap(p, cell.x, cell.y, *bitmap, rgb(glyphColour));
        }
    }
    const Rect greyed = glyphCell(glyphGreyedMaximise, glyphNormal);
    drawBitmap(p, greyed.x, greyed.y, maximiseGlyph, rgb(glyphGreyedColour));
}

// ---- Drawn push buttons ---------------------------------------------------------

struct ButtonShades
{
    QColor top, upperMiddle, lowerMiddle, bottom, border;
};

// A glossy rounded button on the interior colour. The shading runs only
// from top to bottom, so every column of the flat middle is the same and the
// middle slice tiles without seams.
void drawButtonLook(QPainter &p, const atlas::Rect &r, const ButtonShades &s)
{
    p.fillRect(toQRect(r), rgb(atlas::interiorColour));
    const QRectF box(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    QLinearGradient g(0, r.y, 0, r.y + r.h);
    g.setColorAt(0, s.top);
    g.setColorAt(0.47, s.upperMiddle);
    g.setColorAt(0.53, s.lowerMiddle);
    g.setColorAt(1, s.bottom);
    QPainterPath path;
    path.addRoundedRect(box, 9, 9);
    p.fillPath(path, g);
    QPainterPath sheen;
    sheen.addRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    p.strokePath(sheen, QPen(QColor(255, 255, 255, 120), 1));
    p.strokePath(path, QPen(s.border, 1));
}

void drawButtonLooks(QPainter &p)
{
    using namespace atlas;
    drawButtonLook(p, paleButtonLook,
                   {QColor(0xFB, 0xFC, 0xFE), QColor(0xEE, 0xF2, 0xF8), QColor(0xE0, 0xE7, 0xF0),
                    QColor(0xEC, 0xF1, 0xF7), QColor(0xA7, 0xB6, 0xCB)});
    drawButtonLook(p, buttonLook('N')->picture,
                   {QColor(0xE4, 0xF0, 0xFF), QColor(0xB3, 0xD2, 0xF7), QColor(0x8A, 0xB6, 0xEE),
                    QColor(0xB8, 0xD5, 0xF8), QColor(0x3E, 0x6B, 0xA8)});
    drawButtonLook(p, buttonLook('H')->picture,
                   {QColor(0xFF, 0xFF, 0xF2), QColor(0xFB, 0xF5, 0xC8), QColor(0xF2, 0xE5, 0x94),
                    QColor(0xFA, 0xF2, 0xC4), QColor(0xA6, 0x9A, 0x45)});
    drawButtonLook(p, buttonLook('P')->picture,
                   {QColor(0xE8, 0xF8, 0xDE), QColor(0xB4, 0xE5, 0x99), QColor(0x88, 0xD1, 0x66),
                    QColor(0xB2, 0xE4, 0x98), QColor(0x4B, 0x8F, 0x33)});
}

QImage drawAtlas(int scale)
{
    QImage image(atlas::width * scale, atlas::height * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawEmptyWindow(p);
    drawHeaderPicture(p);
    drawClockPlate(p);
    drawProductLogo(p);
    drawSloganPicture(p);
    drawFrameBox(p);
    drawWindowControlGlyphs(p);
    drawButtonLooks(p);
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// ---- Small pictures ---------------------------------------------------------------

const QString sampleTop = QStringLiteral("4728");
const QString sampleBottom = QStringLiteral("3961");
const QString timesSign = QString(QChar(0x00D7));
const QColor operandColour(0x00, 0x00, 0x80);
const QColor signColour(0xC0, 0x00, 0x00);

void drawGreenTick(QPainter &p, const std::vector<QPointF> &points, qreal width)
{
    QPainterPath path;
    path.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    p.strokePath(path, QPen(QColor(0x17, 0x62, 0x17), width + 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(QColor(0x2E, 0xA0, 0x2E), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawFormatCheckBox(QPainter &p, bool ticked)
{
    const QRectF box(3.5, 15.5, 14, 14);
    p.setPen(QPen(QColor(0x40, 0x6D, 0xA9), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 2, 2);
    if (ticked)
        drawGreenTick(p, {{6.5, 22.5}, {9.5, 26}, {15, 18.5}}, 2);
}

// imgCarpma1D / imgCarpma1B: the operands one above the other, the sign
// before the lower one and a rule under them.
void drawStackedFormat(QPainter &p, bool ticked)
{
    drawFormatCheckBox(p, ticked);
    p.setFont(tahoma(14));
    const QRectF topLine(26, 3, 68, 16);
    const QRectF bottomLine(26, 19, 68, 16);
    p.setPen(operandColour);
    p.drawText(topLine, Qt::AlignRight | Qt::AlignVCenter, sampleTop);
    p.drawText(bottomLine, Qt::AlignRight | Qt::AlignVCenter, sampleBottom);
    // The sign stands one space before the lower operand, the rule spans both.
    const QFontMetricsF fm(p.font());
    const qreal signRight = bottomLine.right() - fm.horizontalAdvance(sampleBottom + QLatin1Char(' '));
    const qreal signLeft = signRight - fm.horizontalAdvance(timesSign);
    p.setPen(signColour);
    p.drawText(QRectF(signLeft, bottomLine.top(), signRight - signLeft, bottomLine.height()),
               Qt::AlignRight | Qt::AlignVCenter, timesSign);
    p.fillRect(QRectF(signLeft - 2, 37, bottomLine.right() + 2 - (signLeft - 2), 2), operandColour);
}

// imgCarpma2D / imgCarpma2B: the operands on one line with the sign between.
void drawOneLineFormat(QPainter &p, bool ticked)
{
    drawFormatCheckBox(p, ticked);
    const QFont font = tahoma(14);
    const QFontMetricsF fm(font);
    p.setFont(font);
    const QString gap = QStringLiteral(" ");
    qreal x = 28;
    const qreal baseline = 22.5 + (fm.ascent() - fm.descent()) / 2;
    auto put = [&](const QString &text, const QColor &colour) {
        p.setPen(colour);
        p.drawText(QPointF(x, baseline), text);
        x += fm.horizontalAdvance(text);
    };
    put(sampleTop + gap, operandColour);
    put(timesSign, signColour);
    put(gap + sampleBottom, operandColour);
}

// The guide-mark tick: a green tick on the mark boxes' pale yellow-green.
void drawGuideMarkTick(QPainter &p)
{
    p.fillRect(QRect(0, 0, 32, 32), QColor(0xE5, 0xF9, 0x80));
    drawGreenTick(p, {{7.5, 16.5}, {13, 22.5}, {24.5, 8.5}}, 3.6);
}

void drawDigitCircle(QPainter &p, bool filled)
{
    const QRectF ring(2.5, 2.5, 15, 15);
    if (filled) {
        QRadialGradient g(QPointF(8, 7.5), 10);
        g.setColorAt(0, QColor(0x8C, 0xB4, 0xEA));
        g.setColorAt(1, QColor(0x2C, 0x58, 0x98));
        p.setBrush(g);
    } else {
        p.setBrush(QColor(0xF4, 0xF8, 0xFD));
    }
    p.setPen(QPen(QColor(0x40, 0x6D, 0xA9), 1.5));
    p.drawEllipse(ring);
}

// The results screen's tick for a correct answer.
void drawResultsTick(QPainter &p)
{
    p.fillRect(QRect(0, 0, 20, 20), QColor(0xF2, 0xFA, 0xEE));
    drawGreenTick(p, {{4.5, 10.5}, {8.5, 14.5}, {15.5, 5.5}}, 2.4);
}

// A pointing hand, index finger up; its tip is the cursor's hot spot.
void drawHandCursor(QPainter &p)
{
    auto rounded = [](qreal x, qreal y, qreal w, qreal h, qreal r) {
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), r, r);
        return path;
    };
    QPainterPath hand = rounded(8, 0.5, 5, 17, 2.5);
    hand = hand.united(rounded(12.5, 9, 5, 10, 2.5));
    hand = hand.united(rounded(17, 10, 5, 9, 2.5));
    hand = hand.united(rounded(21.5, 11.5, 4.5, 8, 2.25));
    hand = hand.united(rounded(8, 15, 18, 13, 4));
    QPainterPath thumb;
    thumb.moveTo(9, 25);
    thumb.lineTo(3.2, 19.2);
    thumb.quadTo(1.8, 17, 3.8, 15.8);
    thumb.quadTo(5.6, 15, 7.2, 16.6);
    thumb.lineTo(9.5, 19);
    thumb.closeSubpath();
    hand = hand.united(thumb).united(rounded(10.5, 25, 14, 6, 1.5)).simplified();

    p.fillPath(hand, Qt::white);
    p.strokePath(hand, QPen(Qt::black, 1));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(12.7, 15.5), QPointF(12.7, 18.5));
    p.drawLine(QPointF(17.2, 16), QPointF(17.2, 19));
    p.drawLine(QPointF(21.7, 16.5), QPointF(21.7, 19.5));
}

QImage drawSmallPicture(const pictures::Picture &pic, int scale, const std::function<void(QPainter &)> &draw)
{
    QImage image(pic.width * scale, pic.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ":/pictures/x.png" at scale 2 is written to OUTPUT_DIR/pictures/x@2x.png.
bool save(const QImage &image, const QString &outputDir, const pictures::Picture &pic, int scale)
{
    QString name = QString::fromLatin1(pic.resourcePath).mid(2);
    if (scale == 2)
        name.insert(name.size() - 4, QStringLiteral("@2x"));
    const QString path = outputDir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---- The program's icon -------------------------------------------------------

// The sizes the desktop's icon theme takes; resources/CMakeLists.txt names
// the same files.
constexpr int programIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon: a card with a multiplication written out as the
// settings screen's format pictures show it, the operands stacked, the sign
// before the lower one, a rule and the product in the ticks' green. It is laid
// out on a 16 x 16 grid and drawn afresh for each size, every edge rounded to
// that size's whole pixels; from 48 pixels up the rows are digits, below that
// bars, which stay sharp where digits would blur.
QImage drawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const qreal unit = size / 16.0;
    auto px = [&](qreal v) { return std::round(v * unit); };
    auto box = [&](qreal left, qreal top, qreal right, qreal bottom) {
        return QRectF(QPointF(px(left), px(top)), QPointF(px(right), px(bottom)));
    };

    const int outline = std::max(1, size / 32);
    const qreal half = outline / 2.0;
    QLinearGradient paper(0, 0, 0, size);
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xDC, 0xE8, 0xF8));
    p.setPen(QPen(QColor(0x40, 0x6D, 0xA9), outline));
    p.setBrush(paper);
    p.drawRoundedRect(box(1, 1, 15, 15).adjusted(half, half, -half, -half), px(2), px(2));
    p.setPen(Qt::NoPen);

    p.fillRect(box(3, 10, 13, 10).adjusted(0, 0, 0, std::max<qreal>(1, px(0.75))), operandColour);

    const QColor productColour(0x2E, 0xA0, 0x2E);
    if (size >= 48) {
        const QRectF top = box(6, 2.5, 13, 5.5);
        const QRectF bottom = box(6, 6, 13, 9);
        const QRectF product = box(3, 10.5, 13, 15);
        const QFont font = tahoma(int(bottom.height() * 1.15));
        p.setFont(font);
        p.setPen(operandColour);
        p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("47"));
        p.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("39"));
        p.setFont(fitted(font, QStringLiteral("1833"), product.width()));
        p.setPen(productColour);
        p.drawText(product, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1833"));

        const QPointF centre(px(4.5), px(7.5));
        const qreal arm = px(1.5);
        p.setPen(QPen(signColour, unit * 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        p.drawLine(centre + QPointF(arm, -arm), centre + QPointF(-arm, arm));
    } else {
        // Bars with a whole pixel between them at every small size.
        p.fillRect(box(8, 3, 13, 5), operandColour);
        p.fillRect(box(8, 6.5, 13, 8.5), operandColour);
        p.fillRect(box(5, 12, 13, 13.5), productColour);

        // The sign pixel by pixel: a square pen stepped along both diagonals
        // of a square, one pixel thick at 16 pixels, two above.
        const int pen = size >= 22 ? 2 : 1;
        const int side = int(std::round(size * 0.3));
        const int steps = side - pen + 1;
        const int left = int(px(4.5)) - side / 2;
        const int topRow = int(px(6.5)) - side / 2;
        for (int i = 0; i < steps; ++i) {
            p.fillRect(QRect(left + i, topRow + i, pen, pen), signColour);
            p.fillRect(QRect(left + steps - 1 - i, topRow + i, pen, pen), signColour);
        }
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// OUTPUT_DIR/icons/NxN.png for each size of programIconSizes.
bool writeProgramIcons(const QString &outputDir)
{
    QDir().mkpath(outputDir + QStringLiteral("/icons"));
    bool ok = true;
    for (int size : programIconSizes) {
        const QString path = outputDir + QStringLiteral("/icons/%1x%1.png").arg(size);
        if (!drawProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

// Pixels as the windows read them (see skin/Pictures.h): 32-bit
// little-endian words of `format`, row after row, nothing else.
bool savePixels(const QImage &picture, QImage::Format format, const QString &outputDir, const char *resourcePath,
                QSize size)
{
    const QImage image = picture.convertToFormat(format);
    QByteArray words(qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        qToLittleEndian<quint32>(image.constScanLine(y), image.width(),
                                 words.data() + qsizetype(y) * image.width() * 4);
    const QString path = outputDir + QLatin1Char('/') + QString::fromLatin1(resourcePath).mid(2);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (image.size() != size || !file.open(QIODevice::WriteOnly) || file.write(words) != words.size()) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char *> args(argv, argv + argc);
    args.push_back(platformOption);
    args.push_back(offscreen);
    int count = int(args.size());
    QGuiApplication app(count, args.data());

    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
        return 2;
    }
    const QString outputDir = arguments.at(1);
    registerProgramFonts();

    using namespace pictures;
    const std::pair<Picture, std::function<void(QPainter &)>> smallPictures[] = {
        {imgCarpma1D, [](QPainter &p) { drawStackedFormat(p, true); }},
        {imgCarpma1B, [](QPainter &p) { drawStackedFormat(p, false); }},
        {imgCarpma2D, [](QPainter &p) { drawOneLineFormat(p, true); }},
        {imgCarpma2B, [](QPainter &p) { drawOneLineFormat(p, false); }},
        {pIsaretKlavuz, drawGuideMarkTick},
        {optKlavuzBos, [](QPainter &p) { drawDigitCircle(p, false); }},
        {optKlavuzDolu, [](QPainter &p) { drawDigitCircle(p, true); }},
        {imgOK, drawResultsTick},
        {handCursor, drawHandCursor},
    };

    bool ok = true;
    for (int scale : {1, 2}) {
        const QImage atlas = drawAtlas(scale);
        ok = save(atlas, outputDir, pictures::templateAtlas, scale) && ok;
        const Picture &pixels = scale == 1 ? templateAtlasPixels : templateAtlasPixels2x;
        ok = savePixels(atlas, QImage::Format_RGB32, outputDir, pixels.resourcePath, QSize(pixels.width, pixels.height))
            && ok;
        for (const auto &[pic, draw] : smallPictures) {
            const QImage picture = drawSmallPicture(pic, scale, draw);
            ok = save(picture, outputDir, pic, scale) && ok;
            if (scale == 1)
                ok = savePixels(picture, QImage::Format_ARGB32_Premultiplied, outputDir, pic.pixelsPath,
                                QSize(pic.width, pic.height))
                    && ok;
        }
    }
    ok = writeProgramIcons(outputDir) && ok;
    return ok ? 0 : 1;
}
