#pragma once

#include "platform/PointFont.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A drawing surface with a persistent layer: what the surface repaints itself
// from. Drawing goes onto the screen over that layer, where it is transient
// and vanishes at the next refresh or resize, which show the persistent layer
// alone again; while a PersistentDrawing lives, it goes into the persistent
// layer instead. A composition is drawn into the persistent layer and shown in
// one step by refresh(), so nobody sees it half-drawn.
//
// The persistent layer is kept as the list of its copies and lines of text,
// drawn again straight onto the screen at each paint: a window-sized frame of
// tiles costs a few hundred small copies a paint instead of a 4 MB image made,
// filled and copied whole. The first other drawing into it (paintWith) draws
// the list into an image, which then holds the layer, as it does for windows
// that draw charts and tables.
//
// Coordinates are in pixels from the top left. On a high-density screen the
// images have the screen's device pixel ratio and copies from a source image
// with a ratio of its own are scaled to it.
class Surface : public QWidget
{
    Q_OBJECT

public:
    enum class TextAlign { Left = 0, Centre = 1, Right = 2 };

    explicit Surface(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Sends the surface's drawing into its persistent layer for as long as
    // it lives; when it ends the surface draws where it drew before, so an
    // inner scope or an early return leaves an outer caller's mode alone.
    // Not while a Batch is open: the batch's painter keeps its target.
    class PersistentDrawing
    {
    public:
        explicit PersistentDrawing(Surface &surface) : m_surface(surface), m_outer(surface.m_persistent)
        {
            Q_ASSERT(!surface.m_batch);
            m_surface.m_persistent = true;
        }
        ~PersistentDrawing() { m_surface.m_persistent = m_outer; }
        PersistentDrawing(const PersistentDrawing &) = delete;
        PersistentDrawing &operator=(const PersistentDrawing &) = delete;

    private:
        Surface &m_surface;
        bool m_outer;
    };

    // The colour clear() fills with, also behind any part of the surface
    // nothing was drawn on yet. Set before anything is drawn.
    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }

    // Fills the persistent layer with the background colour inside a
    // PersistentDrawing, or wipes the transient drawing outside one.
    void clear();

    // Plain copy of `sourceRect` (in the source's logical pixels) of `source`
    // to `target`; whatever falls outside the surface is clipped.
    void copyRect(const QImage &source, const QRect &sourceRect, const QPoint &target);

    // The font and colour drawText() uses; they stay set until changed.
    void setTextFont(const QFont &font);
    QFont textFont() const { return m_font; }
    void setTextColour(const QColor &colour) { m_textColour = colour; }

    // Height of one line of text in the current font, and a text's width.
    int textHeight() const;
    int textWidth(const QString &text) const;

    // One line of text at the top of `rect`, left-aligned, centred or
    // right-aligned in it, clipped to it, on a transparent background.
    void drawText(const QRect &rect, const QString &text, TextAlign align);

    // Any other drawing: a painter on the current target. Ends with the painter.
    template<typename Draw>
    void paintWith(Draw draw)
    {
        if (QPainter *batch = batchPainter()) {
            batch->save();
            draw(*batch);
            batch->restore();
        } else {
            QPainter painter(&target());
            draw(painter);
        }
        afterDrawing();
    }

    // Keeps one painter open on the current target for the drawing calls
    // made while it lives (hundreds of tile copies cost one painter, not
    // hundreds), from the first that needs one. Switching the target or
    // refreshing inside it is not allowed.
    class Batch
    {
    public:
        explicit Batch(Surface &surface) : m_surface(surface) { m_surface.m_batch = this; }
        ~Batch() { m_surface.m_batch = nullptr; }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        friend class Surface;
        Surface &m_surface;
        std::optional<QPainter> m_painter;
    };

    // Shows the persistent layer, dropping any transient drawing.
    void refresh();
    // The same in `part` alone: the rest of the window, its controls
    // included, is not painted again now and shows the persistent layer at
    // its next paint (after a drawing that changed only `part`, or while only
    // `part` is seen).
    void refresh(const QRegion &part);

    // The persistent layer as an image; all background while nothing was
    // drawn into it.
    QImage persistentImage() const;
    // What the screen shows: the persistent layer with the transient drawing over it.
    QImage screenImage() const;

    // For a window about to be shown, at the size it is shown at: makes its
    // native window and the buffer its paints go into now, and has another
    // thread take that buffer's memory from the system while the window is
    // shown, so that its first paint, which fills the whole buffer, does not
    // stop at each new page of it.
    void prepareFirstPaint();

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One copy or line of text of the recorded persistent layer, drawn only
    // inside `bounds`: where it fell inside the surface when it was drawn.
    struct DrawnText
    {
        QFont font;
        QColor colour;
        QPoint start;  // the line's left end on its baseline
        QString text;
    };
    struct Drawn
    {
        QRect bounds;
        QImage source;  // a copy when not null, else the line of text
        QRect sourceRect;
        QPoint target;
        std::size_t text = 0;  // in m_drawnTexts
    };

    QImage &target();
    QPainter *batchPainter();
    void afterDrawing();
    void fitImages();
    QSize pixelSize() const;
    QImage backgroundImage() const;
    bool recording() const { return m_persistent && m_image.isNull(); }
    bool record(Drawn drawn, std::optional<DrawnText> text = std::nullopt);
    void drawRecorded(QPainter &painter, const QRect &area);

    // The persistent layer: an image once something other than copies and
    // text was drawn into it, else the list of what was drawn.
    QImage m_image;
    std::vector<Drawn> m_drawn;
    std::vector<DrawnText> m_drawnTexts;
    QSize m_fittedSize;  // the size `m_drawn` was last cut to
    mutable QImage m_drawnImage;  // persistentImage() of the list, made when asked
    QImage m_transient;  // null while nothing is drawn on the screen
    QColor m_background = Qt::white;
    QFont m_font;
    // The text font's measures, and the font as the last line of text
    // resolved it, both kept from one drawing to the next: Qt's font cache
    // frees a face nothing holds, and a clock redrawn every second would
    // otherwise load its face again every few seconds, at tens of
    // milliseconds each time.
    QFontMetrics m_textMetrics{m_font};
    // The last text measured in it: a title is measured for its white copy
    // and again for itself.
    mutable std::optional<std::pair<QString, int>> m_measured;
    mutable std::optional<LineMetrics> m_lineMetrics;
    QFont m_fontInUse;
    QColor m_textColour = Qt::black;
    bool m_persistent = false;  // while a PersistentDrawing lives
    Batch *m_batch = nullptr;
    // Ends before the buffer whose pages it takes goes with the window.
    std::future<void> m_firstPaintPages;
};

}  // namespace platform
