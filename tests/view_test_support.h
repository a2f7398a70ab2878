#pragma once

// Helpers the view tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/headless/headless_host.h"
#include "views/session.h"
#include "stand_in_glyphs.h"
#include "graphics/recording_surface.h"

namespace kesto5::test {

// `text` right-aligned in `width` cells behind figure spaces, as the views write numbers.
inline std::string field(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, kFigureSpace) + std::string(text);
}
inline std::string field(int n, std::size_t width) { return field(std::to_string(n), width); }

// The pixel queries below answer with an AssertionResult that names the first pixel out
// of place, so that a wrong picture tells where it is wrong.

// Whether `text` stands at (x, y) in `ink` on `frame`, drawn with the stand-in glyphs:
// every printable cell shows its byte's picture, every blank cell shows no ink.
inline bool showsText(const Framebuffer& frame, int x, int y, std::string_view text, Colour ink) {
    for (const char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        for (int dy = 0; dy < StandInGlyphs::kCellHeight; ++dy)
            for (int dx = 0; dx < StandInGlyphs::advanceOf(byte); ++dx)
                if ((frame.pixel(x + dx, y + dy) == ink) != StandInGlyphs::ink(byte, dx, dy)) return false;
        x += StandInGlyphs::advanceOf(byte);
    }
    return true;
}

// Whether `text` stands at (x, y) as opaque text: every pixel of its cells, drawn with
// the stand-in glyphs, is the glyph's ink or the paper of the cell. Only the top `rows`
// rows of the cells and the columns left of `right` are looked at, for a text partly
// covered by one drawn below it or after it.
inline testing::AssertionResult textAt(const Framebuffer& frame, int x, int y, std::string_view text, Colour ink,
                                       Colour paper = colours::lightGrey, int rows = StandInGlyphs::kCellHeight,
                                       int right = kClientWidth) {
    int left = x;
    for (const char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        for (int dy = 0; dy < rows; ++dy)
            for (int dx = 0; dx < StandInGlyphs::advanceOf(byte) && left + dx < std::min(right, frame.width()); ++dx) {
                const Colour want = StandInGlyphs::ink(byte, dx, dy) ? ink : paper;
                const Colour shown = frame.pixel(left + dx, y + dy);
                if (shown != want)
                    return testing::AssertionFailure() << quotedText(text) << " at (" << x << ", " << y << "): pixel ("
                                                       << left + dx << ", " << y + dy << ") is " << colourName(shown)
                                                       << ", not " << colourName(want);
            }
        left += StandInGlyphs::advanceOf(byte);
    }
    return testing::AssertionSuccess();
}

// The same on the light-grey background, as a plain answer.
inline bool showsTextOnGrey(const Framebuffer& frame, int x, int y, std::string_view text, Colour ink) {
    return static_cast<bool>(textAt(frame, x, y, text, ink));
}

// Whether every pixel of `area` is `colour`. Pixels in `except`, where something drawn
// later stands (with the stand-in glyphs, texts run over frames), are not looked at.
inline testing::AssertionResult filledWith(const Framebuffer& frame, const Rect& area, Colour colour, const Rect& except = {}) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!except.contains(x, y) && frame.pixel(x, y) != colour)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << colourName(frame.pixel(x, y))
                                                   << ", not " << colourName(colour);
    return testing::AssertionSuccess();
}

// Whether no pixel of `area` is `colour`.
inline testing::AssertionResult freeOf(const Framebuffer& frame, const Rect& area, Colour colour) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (frame.pixel(x, y) == colour)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << colourName(colour);
    return testing::AssertionSuccess();
}

// The pixels a line along a row or a column certainly covers: a one-pixel line those
// from its start to just before its end; a wider pen a band of its width centred on the
// path (width / 2 pixels to the left or above it), from end to end, which its round
// ends carry a little further.
inline Rect bandOf(int x1, int y1, int x2, int y2, int width) {
    if (x1 != x2 && y1 != y2) throw std::logic_error("bandOf takes lines along a row or a column");
    if (width <= 1) {
        if (y1 == y2) return x2 >= x1 ? Rect{x1, y1, x2, y1 + 1} : Rect{x2 + 1, y1, x1 + 1, y1 + 1};
        return y2 >= y1 ? Rect{x1, y1, x1 + 1, y2} : Rect{x1, y2 + 1, x1 + 1, y1 + 1};
    }
    const int before = width / 2, after = (width - 1) / 2;
    if (y1 == y2) return Rect{std::min(x1, x2), y1 - before, std::max(x1, x2) + 1, y1 + after + 1};
    return Rect{x1 - before, std::min(y1, y2), x1 + after + 1, std::max(y1, y2) + 1};
}

// Whether the line from (x1, y1) to (x2, y2), along a row or a column, shows in `colour`.
inline testing::AssertionResult lineAt(const Framebuffer& frame, int x1, int y1, int x2, int y2, int width, Colour colour,
                                       const Rect& except = {}) {
    return filledWith(frame, bandOf(x1, y1, x2, y2, width), colour, except)
           << " on the line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ") of width " << width;
}

// Whether the four sides of the frame through the corners (x1, y1) and (x2, y2) show.
inline testing::AssertionResult frameAt(const Framebuffer& frame, int x1, int y1, int x2, int y2, int width, Colour colour,
                                        const Rect& except = {}) {
    for (const auto& side : {Rect{x1, y1, x2, y1}, Rect{x2, y1, x2, y2}, Rect{x2, y2, x1, y2}, Rect{x1, y2, x1, y1}})
        if (testing::AssertionResult r = lineAt(frame, side.left, side.top, side.right, side.bottom, width, colour, except); !r)
            return r;
    return testing::AssertionSuccess();
}

// Whether the outline of a filled box shows: along columns left and right - 1 and rows
// top and bottom - 1.
inline testing::AssertionResult boxOutlineAt(const Framebuffer& frame, int left, int top, int right, int bottom, int width,
                                             Colour colour, const Rect& except = {}) {
    return frameAt(frame, left, top, right - 1, bottom - 1, width, colour, except);
}

// Whether a dotted line of `ink` runs along row y from `fromX` up to (not including)
// `toX`: ink on `fromX` and every second pixel after it, the gaps in `gap`. Columns for
// which `skip` says yes are not looked at (something drawn later stands there).
inline testing::AssertionResult dottedAt(const Framebuffer& frame, int y, int fromX, int toX, Colour ink,
                                         const std::function<bool(int)>& skip = nullptr, Colour gap = colours::lightGrey) {
    for (int x = fromX; x < toX; ++x) {
        if (skip && skip(x)) continue;
        const Colour want = (x - fromX) % 2 == 0 ? ink : gap;
        if (frame.pixel(x, y) != want)
            return testing::AssertionFailure() << "dotted line on row " << y << " from " << fromX << " to " << toX
                                               << ": pixel (" << x << ", " << y << ") is "
                                               << colourName(frame.pixel(x, y)) << ", not " << colourName(want);
    }
    return testing::AssertionSuccess();
}

// The first and last row (or column) of the run of one colour through a pixel.
struct Run {
    int first, last;
    friend bool operator==(const Run&, const Run&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Run& r) { return out << r.first << ".." << r.last; }

inline Run columnRun(const Framebuffer& frame, int x, int y) {
    const Colour c = frame.pixel(x, y);
    Run r{y, y};
    while (r.first > 0 && frame.pixel(x, r.first - 1) == c) --r.first;
    while (r.last + 1 < frame.height() && frame.pixel(x, r.last + 1) == c) ++r.last;
    return r;
}

inline Run rowRun(const Framebuffer& frame, int x, int y) {
    const Colour c = frame.pixel(x, y);
    Run r{x, x};
    while (r.first > 0 && frame.pixel(r.first - 1, y) == c) --r.first;
    while (r.last + 1 < frame.width() && frame.pixel(r.last + 1, y) == c) ++r.last;
    return r;
}

// The bar charts of the counting views (frequencies, ratings, conjunctions, the frequency
// chart) share one layout: a red frame, dark-green axes meeting at (40, 357), and the
// bar of number n at x = 15n + 39 on the base line 355, drawn with a 3-pixel pen, its
// label under it in two cells at 15n + 35, tens at y 363 above units at 376.
inline int barX(int n) { return 15 * n + 39; }
// A bar of height 0 is a stub from 355 to 356.
inline int barTop(int height) { return height == 0 ? 356 : 355 - height; }

// The frame, the axes and the labels of the numbers, each in the ink `labelInk` gives.
inline void expectBarChartLayout(const Framebuffer& frame, const std::function<Colour(int)>& labelInk) {
    EXPECT_TRUE(boxOutlineAt(frame, 1, 1, 637, 439, 3, colours::red));
    // The bars' round feet cover the axis's upper rows at their columns; its last row is whole.
    EXPECT_EQ(rowRun(frame, 300, 358), (Run{37, 631}));
    for (int n = 1; n < 39; ++n) EXPECT_TRUE(filledWith(frame, Rect{barX(n) + 2, 356, barX(n + 1) - 1, 359}, colours::darkGreen)) << n;
    EXPECT_EQ(columnRun(frame, 40, 200), (Run{4, 358}));
    for (int n = 1; n <= 39; ++n) {
        const char tens = n < 10 ? kFigureSpace : static_cast<char>('0' + n / 10);
        // The units cell covers the tens cell's last three rows.
        EXPECT_TRUE(textAt(frame, 15 * n + 35, 363, std::string(1, tens), labelInk(n), colours::lightGrey, 13)) << n;
        EXPECT_TRUE(textAt(frame, 15 * n + 35, 376, std::string(1, static_cast<char>('0' + n % 10)), labelInk(n))) << n;
    }
}

// Whether the bar of number n stands `height` pixels over the base line in `colour`: its
// band from the top down to the base line, and its round end one pixel above the top.
inline testing::AssertionResult barAt(const Framebuffer& frame, int n, int height, Colour colour) {
    const int x = barX(n), top = barTop(height);
    // The bar's own guide may cross the band's left column at the top row.
    if (testing::AssertionResult r = filledWith(frame, Rect{x - 1, std::min(top + 1, 355), x + 2, 357}, colour); !r)
        return r << " in the bar of " << n;
    const int upper = std::min(top, 355);  // a stub's path runs down from the base line
    const Run run = columnRun(frame, x, 355);
    if (run.first != upper - 1)
        return testing::AssertionFailure() << "the bar of " << n << " reaches up to row " << run.first << ", not "
                                           << upper - 1 << " (height " << height << ")";
    return testing::AssertionSuccess();
}

// Whether the dotted guide of number n runs along row y from `fromX` to just before its
// bar; the bars of lower numbers, drawn after it, stand over it.
inline testing::AssertionResult guideAt(const Framebuffer& frame, int n, int y, int fromX, Colour colour) {
    return dottedAt(frame, y, fromX, barX(n), colour, [n](int x) {
        for (int m = 1; m < n; ++m)
            if (x >= barX(m) - 1 && x <= barX(m) + 1) return true;
        return false;
    });
}

// Whether the stand-in glyph of `byte` stands in the cell at (x, y), inked in `colour`:
// the top row of its box and the bit pattern of row 7 must match.
inline bool cellShows(const Framebuffer& fb, int x, int y, char byte, Colour colour) {
    const auto b = static_cast<std::uint8_t>(byte);
    for (int row : {2, 7})
        for (int c = 0; c < 8; ++c)
            if ((fb.pixel(x + c, y + row) == colour) != StandInGlyphs::ink(b, c, row)) return false;
    return true;
}

// No `ink` in the glyph box of the cell at (x, y): a blank or figure-space cell.
inline bool cellBlank(const Framebuffer& fb, int x, int y, Colour ink) {
    for (int r = 2; r <= 13; ++r)
        for (int c = 0; c < 8; ++c)
            if (fb.pixel(x + c, y + r) == ink) return false;
    return true;
}

// A headless host that records what is drawn on an immediate surface while `immediate`
// is set, and draws it on the window otherwise; it counts the immediate drawings.
class RecordingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) override {
        ++immediateDrawings;
        if (immediate != nullptr) draw(*immediate);
        else HeadlessHost::drawNow(window, draw);
    }
    RecordingSurface* immediate = nullptr;
    int immediateDrawings = 0;
};

// The program started on a headless host with the stand-in glyphs (or the real font's,
// for a test of what fits) and its own copy of an archive, for a view test to drive; a
// test's fixture opens its view from here.
template <class Host = HeadlessHost, class Glyphs = StandInGlyphs>
struct RunningProgram {
    Glyphs glyphs;
    DrawArchive archive;
    Host host{glyphs};
    Session session{host, archive, TimeOfDay{8, 0, 0, 0}};

    explicit RunningProgram(DrawArchive source = DrawArchive::builtIn()) : archive(std::move(source)) {
        session.start();
        host.pumpRepaints();
    }
    SelectionState& state() { return session.state(); }
    Colour at(int x, int y) const { return host.topFramebuffer().pixel(x, y); }
};

}  // namespace kesto5::test
