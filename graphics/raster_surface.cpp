#include "graphics/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kesto5 {

namespace {

constexpr int kCoordinateLimit = 32767;
constexpr int kDotPeriod = 2;
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;  // a multiple of the dot period, so one phase serves both

// The squares of distances along a long wide line outgrow 64 bits.
__extension__ typedef __int128 Wide;

int saturate(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

// Division rounding toward minus and plus infinity.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// `phase` counts device steps; at scale s every part of a pattern is s steps long.
bool patternInk(PenStyle style, int phase, int scale) {
    switch (style) {
        case PenStyle::dot: return (phase / scale) % kDotPeriod == 0;
        case PenStyle::dash: return phase < kDashOn * scale;
        case PenStyle::solid: break;
    }
    return true;
}

int checkedScale(int scale) {
    if (scale < 1 || scale > kMaxScale) throw std::logic_error("a glyph source of scale " + std::to_string(scale));
    return scale;
}

}  // namespace

RasterSurface::RasterSurface(Framebuffer& target, const Rect& clip, const GlyphSource& glyphs)
    : target_(target),
      glyphs_(glyphs),
      scale_(checkedScale(glyphs.scale())),
      clip_(intersect(clip, Rect{0, 0, (target.width() + scale_ - 1) / scale_, (target.height() + scale_ - 1) / scale_})),
      deviceClip_(intersect(scaled(clip_, scale_), Rect{0, 0, target.width(), target.height()})) {}

void RasterSurface::fill(const Rect& r, Colour c) { target_.fill(intersect(r, deviceClip_), c); }

void RasterSurface::stroke(const Pen& pen, int x1, int y1, int x2, int y2, int& phase) {
    if (pen.width >= 2)
        wideLine(x1, y1, x2, y2, pen.width, pen.colour);
    else
        thinLine(x1, y1, x2, y2, pen.style, pen.colour, phase);
}

void RasterSurface::thinLine(int x1, int y1, int x2, int y2, PenStyle style, Colour colour, int& phase) {
    const int s = scale_;
    // Along the longer axis a line going left or up starts at the far side of its first
    // pixel's square, so that it covers the squares of the pixels it covers at scale 1.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int back = s - 1;
    x1 = x1 * s + (xMajor && x2 < x1 ? back : 0), x2 = x2 * s + (xMajor && x2 < x1 ? back : 0);
    y1 = y1 * s + (!xMajor && y2 < y1 ? back : 0), y2 = y2 * s + (!xMajor && y2 < y1 ? back : 0);
    const int dx = x2 - x1, dy = y2 - y1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int n = std::max(ax, ay);
    if (n == 0) return;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const std::int64_t minorStep = 2 * static_cast<std::int64_t>(xMajor ? ay : ax);
    const std::int64_t twoN = 2 * static_cast<std::int64_t>(n);
    const int period = kDashPeriod * s;
    // A solid line along an axis is one run: axes, frames and guides are most lines.
    if (style == PenStyle::solid && (dx == 0 || dy == 0)) {
        const int last = n - 1;
        const int fromX = std::min(x1, x1 + (xMajor ? last * sx : 0)), toX = std::max(x1, x1 + (xMajor ? last * sx : 0));
        const int fromY = std::min(y1, y1 + (xMajor ? 0 : last * sy)), toY = std::max(y1, y1 + (xMajor ? 0 : last * sy));
        fill(xMajor ? Rect{fromX, fromY, toX + 1, fromY + s} : Rect{fromX, fromY, fromX + s, toY + 1}, colour);
        phase = static_cast<int>((phase + static_cast<std::int64_t>(n)) % period);
        return;
    }
    phase %= period;
    // The pattern over one period, so that each step looks it up rather than divides.
    bool ink[kDashPeriod * kMaxScale];
    for (int i = 0; i < period; ++i) ink[i] = patternInk(style, i, s);
    // acc / 2n is the exact minor offset plus one half; its whole part is the rounded offset.
    std::int64_t acc = n;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        const int x = xMajor ? x1 + i * sx : x1 + offset * sx;
        const int y = xMajor ? y1 + offset * sy : y1 + i * sy;
        const Colour c = ink[phase] ? colour : background_;
        if (s == 1) {
            if (deviceClip_.contains(x, y)) target_.setPixel(x, y, c);
        } else {
            fill(xMajor ? Rect{x, y, x + 1, y + s} : Rect{x, y, x + s, y + 1}, c);
        }
        if (++phase == period) phase = 0;
        acc += minorStep;
        if (acc >= twoN) {
            acc -= twoN;
            ++offset;
        }
    }
}

void RasterSurface::wideLine(int x1, int y1, int x2, int y2, int width, Colour colour) {
    const int s = scale_;
    // W is the band's width in device pixels. Work in half device pixels, where pixel
    // centres (q + 1/2) are the odd numbers 2q + 1 and the path's points whole numbers.
    const std::int64_t w = std::min(width, kCoordinateLimit);
    const std::int64_t W = w * s;
    const std::int64_t shift = w % 2 == 1 ? s : 0;
    const std::int64_t ax = 2 * s * static_cast<std::int64_t>(x1) + shift, ay = 2 * s * static_cast<std::int64_t>(y1) + shift;
    const std::int64_t bx = 2 * s * static_cast<std::int64_t>(x2) + shift, by = 2 * s * static_cast<std::int64_t>(y2) + shift;
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t radius2 = W * W;  // (W / 2)^2 in half pixels

    // A vertical band's rows between its ends are plain runs; only the round ends need
    // the distance test. Bars and axes are vertical, so this is most of the work. A
    // horizontal band's columns between its ends are the same, turned.
    std::int64_t skipFrom = 0, skipTo = 0;  // device rows [skipFrom, skipTo) already filled
    std::int64_t columnsFrom = 0, columnsTo = 0, columnRowsFrom = 0, columnRowsTo = 0;  // columns filled, in those rows
    if (x1 == x2 && y1 != y2) {
        const std::int64_t lo = std::min(ay, by), hi = std::max(ay, by);
        skipFrom = floorDiv(lo - 1, 2) + 1;
        skipTo = ceilDiv(hi - 1, 2);
        const std::int64_t left = floorDiv(ax - W - 1, 2) + 1, right = ceilDiv(ax + W - 1, 2);
        fill(Rect{static_cast<int>(left), static_cast<int>(skipFrom), static_cast<int>(right), static_cast<int>(skipTo)}, colour);
    } else if (y1 == y2 && x1 != x2) {
        const std::int64_t lo = std::min(ax, bx), hi = std::max(ax, bx);
        columnsFrom = floorDiv(lo - 1, 2) + 1;
        columnsTo = ceilDiv(hi - 1, 2);
        columnRowsFrom = floorDiv(ay - W - 1, 2) + 1;
        columnRowsTo = ceilDiv(ay + W - 1, 2);
        fill(Rect{static_cast<int>(columnsFrom), static_cast<int>(columnRowsFrom), static_cast<int>(columnsTo),
                  static_cast<int>(columnRowsTo)},
             colour);
    }
    const std::int64_t boxLeft = floorDiv(std::min(ax, bx) - W, 2) - 1, boxRight = ceilDiv(std::max(ax, bx) + W, 2) + 2;
    const std::int64_t boxTop = floorDiv(std::min(ay, by) - W, 2) - 1, boxBottom = ceilDiv(std::max(ay, by) + W, 2) + 2;
    const Rect box = intersect(
        Rect{static_cast<int>(boxLeft), static_cast<int>(boxTop), static_cast<int>(boxRight), static_cast<int>(boxBottom)},
        deviceClip_);
    for (int py = box.top; py < box.bottom; ++py) {
        if (py >= skipFrom && py < skipTo) {
            py = static_cast<int>(skipTo) - 1;
            continue;
        }
        const std::int64_t cy = 2 * static_cast<std::int64_t>(py) + 1;
        // Only the part of the segment within the band's reach of this row can reach it;
        // its columns bound the run, which keeps long slanted lines from testing their
        // whole box.
        int fromX = box.left, toX = box.right;
        if (dy != 0) {
            const double t0 = std::clamp(static_cast<double>(cy - W - ay) / static_cast<double>(dy), 0.0, 1.0);
            const double t1 = std::clamp(static_cast<double>(cy + W - ay) / static_cast<double>(dy), 0.0, 1.0);
            const double xa = static_cast<double>(ax) + t0 * static_cast<double>(dx);
            const double xb = static_cast<double>(ax) + t1 * static_cast<double>(dx);
            fromX = std::max(fromX, static_cast<int>(std::floor((std::min(xa, xb) - static_cast<double>(W)) / 2)) - 1);
            toX = std::min(toX, static_cast<int>(std::ceil((std::max(xa, xb) + static_cast<double>(W)) / 2)) + 2);
        }
        bool inside = false;
        const bool filledColumns = py >= columnRowsFrom && py < columnRowsTo;
        for (int px = fromX; px < toX; ++px) {
            if (filledColumns && px >= columnsFrom && px < columnsTo) {
                px = static_cast<int>(columnsTo) - 1;
                inside = true;
                continue;
            }
            const std::int64_t cx = 2 * static_cast<std::int64_t>(px) + 1;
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
    const int s = scale_;
    fill(scaled(Rect{left + 1, top + 1, right - 1, bottom - 1}, s), colours::lightGrey);
    if (width <= 1) {
        fill(scaled(Rect{left, top, right, top + 1}, s), colour);
        fill(scaled(Rect{left, bottom - 1, right, bottom}, s), colour);
        fill(scaled(Rect{left, top, left + 1, bottom}, s), colour);
        fill(scaled(Rect{right - 1, top, right, bottom}, s), colour);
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

int RasterSurface::textWidth(std::string_view text) const {
    // The glyphs of every scale are as wide as those of scale 1 times the scale.
    return (glyphs_.textWidth(text) + scale_ - 1) / scale_;
}

void RasterSurface::drawText(int x, int y, std::string_view text, int count) {
    if (count <= 0 || text.empty()) return;
    const auto characters = static_cast<std::size_t>(count);
    x = saturate(x) * scale_, y = saturate(y) * scale_;
    const int right = std::min(x + glyphs_.textWidth(text, characters), kCoordinateLimit * scale_);
    const Rect cells = intersect(Rect{x, y, right, y + glyphs_.cellHeight()}, deviceClip_);
    if (cells.empty()) return;
    target_.fill(cells, background_);
    int penX = x;
    for (std::size_t at = 0, n = 0; at < text.size() && n < characters; ++n) {
        const Glyph& g = glyphs_.glyphAt(text, at);
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                const std::size_t i =
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(col);
                if (i >= g.mask.size() || !g.mask[i]) continue;
                const int px = penX + g.left + col, py = y + g.top + row;
                if (cells.contains(px, py)) target_.setPixel(px, py, text_);
            }
        penX += g.advance;
        if (penX >= right) break;
    }
}

void RasterSurface::copyPicture(int x, int y, const Picture& picture) {
    x = saturate(x) * scale_, y = saturate(y) * scale_;
    if (picture.width <= 0 || picture.height <= 0) return;
    const std::size_t rendition = static_cast<std::size_t>(scale_ - 2);
    const bool drawn = scale_ >= 2 && rendition < picture.larger.size();
    const Picture& source = drawn ? picture.larger[rendition] : picture;
    const int block = drawn ? 1 : scale_;  // device pixels per source pixel
    const Rect area = intersect(Rect{x, y, x + picture.width * scale_, y + picture.height * scale_}, deviceClip_);
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px) {
            const int sx = (px - x) / block, sy = (py - y) / block;
            if (sx >= source.width || sy >= source.height) continue;
            const std::size_t at = static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width) + static_cast<std::size_t>(sx);
            if (at < source.pixels.size()) target_.setPixel(px, py, source.pixels[at]);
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
