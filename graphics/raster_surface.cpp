#include "graphics/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kesto5 {

namespace {

constexpr int kCoordinateLimit = 32767;
constexpr int kDotPeriod = 2;
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;  // a multiple of the dot period, so one phase serves both

// The squares of distances along a long wide line outgrow 64 bits.
__extension__ typedef __int128 Wide;

int saturate(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

bool patternInk(PenStyle style, int phase) {
    switch (style) {
        case PenStyle::dot: return phase % kDotPeriod == 0;
        case PenStyle::dash: return phase < kDashOn;
        case PenStyle::solid: break;
    }
    return true;
}

}  // namespace

RasterSurface::RasterSurface(Framebuffer& target, const Rect& clip, const GlyphSource& glyphs)
    : target_(target), clip_(intersect(clip, Rect{0, 0, target.width(), target.height()})), glyphs_(glyphs) {}

void RasterSurface::plot(int x, int y, Colour c) {
    if (clip_.contains(x, y)) target_.setPixel(x, y, c);
}

void RasterSurface::stroke(const Pen& pen, int x1, int y1, int x2, int y2, int& phase) {
    if (pen.width >= 2)
        wideLine(x1, y1, x2, y2, pen.width, pen.colour);
    else
        thinLine(x1, y1, x2, y2, pen.style, pen.colour, phase);
}

void RasterSurface::thinLine(int x1, int y1, int x2, int y2, PenStyle style, Colour colour, int& phase) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int n = std::max(ax, ay);
    if (n == 0) return;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = ax >= ay;
    const std::int64_t minorStep = 2 * static_cast<std::int64_t>(xMajor ? ay : ax);
    const std::int64_t twoN = 2 * static_cast<std::int64_t>(n);
    // acc / 2n is the exact minor offset plus one half; its whole part is the rounded offset.
    std::int64_t acc = n;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        const int x = xMajor ? x1 + i * sx : x1 + offset * sx;
        const int y = xMajor ? y1 + offset * sy : y1 + i * sy;
        plot(x, y, patternInk(style, phase) ? colour : background_);
        phase = (phase + 1) % kDashPeriod;
        acc += minorStep;
        if (acc >= twoN) {
            acc -= twoN;
            ++offset;
        }
    }
}

void RasterSurface::wideLine(int x1, int y1, int x2, int y2, int width, Colour colour) {
    const int w = std::min(width, kCoordinateLimit);
    // Work in half pixels so that the even widths' half-pixel centres are whole numbers.
    const std::int64_t centre = w % 2 == 0 ? 1 : 0;
    const std::int64_t ax = 2 * static_cast<std::int64_t>(x1), ay = 2 * static_cast<std::int64_t>(y1);
    const std::int64_t bx = 2 * static_cast<std::int64_t>(x2), by = 2 * static_cast<std::int64_t>(y2);
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t radius2 = static_cast<std::int64_t>(w) * w;  // (w / 2)^2 in half pixels

    const int reach = w / 2 + 1;
    // A vertical band's rows between its ends are plain runs of w pixels; only the round
    // ends need the distance test. Bars and axes are vertical, so this is most of the work.
    int skipFrom = 0, skipTo = 0;  // rows [skipFrom, skipTo) already filled
    if (x1 == x2 && y1 != y2) {
        const int lo = std::min(y1, y2), hi = std::max(y1, y2);
        skipFrom = w % 2 == 0 ? lo : lo + 1;
        skipTo = hi;
        target_.fill(intersect(Rect{x1 - w / 2, skipFrom, x1 + (w - 1) / 2 + 1, skipTo}, clip_), colour);
    }
    const Rect box = intersect(
        Rect{std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach + 1, std::max(y1, y2) + reach + 1},
        clip_);
    for (int py = box.top; py < box.bottom; ++py) {
        if (py >= skipFrom && py < skipTo) {
            py = skipTo - 1;
            continue;
        }
        // Only the part of the segment within `reach` rows can reach this row; its columns
        // bound the run, which keeps long slanted lines from testing their whole box.
        int fromX = box.left, toX = box.right;
        if (y1 != y2) {
            const double t0 = std::clamp(static_cast<double>(py - reach - y1) / (y2 - y1), 0.0, 1.0);
            const double t1 = std::clamp(static_cast<double>(py + reach - y1) / (y2 - y1), 0.0, 1.0);
            const double xa = x1 + t0 * (x2 - x1), xb = x1 + t1 * (x2 - x1);
            fromX = std::max(fromX, static_cast<int>(std::floor(std::min(xa, xb))) - reach - 1);
            toX = std::min(toX, static_cast<int>(std::ceil(std::max(xa, xb))) + reach + 2);
        }
        bool inside = false;
        for (int px = fromX; px < toX; ++px) {
            const std::int64_t cx = 2 * static_cast<std::int64_t>(px) + centre;
            const std::int64_t cy = 2 * static_cast<std::int64_t>(py) + centre;
            const std::int64_t vx = cx - ax, vy = cy - ay;
            const std::int64_t along = vx * dx + vy * dy;
            bool hit;
            if (length2 == 0 || along <= 0) {
                hit = vx * vx + vy * vy < radius2;
            } else if (along >= length2) {
                const std::int64_t ux = cx - bx, uy = cy - by;
                hit = ux * ux + uy * uy < radius2;
            } else {
                const std::int64_t across = vx * dy - vy * dx;
                hit = static_cast<Wide>(across) * across < static_cast<Wide>(radius2) * length2;
            }
            if (hit) {
                target_.setPixel(px, py, colour);
                inside = true;
            } else if (inside) {
                break;  // the band is convex: a row holds one run of its pixels
            }
        }
    }
}

void RasterSurface::drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) {
    x1 = saturate(x1), y1 = saturate(y1), x2 = saturate(x2), y2 = saturate(y2);
    int phase = 0;
    stroke(Pen{style, width, colour}, x1, y1, x2, y2, phase);
    x_ = x2, y_ = y2, phase_ = 0;
}

void RasterSurface::drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) {
    x1 = saturate(x1), y1 = saturate(y1), x2 = saturate(x2), y2 = saturate(y2);
    const Pen pen{PenStyle::solid, width, colour};
    int phase = 0;
    stroke(pen, x1, y1, x2, y1, phase);
    stroke(pen, x2, y1, x2, y2, phase);
    stroke(pen, x2, y2, x1, y2, phase);
    stroke(pen, x1, y2, x1, y1, phase);
    x_ = x1, y_ = y1, phase_ = 0;
}

void RasterSurface::drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) {
    left = saturate(left), top = saturate(top), right = saturate(right), bottom = saturate(bottom);
    if (right <= left || bottom <= top) return;
    target_.fill(intersect(Rect{left + 1, top + 1, right - 1, bottom - 1}, clip_), colours::lightGrey);
    if (width <= 1) {
        target_.fill(intersect(Rect{left, top, right, top + 1}, clip_), colour);
        target_.fill(intersect(Rect{left, bottom - 1, right, bottom}, clip_), colour);
        target_.fill(intersect(Rect{left, top, left + 1, bottom}, clip_), colour);
        target_.fill(intersect(Rect{right - 1, top, right, bottom}, clip_), colour);
        return;
    }
    const int r = right - 1, b = bottom - 1;
    wideLine(left, top, r, top, width, colour);
    wideLine(r, top, r, b, width, colour);
    wideLine(r, b, left, b, width, colour);
    wideLine(left, b, left, top, width, colour);
}

void RasterSurface::setTextColour(Colour colour) { text_ = colour; }

void RasterSurface::setBackgroundColour(Colour colour) { background_ = colour; }

void RasterSurface::drawText(int x, int y, std::string_view text, int count) {
    const int n = count <= 0 ? 0 : std::min(count, static_cast<int>(text.size()));
    if (n == 0) return;
    x = saturate(x), y = saturate(y);
    int total = 0;
    for (int i = 0; i < n; ++i) total += glyphs_.glyph(static_cast<std::uint8_t>(text[i])).advance;
    const int right = std::min(x + total, kCoordinateLimit);
    const Rect cells = intersect(Rect{x, y, right, y + glyphs_.cellHeight()}, clip_);
    if (cells.empty()) return;
    target_.fill(cells, background_);
    int penX = x;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = glyphs_.glyph(static_cast<std::uint8_t>(text[i]));
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(col);
                if (at >= g.mask.size() || !g.mask[at]) continue;
                const int px = penX + g.left + col, py = y + g.top + row;
                if (cells.contains(px, py)) target_.setPixel(px, py, text_);
            }
        penX += g.advance;
        if (penX >= right) break;
    }
}

void RasterSurface::copyPicture(int x, int y, const Picture& picture) {
    x = saturate(x), y = saturate(y);
    if (picture.width <= 0 || picture.height <= 0) return;
    const Rect area = intersect(Rect{x, y, x + picture.width, y + picture.height}, clip_);
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px) {
            const std::size_t at = static_cast<std::size_t>(py - y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(px - x);
            if (at < picture.pixels.size()) target_.setPixel(px, py, picture.pixels[at]);
        }
}

void RasterSurface::selectPen(PenStyle style, int width, Colour colour) {
    pen_ = Pen{style, width, colour};
    phase_ = 0;
}

void RasterSurface::moveTo(int x, int y) {
    x_ = saturate(x), y_ = saturate(y);
    phase_ = 0;
}

void RasterSurface::lineTo(int x, int y) {
    x = saturate(x), y = saturate(y);
    stroke(pen_, x_, y_, x, y, phase_);
    x_ = x, y_ = y;
}

}  // namespace kesto5
