#pragma once

#include <functional>

#include "graphics/geometry.h"
#include "platform/qt/pixel_keeping.h"

class QObject;

namespace kesto5 {

class DrawingSurface;
class GlyphSource;
class WindowStack;
struct Page;

// When the windows' paints run and their pixels reach the screen. A repaint request
// waits, as a paint message does, until the command that made it has finished; only the
// window on top is painted, and a covered one is painted whole when it is uncovered.
class PaintScheduler {
public:
    // Paints are queued on `context`, so that none reaches a host that is gone.
    PaintScheduler(QObject& context, const WindowStack& pages, const GlyphSource& glyphs, double logicalScale);

    // A window just opened gets its pixels and its first paint, whole.
    void opened(Page& page);
    // The window beneath one that closed is erased and painted whole, as on the system
    // the views were made for; the paint comes before its canvas is next shown.
    void uncovered(Page& page);
    void invalidate(Page& page, const Rect& rect);
    // Draws on the whole client area at once and shows it.
    void drawNow(Page& page, const std::function<void(DrawingSurface&)>& draw);
    // See PixelKeeping. Turned on again, the windows drawn meanwhile are erased and wait
    // for a whole paint.
    void keepPixels(bool keep);
    // The screen took another scale: each window's pixels are made anew, at the scale
    // of `glyphs`; the window on top is painted whole, the others when uncovered.
    void rescale(const GlyphSource& glyphs);

private:
    void schedule();
    void paintPending();
    void repaintCanvas(Page& page, const Rect& rect);
    // What the page's canvas shows, and the cell under its cursor, as a screen reader
    // hears them.
    void tellScreenReader(Page& page);

    QObject& context_;
    const WindowStack& pages_;
    PixelKeeping pixels_;
    int drawScale_;
    double logicalScale_;  // logical pixels per client pixel
    bool scheduled_ = false;
};

}  // namespace kesto5
