#include "platform/qt/paint_scheduler.h"

#include "graphics/colour.h"
#include "graphics/glyph_source.h"
#include "views/analysis_window.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/canvas.h"
#include "platform/qt/window_stack.h"

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <cmath>

namespace kesto5 {

PaintScheduler::PaintScheduler(QObject& context, const WindowStack& pages, const GlyphSource& glyphs, double logicalScale)
    : context_(context), pages_(pages), pixels_(glyphs), drawScale_(glyphs.scale()), logicalScale_(logicalScale) {}

void PaintScheduler::opened(Page& page) {
    pixels_.give(page);
    page.dirty = kClientRect;
    schedule();
}

void PaintScheduler::uncovered(Page& page) {
    page.framebuffer.fill(scaled(kClientRect, drawScale_), colours::lightGrey);
    page.dirty = kClientRect;
    schedule();
}

void PaintScheduler::invalidate(Page& page, const Rect& rect) {
    page.dirty = unite(page.dirty, intersect(rect, kClientRect));
    if (!page.dirty.empty()) schedule();
}

void PaintScheduler::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(&context_, [this] { paintPending(); }, Qt::QueuedConnection);
}

void PaintScheduler::paintPending() {
    scheduled_ = false;
    Page* top = pages_.top();
    if (top == nullptr || top->dirty.empty()) return;
    const Rect area = top->dirty;
    top->dirty = Rect{};
    if (!pixels_.drawInto(*top, area, [&](DrawingSurface& surface) { top->window->paint(surface, area); })) return;
    // The paint may have closed the window.
    if (pages_.top() != top) return;
    // A page just shown is drawn whole by Qt, after this: Qt posts its paints behind the
    // paint queued as the page was shown. Asking for the canvas as well, or drawing it at
    // once, would draw the canvas and the buttons on it twice.
    if (!top->justShown) repaintCanvas(*top, area);
    top->justShown = false;
    tellScreenReader(*top);
}

void PaintScheduler::keepPixels(bool keep) {
    pixels_.setKeeps(keep);
    if (!keep) return;
    for (const auto& page : pages_.pages())
        if (page->pixelsDropped) {
            // Its pixels are made, grey, at its next paint: a window covered by now may
            // never get one.
            page->dirty = kClientRect;
            schedule();
        }
}

void PaintScheduler::tellScreenReader(Page& page) {
    describeCanvas(*page.canvas, page.window->accessibleText());
    tellCursorCell(*page.canvas, page.window->cursorCell());
}

void PaintScheduler::rescale(const GlyphSource& glyphs) {
    pixels_.useGlyphs(glyphs);
    drawScale_ = glyphs.scale();
    for (const auto& page : pages_.pages()) {
        pixels_.give(*page);
        page->dirty = Rect{};
    }
    if (Page* top = pages_.top()) {
        top->dirty = kClientRect;
        schedule();
    }
}

void PaintScheduler::repaintCanvas(Page& page, const Rect& rect) {
    if (!page.canvas->isVisible()) return;
    const int left = static_cast<int>(std::floor(rect.left * logicalScale_));
    const int top = static_cast<int>(std::floor(rect.top * logicalScale_));
    const int right = static_cast<int>(std::ceil(rect.right * logicalScale_));
    const int bottom = static_cast<int>(std::ceil(rect.bottom * logicalScale_));
    page.canvas->repaint(QRect(left, top, right - left, bottom - top));
}

void PaintScheduler::drawNow(Page& page, const std::function<void(DrawingSurface&)>& draw) {
    if (!pixels_.drawInto(page, kClientRect, draw)) return;
    repaintCanvas(page, kClientRect);
    tellScreenReader(page);
}

}  // namespace kesto5
