// The embedded template atlas and pictures: sizes, the 24-bit format, and the
// pixels where pieces copied side by side must meet without a visible seam.

#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"

#include <QFile>
#include <QImage>
#include <QTest>

using atlas::Colour;
using atlas::Rect;

Q_DECLARE_METATYPE(atlas::Rect)

namespace {

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QImage load(const char *resourcePath)
{
    return QImage(QString::fromLatin1(resourcePath));
}

QString doubleSizePath(const char *resourcePath)
{
    QString path = QString::fromLatin1(resourcePath);
    return path.insert(path.size() - 4, QStringLiteral("@2x"));
}

}  // namespace

class TestAtlas : public QObject
{
    Q_OBJECT

    QImage m_atlas;
    QImage m_atlas2x;

    static void addPixel(const char *name, int x, int y, Colour colour) { QTest::newRow(name) << x << y << colour; }

private slots:
    void initTestCase()
    {
        initPictures();
        m_atlas = load(pictures::templateAtlas.resourcePath);
        m_atlas2x = load(pictures::templateAtlas2x.resourcePath);
        QVERIFY(!m_atlas.isNull());
        QVERIFY(!m_atlas2x.isNull());
    }

    // Guards against an atlas with alpha, a palette or 16-bit channels: the
    // windows copy it as plain 24-bit RGB.
    void atlasIsTwentyFourBitRgb_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("atlas") << QString::fromLatin1(pictures::templateAtlas.resourcePath) << 1280 << 800;
        QTest::newRow("atlas@2x") << QString::fromLatin1(pictures::templateAtlas2x.resourcePath) << 2560 << 1600;
    }
    void atlasIsTwentyFourBitRgb()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(26);
        QCOMPARE(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(head.mid(12, 4), QByteArray("IHDR"));
        auto be32 = [&](int at) {
            return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8)
                | uchar(head[at + 3]);
        };
        QCOMPARE(be32(16), width);
        QCOMPARE(be32(20), height);
        QCOMPARE(int(uchar(head[24])), 8);  // bits per channel
        QCOMPARE(int(uchar(head[25])), 2);  // colour type: RGB, no alpha
    }

    // Guards against a region constant drifting from the place in the atlas
    // where its piece is drawn.
    void regionsAreAtTheirPlaces_data()
    {
        QTest::addColumn<Rect>("region");
        QTest::addColumn<Rect>("expected");
        using namespace atlas;
        const std::pair<const char *, std::pair<Rect, Rect>> rows[] = {
            {"settings top tile", {settingsTopTile, {220, 0, 10, 97}}},
            {"header top tile", {headerTopTile, {400, 97, 10, 97}}},
            {"stage top tile", {stageTopTile, {400, 122, 10, 35}}},
            {"bottom tile", {bottomTile, {50, 780, 10, 20}}},
            {"left tile", {leftTile, {0, 260, 20, 10}}},
            {"right tile", {rightTile, {1260, 260, 20, 10}}},
            {"settings top-left corner", {settingsTopLeftCorner, {0, 0, 50, 50}}},
            {"settings top-right corner", {settingsTopRightCorner, {1250, 0, 30, 60}}},
            {"bottom-left corner", {bottomLeftCorner, {0, 760, 40, 40}}},
            {"bottom-right corner", {bottomRightCorner, {1240, 760, 40, 40}}},
            {"header picture", {headerPicture, {195, 97, 257, 97}}},
            {"header left piece, background", {headerLeftPieceBackground, {195, 97, 195, 97}}},
            {"header right piece, background", {headerRightPieceBackground, {422, 97, 30, 97}}},
            {"header left piece, stage", {headerLeftPieceStage, {195, 122, 200, 72}}},
            {"header right piece, stage", {headerRightPieceStage, {422, 122, 30, 46}}},
            {"product logo", {productLogo, {68, 241, 435, 300}}},
            {"slogan picture", {sloganPicture, {728, 241, 436, 45}}},
            {"clock plate left cap", {clockPlateLeftCap, {474, 97, 69, 57}}},
            {"clock plate middle column", {clockPlateMiddleColumn, {545, 97, 2, 57}}},
            {"clock plate right cap", {clockPlateRightCap, {610, 97, 69, 57}}},
            {"frame box", {frameBox, {544, 282, 116, 87}}},
            {"frame top edge cell", {frameTopEdgeCell, {562, 282, 4, 4}}},
            {"frame bottom edge cell", {frameBottomEdgeCell, {562, 365, 4, 4}}},
            {"frame left edge cell", {frameLeftEdgeCell, {544, 303, 4, 4}}},
            {"frame right edge cell", {frameRightEdgeCell, {656, 303, 4, 4}}},
            {"frame top-left corner", {frameTopLeftCorner, {544, 282, 10, 10}}},
            {"frame top-right corner", {frameTopRightCorner, {650, 282, 10, 10}}},
            {"frame bottom-left corner", {frameBottomLeftCorner, {544, 359, 10, 10}}},
            {"frame bottom-right corner", {frameBottomRightCorner, {650, 359, 10, 10}}},
            {"glyph region", {glyphRegion, {89, 179, 102, 45}}},
            {"close glyph, pressed", {glyphCell(glyphClose, glyphPressed), {157, 209, 17, 15}}},
            {"greyed glyph", {glyphCell(glyphGreyedMaximise, glyphNormal), {174, 179, 17, 15}}},
            {"button pieces", {buttonPieces, {68, 593, 180, 150}}},
            {"button N left end", {buttonLook('N')->leftEnd, {68, 593, 20, 50}}},
            {"button N middle slice", {buttonLook('N')->middleSlice, {90, 593, 10, 50}}},
            {"button N right end", {buttonLook('N')->rightEnd, {228, 593, 20, 50}}},
            {"button H left end", {buttonLook('H')->leftEnd, {68, 643, 20, 50}}},
            {"button H middle slice", {buttonLook('H')->middleSlice, {90, 643, 10, 50}}},
            {"button H right end", {buttonLook('H')->rightEnd, {228, 643, 20, 50}}},
            {"button P left end", {buttonLook('P')->leftEnd, {68, 693, 20, 50}}},
            {"button P middle slice", {buttonLook('P')->middleSlice, {90, 693, 10, 50}}},
            {"button P right end", {buttonLook('P')->rightEnd, {228, 693, 20, 50}}},
        };
        for (const auto &[name, pair] : rows)
            QTest::newRow(name) << pair.first << pair.second;
    }
    void regionsAreAtTheirPlaces()
    {
        QFETCH(Rect, region);
        QFETCH(Rect, expected);
        QCOMPARE(region.x, expected.x);
        QCOMPARE(region.y, expected.y);
        QCOMPARE(region.w, expected.w);
        QCOMPARE(region.h, expected.h);
    }

    // Guards against a state code other than N, H or P finding a look (such a
    // button draws nothing) and against swapped caption colours.
    void buttonLookByState_data()
    {
        QTest::addColumn<char>("state");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Colour>("caption");
        QTest::newRow("normal") << 'N' << true << Colour(0x000000);
        QTest::newRow("hover") << 'H' << true << Colour(0x404000);
        QTest::newRow("pressed") << 'P' << true << Colour(0x404000);
        QTest::newRow("lower-case n") << 'n' << false << Colour(0);
        QTest::newRow("empty state") << '\0' << false << Colour(0);
    }
    void buttonLookByState()
    {
        QFETCH(char, state);
        QFETCH(bool, exists);
        QFETCH(Colour, caption);
        const atlas::ButtonLook *look = atlas::buttonLook(state);
        QCOMPARE(look != nullptr, exists);
        if (look) {
            QCOMPARE(look->state, state);
            QCOMPARE(look->captionColour, caption);
        }
    }

    // Guards against seams: wherever tiles, corners and pieces are copied
    // next to each other, their rows and columns carry the same colours.
    void pixelsLineUp_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Colour>("colour");
        using namespace atlas;

        const int st = settingsTopTile.x + 5;
        addPixel("settings top tile: margin row 0", st, 0, marginColour);
        addPixel("settings top tile: margin row 22", st, 22, marginColour);
        addPixel("settings top tile: outline row 23", st, 23, outlineColour);
        addPixel("settings top tile: inner line row 24", st, 24, outlineInnerColour);
        addPixel("settings top tile: interior row 25", st, 25, interiorColour);
        addPixel("settings top tile: interior row 96", st, 96, interiorColour);

        const int ht = headerTopTile.x + 5, hy = headerTopTile.y;
        addPixel("header top tile: margin row 0", ht, hy, marginColour);
        addPixel("header top tile: margin row 22", ht, hy + 22, marginColour);
        addPixel("header top tile: outline row 23", ht, hy + 23, headerOutlineColour);
        addPixel("header top tile: inner line row 24", ht, hy + 24, headerOutlineInnerColour);
        addPixel("header top tile: bar row 25", ht, hy + 25, headerBarColour);
        addPixel("header top tile: bar row 50", ht, hy + 50, headerBarColour);
        addPixel("header top tile: separator row 51", ht, hy + 51, separatorColour);
        addPixel("header top tile: below separator row 52", ht, hy + 52, belowSeparatorColour);
        addPixel("header top tile: interior row 53", ht, hy + 53, interiorColour);
        addPixel("header top tile: interior row 96", ht, hy + 96, interiorColour);

        const int sy = stageTopTile.y;
        addPixel("stage top tile: bar row 0", ht, sy, headerBarColour);
        addPixel("stage top tile: bar row 25", ht, sy + 25, headerBarColour);
        addPixel("stage top tile: separator row 26", ht, sy + 26, separatorColour);
        addPixel("stage top tile: below separator row 27", ht, sy + 27, belowSeparatorColour);
        addPixel("stage top tile: interior row 28", ht, sy + 28, interiorColour);
        addPixel("stage top tile: interior row 34", ht, sy + 34, interiorColour);

        const int bx = bottomTile.x + 5, by = bottomTile.y;
        addPixel("bottom tile: interior row 0", bx, by, interiorColour);
        addPixel("bottom tile: interior row 3", bx, by + 3, interiorColour);
        addPixel("bottom tile: highlight row 4", bx, by + 4, highlightColour);
        addPixel("bottom tile: margin row 5", bx, by + 5, marginColour);
        addPixel("bottom tile: margin row 19", bx, by + 19, marginColour);

        const int lx = leftTile.x, ly = leftTile.y + 5;
        addPixel("left tile: margin column 0", lx, ly, marginColour);
        addPixel("left tile: margin column 14", lx + 14, ly, marginColour);
        addPixel("left tile: outline column 15", lx + 15, ly, outlineColour);
        addPixel("left tile: inner line column 16", lx + 16, ly, outlineInnerColour);
        addPixel("left tile: interior column 17", lx + 17, ly, interiorColour);
        addPixel("left tile: interior column 19", lx + 19, ly, interiorColour);

        const int rx = rightTile.x, ry = rightTile.y + 5;
        addPixel("right tile: interior column 0", rx, ry, interiorColour);
        addPixel("right tile: interior column 3", rx + 3, ry, interiorColour);
        addPixel("right tile: highlight column 4", rx + 4, ry, highlightColour);
        addPixel("right tile: margin column 5", rx + 5, ry, marginColour);
        addPixel("right tile: margin column 19", rx + 19, ry, marginColour);

        // Each corner's far edges continue the tiles beside it.
        const Rect tl = settingsTopLeftCorner;
        addPixel("top-left corner: outline meets top tile", tl.right(), 23, outlineColour);
        addPixel("top-left corner: inner line meets top tile", tl.right(), 24, outlineInnerColour);
        addPixel("top-left corner: outline meets left tile", 15, tl.bottom(), outlineColour);
        addPixel("top-left corner: inner line meets left tile", 16, tl.bottom(), outlineInnerColour);
        addPixel("top-left corner: margin", 0, 0, marginColour);
        const Rect tr = settingsTopRightCorner;
        addPixel("top-right corner: outline meets top tile", tr.x, 23, outlineColour);
        addPixel("top-right corner: inner line meets top tile", tr.x, 24, outlineInnerColour);
        addPixel("top-right corner: highlight meets right tile", tr.x + 14, tr.bottom(), highlightColour);
        addPixel("top-right corner: margin beside right edge", tr.x + 15, tr.bottom(), marginColour);
        addPixel("top-right corner: margin", tr.right(), 0, marginColour);
        const Rect bl = bottomLeftCorner;
        addPixel("bottom-left corner: outline meets left tile", 15, bl.y, outlineColour);
        addPixel("bottom-left corner: inner line meets left tile", 16, bl.y, outlineInnerColour);
        addPixel("bottom-left corner: highlight meets bottom tile", bl.right(), bl.y + 24, highlightColour);
        addPixel("bottom-left corner: margin", 0, bl.bottom(), marginColour);
        const Rect br = bottomRightCorner;
        addPixel("bottom-right corner: highlight meets bottom tile", br.x, br.y + 24, highlightColour);
        addPixel("bottom-right corner: highlight meets right tile", br.x + 24, br.y, highlightColour);
        addPixel("bottom-right corner: margin", br.right(), br.bottom(), marginColour);

        // Header pieces where they meet the header tiles and the side tiles.
        const Rect lb = headerLeftPieceBackground;
        addPixel("header left piece: margin row 22", lb.right(), lb.y + 22, marginColour);
        addPixel("header left piece: outline row 23", lb.right(), lb.y + 23, headerOutlineColour);
        addPixel("header left piece: inner line row 24", lb.right(), lb.y + 24, headerOutlineInnerColour);
        addPixel("header left piece: bar row 25", lb.right(), lb.y + 25, headerBarColour);
        addPixel("header left piece: bar row 50", lb.right(), lb.y + 50, headerBarColour);
        addPixel("header left piece: separator row 51", lb.right(), lb.y + 51, separatorColour);
        addPixel("header left piece: below separator row 52", lb.right(), lb.y + 52, belowSeparatorColour);
        addPixel("header left piece: interior row 53", lb.right(), lb.y + 53, interiorColour);
        addPixel("header left piece: margin column 14", lb.x + 14, lb.bottom(), marginColour);
        addPixel("header left piece: outline column 15", lb.x + 15, lb.bottom(), outlineColour);
        addPixel("header left piece: inner line column 16", lb.x + 16, lb.bottom(), outlineInnerColour);
        addPixel("header left piece: interior column 17", lb.x + 17, lb.bottom(), interiorColour);

        const Rect ls = headerLeftPieceStage;
        addPixel("stage left piece: bar row 0", ls.right(), ls.y, headerBarColour);
        addPixel("stage left piece: bar row 25", ls.right(), ls.y + 25, headerBarColour);
        addPixel("stage left piece: separator row 26", ls.right(), ls.y + 26, separatorColour);
        addPixel("stage left piece: below separator row 27", ls.right(), ls.y + 27, belowSeparatorColour);
        addPixel("stage left piece: interior row 28", ls.right(), ls.y + 28, interiorColour);
        addPixel("stage left piece: outline column 15", ls.x + 15, ls.bottom(), outlineColour);
        addPixel("stage left piece: inner line column 16", ls.x + 16, ls.bottom(), outlineInnerColour);

        const Rect rb = headerRightPieceBackground;
        addPixel("header right piece: outline row 23", rb.x + 2, rb.y + 23, headerOutlineColour);
        addPixel("header right piece: inner line row 24", rb.x + 2, rb.y + 24, headerOutlineInnerColour);
        addPixel("header right piece: bar row 25", rb.x + 2, rb.y + 25, headerBarColour);
        addPixel("header right piece: separator row 51", rb.x + 2, rb.y + 51, separatorColour);
        addPixel("header right piece: below separator row 52", rb.x + 2, rb.y + 52, belowSeparatorColour);
        addPixel("header right piece: interior row 53", rb.x + 2, rb.y + 53, interiorColour);
        addPixel("header right piece: interior column 13", rb.x + 13, rb.bottom(), interiorColour);
        addPixel("header right piece: highlight column 14", rb.x + 14, rb.bottom(), highlightColour);
        addPixel("header right piece: margin column 15", rb.x + 15, rb.bottom(), marginColour);
        addPixel("header right piece: margin top right", rb.right(), rb.y, marginColour);

        const Rect rs = headerRightPieceStage;
        addPixel("stage right piece: bar row 0", rs.x + 2, rs.y, headerBarColour);
        addPixel("stage right piece: separator row 26", rs.x + 2, rs.y + 26, separatorColour);
        addPixel("stage right piece: below separator row 27", rs.x + 2, rs.y + 27, belowSeparatorColour);
        addPixel("stage right piece: interior row 28", rs.x + 2, rs.y + 28, interiorColour);
        addPixel("stage right piece: highlight column 14", rs.x + 14, rs.bottom(), highlightColour);
        addPixel("stage right piece: margin column 15", rs.x + 15, rs.bottom(), marginColour);

        // The clock plate continues the stage look's separator row.
        for (int column : {clockPlateMiddleColumn.x, clockPlateMiddleColumn.right()}) {
            const int y = clockPlateMiddleColumn.y;
            const QByteArray c = QByteArray::number(column - clockPlateMiddleColumn.x);
            QTest::newRow("plate middle column " + c + ": bar row 0") << column << y << headerBarColour;
            QTest::newRow("plate middle column " + c + ": bar row 54") << column << y + 54 << headerBarColour;
            QTest::newRow("plate middle column " + c + ": separator row 55") << column << y + 55 << separatorColour;
            QTest::newRow("plate middle column " + c + ": below separator row 56")
                << column << y + 56 << belowSeparatorColour;
        }
        const Rect lc = clockPlateLeftCap;
        addPixel("plate left cap: separator continues on row 0", lc.x, lc.y, separatorColour);
        addPixel("plate left cap: below separator row 1", lc.x, lc.y + 1, belowSeparatorColour);
        addPixel("plate left cap: interior row 2", lc.x, lc.y + 2, interiorColour);
        addPixel("plate left cap: bar at its inner end", lc.right(), lc.y, headerBarColour);
        addPixel("plate left cap: bottom separator", lc.right(), lc.y + 55, separatorColour);
        addPixel("plate left cap: below bottom separator", lc.right(), lc.y + 56, belowSeparatorColour);
        const Rect rc = clockPlateRightCap;
        addPixel("plate right cap: separator continues on row 0", rc.right(), rc.y, separatorColour);
        addPixel("plate right cap: below separator row 1", rc.right(), rc.y + 1, belowSeparatorColour);
        addPixel("plate right cap: bar at its inner end", rc.x, rc.y, headerBarColour);
        addPixel("plate right cap: bottom separator", rc.x, rc.y + 55, separatorColour);
        addPixel("plate right cap: below bottom separator", rc.x, rc.y + 56, belowSeparatorColour);

        // Frame box rings, from the edge cells and from the corners' far ends.
        for (int i = 0; i < 4; ++i) {
            const QByteArray ring = QByteArray::number(i);
            QTest::newRow("frame top edge cell, ring " + ring)
                << frameTopEdgeCell.x + 1 << frameTopEdgeCell.y + i << frameTopRowColours[i];
            QTest::newRow("frame bottom edge cell, ring " + ring)
                << frameBottomEdgeCell.x + 1 << frameBottomEdgeCell.y + i << frameBottomRowColours[i];
            QTest::newRow("frame left edge cell, ring " + ring)
                << frameLeftEdgeCell.x + i << frameLeftEdgeCell.y + 1 << frameLeftColumnColours[i];
            QTest::newRow("frame right edge cell, ring " + ring)
                << frameRightEdgeCell.x + i << frameRightEdgeCell.y + 1 << frameRightColumnColours[i];
            QTest::newRow("frame top-left corner meets top edge, ring " + ring)
                << frameTopLeftCorner.right() << frameTopLeftCorner.y + i << frameTopRowColours[i];
            QTest::newRow("frame top-left corner meets left edge, ring " + ring)
                << frameTopLeftCorner.x + i << frameTopLeftCorner.bottom() << frameLeftColumnColours[i];
            QTest::newRow("frame top-right corner meets top edge, ring " + ring)
                << frameTopRightCorner.x << frameTopRightCorner.y + i << frameTopRowColours[i];
            QTest::newRow("frame top-right corner meets right edge, ring " + ring)
                << frameTopRightCorner.x + 6 + i << frameTopRightCorner.bottom() << frameRightColumnColours[i];
            QTest::newRow("frame bottom-left corner meets bottom edge, ring " + ring)
                << frameBottomLeftCorner.right() << frameBottomLeftCorner.y + 6 + i << frameBottomRowColours[i];
            QTest::newRow("frame bottom-left corner meets left edge, ring " + ring)
                << frameBottomLeftCorner.x + i << frameBottomLeftCorner.y << frameLeftColumnColours[i];
            QTest::newRow("frame bottom-right corner meets bottom edge, ring " + ring)
                << frameBottomRightCorner.x << frameBottomRightCorner.y + 6 + i << frameBottomRowColours[i];
            QTest::newRow("frame bottom-right corner meets right edge, ring " + ring)
                << frameBottomRightCorner.x + 6 + i << frameBottomRightCorner.y << frameRightColumnColours[i];
        }
        addPixel("frame box fill", frameBox.x + 50, frameBox.y + 40, frameFillColour);
    }
    void pixelsLineUp()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Colour, colour);
        QCOMPARE(hex(m_atlas.pixel(x, y)), hex(colour));
    }

    // Guards against the high-density atlas drifting from the normal one: each
    // atlas pixel above must be a 2 x 2 block of the same colour there.
    void pixelsLineUpAtDoubleSize_data() { pixelsLineUp_data(); }
    void pixelsLineUpAtDoubleSize()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Colour, colour);
        for (int dy : {0, 1})
            for (int dx : {0, 1})
                QCOMPARE(hex(m_atlas2x.pixel(2 * x + dx, 2 * y + dy)), hex(colour));
    }

    // Guards against blurred or recoloured glyphs: a normal glyph cell holds
    // only its ink and the strip's background, and some of each.
    void normalGlyphsAreInkOnBackground_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Colour>("ink");
        using namespace atlas;
        QTest::newRow("up-down arrow") << glyphUpDown << glyphColour;
        QTest::newRow("minimise") << glyphMinimise << glyphColour;
        QTest::newRow("restore") << glyphRestore << glyphColour;
        QTest::newRow("maximise") << glyphMaximise << glyphColour;
        QTest::newRow("close") << glyphClose << glyphColour;
        QTest::newRow("greyed maximise") << glyphGreyedMaximise << glyphGreyedColour;
    }
    void normalGlyphsAreInkOnBackground()
    {
        QFETCH(int, column);
        QFETCH(Colour, ink);
        const Rect cell = atlas::glyphCell(column, atlas::glyphNormal);
        for (int scale : {1, 2}) {
            const QImage &image = scale == 1 ? m_atlas : m_atlas2x;
            int inked = 0, background = 0;
            for (int y = cell.y * scale; y <= (cell.bottom() + 1) * scale - 1; ++y) {
                for (int x = cell.x * scale; x <= (cell.right() + 1) * scale - 1; ++x) {
                    const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                    if (c == ink)
                        ++inked;
                    else if (c == atlas::glyphBackgroundColour)
                        ++background;
                    else
                        QFAIL(qPrintable(
                            QStringLiteral("stray %1 at %2,%3 (scale %4)").arg(hex(c)).arg(x).arg(y).arg(scale)));
                }
            }
            QVERIFY(inked >= 8 * scale * scale);
            QVERIFY(background >= 8 * scale * scale);
        }
    }

    // Guards against a strip item whose hover or pressed look is missing or
    // the same as another look, or which loses its glyph.
    void usedGlyphsHaveThreeLooks_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("up-down arrow") << atlas::glyphUpDown;
        QTest::newRow("minimise") << atlas::glyphMinimise;
        QTest::newRow("close") << atlas::glyphClose;
    }
    void usedGlyphsHaveThreeLooks()
    {
        QFETCH(int, column);
        auto cell = [&](int row) {
            const Rect r = atlas::glyphCell(column, row);
            return m_atlas.copy(r.x, r.y, r.w, r.h);
        };
        const QImage normal = cell(atlas::glyphNormal);
        const QImage hover = cell(atlas::glyphHover);
        const QImage pressed = cell(atlas::glyphPressed);
        QVERIFY(hover != normal);
        QVERIFY(pressed != normal);
        QVERIFY(pressed != hover);
        // The glyph sits at the same place in every look.
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                if ((normal.pixel(x, y) & 0xFFFFFF) == atlas::glyphColour) {
                    QCOMPARE(hex(hover.pixel(x, y)), hex(atlas::glyphColour));
                    QCOMPARE(hex(pressed.pixel(x, y)), hex(atlas::glyphColour));
                }
    }

    // Guards against seams in drawn buttons: the middle slice is repeated
    // across the button, so every column from the left end's last to the
    // right end's first must be the same.
    void buttonMiddleIsFlat_data()
    {
        QTest::addColumn<char>("state");
        QTest::newRow("normal") << 'N';
        QTest::newRow("hover") << 'H';
        QTest::newRow("pressed") << 'P';
    }
    void buttonMiddleIsFlat()
    {
        QFETCH(char, state);
        const atlas::ButtonLook &look = *atlas::buttonLook(state);
        for (int scale : {1, 2}) {
            const QImage &image = scale == 1 ? m_atlas : m_atlas2x;
            const int first = look.leftEnd.right() * scale;
            const int last = (look.rightEnd.x + 1) * scale - 1;
            for (int y = look.picture.y * scale; y < (look.picture.bottom() + 1) * scale; ++y)
                for (int x = first + 1; x <= last; ++x)
                    if (image.pixel(x, y) != image.pixel(first, y))
                        QFAIL(qPrintable(
                            QStringLiteral("column %1 differs at row %2 (scale %3)").arg(x).arg(y).arg(scale)));
        }
    }

    // Guards against two button looks drawn alike, which would hide hover
    // and pressed feedback.
    void buttonLooksDiffer()
    {
        auto middle = [&](char state) {
            const Rect r = atlas::buttonLook(state)->middleSlice;
            return m_atlas.copy(r.x, r.y, r.w, r.h);
        };
        QVERIFY(middle('N') != middle('H'));
        QVERIFY(middle('N') != middle('P'));
        QVERIFY(middle('H') != middle('P'));
    }

    // Guards against a picture missing from the resource or drawn at the
    // wrong size (the windows place them at fixed sizes).
    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const pictures::Picture &pic : pictures::all) {
            const QString path = QString::fromLatin1(pic.resourcePath);
            QTest::newRow(qPrintable(path)) << path << pic.width << pic.height;
            QTest::newRow(qPrintable(doubleSizePath(pic.resourcePath)))
                << doubleSizePath(pic.resourcePath) << 2 * pic.width << 2 * pic.height;
        }
        QTest::newRow("imgCarpma2D fixed at 136 x 45") << QStringLiteral(":/pictures/imgCarpma2D.png") << 136 << 45;
        QTest::newRow("pIsaretKlavuz fixed at 32 x 32") << QStringLiteral(":/pictures/pIsaretKlavuz.png") << 32 << 32;
        QTest::newRow("optKlavuzDolu fixed at 20 x 20") << QStringLiteral(":/pictures/optKlavuzDolu.png") << 20 << 20;
        QTest::newRow("imgOK fixed at 20 x 20") << QStringLiteral(":/pictures/imgOK.png") << 20 << 20;
    }
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.width(), width);
        QCOMPARE(image.height(), height);
    }

    // Guards against swapped or identical format pictures: the ticked and the
    // empty picture differ in their box and nowhere else.
    void formatPicturesDifferOnlyInTheirBox_data()
    {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("empty");
        QTest::newRow("stacked") << QString::fromLatin1(pictures::imgCarpma1D.resourcePath)
                                 << QString::fromLatin1(pictures::imgCarpma1B.resourcePath);
        QTest::newRow("one line") << QString::fromLatin1(pictures::imgCarpma2D.resourcePath)
                                  << QString::fromLatin1(pictures::imgCarpma2B.resourcePath);
    }
    void formatPicturesDifferOnlyInTheirBox()
    {
        QFETCH(QString, ticked);
        QFETCH(QString, empty);
        const QImage a(ticked), b(empty);
        QCOMPARE(a.size(), b.size());
        const QRect box(0, 10, 22, 25);
        bool boxDiffers = false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const bool same = a.pixel(x, y) == b.pixel(x, y);
                if (box.contains(x, y))
                    boxDiffers = boxDiffers || !same;
                else
                    QVERIFY2(same, qPrintable(QStringLiteral("differs at %1,%2").arg(x).arg(y)));
            }
        QVERIFY(boxDiffers);
    }

    // Guards against a cursor whose hot spot is not the tip of its finger.
    void handCursorHotSpotIsTheFingerTip()
    {
        const QImage cursor(QString::fromLatin1(pictures::handCursor.resourcePath));
        const int hotX = pictures::handCursorHotX, hotY = pictures::handCursorHotY;
        QVERIFY(qAlpha(cursor.pixel(hotX, hotY)) > 128);
        int top = -1, left = cursor.width(), right = -1;
        for (int y = 0; y < cursor.height() && top < 0; ++y)
            for (int x = 0; x < cursor.width(); ++x)
                if (qAlpha(cursor.pixel(x, y)) > 128) {
                    top = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(std::abs(top - hotY) <= 1);
        QVERIFY(hotX >= left - 1 && hotX <= right + 1);
    }

    // Guards against a guide-mark tick on a ground other than the mark box's
    // own pale yellow-green, which would show as a patch.
    void guideMarkTickIsOnTheMarkBoxColour()
    {
        const QImage tick(QString::fromLatin1(pictures::pIsaretKlavuz.resourcePath));
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(hex(tick.pixel(corner)), QStringLiteral("#E5F980"));
    }
};

QTEST_GUILESS_MAIN(TestAtlas)
#include "tst_atlas.moc"
