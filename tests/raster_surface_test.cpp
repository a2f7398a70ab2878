/*
 * Draws lines, frames, boxes, text and pictures into small in-memory framebuffers and compares the
 * exact pixels left behind with sets worked out by hand or by a simpler rule. Most tests build a
 * Canvas, draw through its surface, then read the framebuffer back as a set of points, either of
 * one colour or of everything changed from the fill colour. Comparing whole sets catches stray
 * pixels as well as absent ones. Later groups use one drawing to check another: clipped against
 * unclipped, and a scaled surface against the enlarged scale 1 result.
 */
#include "graphics/raster_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stand_in_glyphs.h"

namespace kesto5 {
namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;
using test::StandInGlyphs;

// A colour no test draws with, so that any pixel a drawing touches shows.
constexpr Colour kUntouched{0x123456};

// A framebuffer filled with kUntouched and a surface on it.
struct Canvas {
    // The clip covers the whole framebuffer here, so only tests that pass a clip of their own see
    // any clipping other than at the edges.
    explicit Canvas(int width = 48, int height = 36) : Canvas(width, height, Rect{0, 0, width, height}) {}
    Canvas(int width, int height, const Rect& clip) : fb(width, height, kUntouched), surface(fb, clip, glyphs) {}
    // A surface of `scale` over a client area width x height.
    Canvas(int width, int height, const Rect& clip, int scale)
        : glyphs(scale), fb(width * scale, height * scale, kUntouched), surface(fb, clip, glyphs) {}

    // Points are in framebuffer pixels, not client coordinates: on a canvas of scale 2 a client
    // area 48 wide gives x from 0 to 95.
    Points pixelsOf(Colour c) const {
        Points out;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) == c) out.insert({x, y});
        return out;
    }
    // Tests compare this with pixelsOf to show that a drawing used one colour and no other: when
    // both sets are equal, nothing was painted in a second colour.
    Points touched() const {
        Points out;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) != kUntouched) out.insert({x, y});
        return out;
    }

    // The order of these three members matters. Members are initialised in the order they are
    // declared, and the surface is constructed from both the glyphs and the framebuffer, so it has
    // to come last.
    StandInGlyphs glyphs;
    Framebuffer fb;
    RasterSurface surface;
};

// The pixels of columns left..right and rows top..bottom, both ends included.
Points block(int left, int top, int right, int bottom) {
    // Gives an empty set when right < left or bottom < top.
    Points out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.insert({x, y});
    return out;
}

// The first set is taken by value, so the caller's set stays as it was and the changed copy is
// returned.
Points unite(Points a, const Points& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Points of b that are not in a are ignored, so a hole may be larger than the shape it is cut
// from.
Points minus(Points a, const Points& b) {
    for (const Point& p : b) a.erase(p);
    return a;
}

// ---- The documented edge cases ---------------------------------------------------------

TEST(RasterSurface, OnePixelLineLeavesOutItsEndPoint) {
    // Width 0 has to behave exactly as width 1. The line runs over columns 10 to 14; column 15,
    // its end point, stays untouched, which gives five pixels.
    for (int width : {0, 1}) {
        SCOPED_TRACE(width);
        Canvas c(30, 30);
        c.surface.drawLine(10, 20, 15, 20, PenStyle::solid, width, colours::red);
        EXPECT_EQ(c.touched(), block(10, 20, 14, 20));
        EXPECT_EQ(c.pixelsOf(colours::red).size(), 5u);
    }
}

TEST(RasterSurface, ZeroLengthOnePixelLineDrawsNothing) {
    for (PenStyle style : {PenStyle::solid, PenStyle::dash, PenStyle::dot})
        for (int width : {0, 1}) {
            Canvas c(30, 30);
            // Both ways of drawing are tried, since lineTo goes by the current position and the
            // selected pen while drawLine brings its own. With the end point left out, a line that
            // ends where it starts has no pixel left.
            c.surface.drawLine(10, 20, 10, 20, style, width, colours::red);
            c.surface.moveTo(4, 4);
            c.surface.selectPen(style, width, colours::red);
            c.surface.lineTo(4, 4);
            EXPECT_TRUE(c.touched().empty()) << "style " << static_cast<int>(style) << " width " << width;
        }
}

TEST(RasterSurface, FrameClosesAllFourCorners) {
    Canvas c(30, 30);
    c.surface.drawFrame(3, 4, 12, 9, 1, colours::navy);
    // The right and bottom given to drawFrame are part of the frame, unlike those of
    // drawFilledBox: columns 3 to 12 and rows 4 to 9 make 60 pixels, less the 32 inside, leaving
    // 28. A side that left out its end without the next one starting there would show as a hole in
    // a corner.
    EXPECT_EQ(c.touched(), minus(block(3, 4, 12, 9), block(4, 5, 11, 8)));
    EXPECT_EQ(c.pixelsOf(colours::navy).size(), c.touched().size());
}

TEST(RasterSurface, FilledBoxOfTheWholeClientArea) {
    Canvas c(kClientWidth, kClientHeight);
    c.surface.drawFilledBox(1, 1, 637, 439, 1, colours::red);
    // Every wrong pixel is counted but only the first five are reported, so that a box that is
    // wrong all over does not flood the log.
    int wrong = 0;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            // Right and bottom are exclusive: a box to (637, 439) has its last column at 636 and
            // its last row at 438, and the outline lies on those.
            const bool inside = x >= 1 && x <= 636 && y >= 1 && y <= 438;
            const bool outline = inside && (x == 1 || x == 636 || y == 1 || y == 438);
            const Colour expected = outline ? colours::red : inside ? colours::lightGrey : kUntouched;
            if (c.fb.pixel(x, y) != expected && ++wrong <= 5) ADD_FAILURE() << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(RasterSurface, OneCharacterOfABlankPaddedNumberIsABlankCell) {
    Canvas c(30, 30);
    c.surface.setBackgroundColour(colours::lightGrey);
    c.surface.setTextColour(colours::yellow);
    // The text has two characters but the count is 1, so only the blank is drawn. Its cell is
    // still filled with the background colour, which is what wipes out an older digit in that
    // place.
    c.surface.drawText(5, 6, " 7", 1);
    EXPECT_EQ(c.touched(), block(5, 6, 5 + StandInGlyphs::kNarrowAdvance - 1, 6 + StandInGlyphs::kCellHeight - 1));
    EXPECT_EQ(c.pixelsOf(colours::lightGrey), c.touched());
}

TEST(RasterSurface, DottedLineOverABarLeavesBackgroundDotsInItsGaps) {
    Canvas c(60, 30);
    c.surface.setBackgroundColour(colours::lightGrey);
    c.surface.drawLine(20, 25, 20, 5, PenStyle::solid, 3, colours::purple);  // a bar, columns 19..21
    c.surface.drawLine(2, 10, 40, 10, PenStyle::dot, 1, colours::magenta);
    for (int x = 2; x < 40; ++x) {
        SCOPED_TRACE(x);
        // Ink falls on even distances from x = 2. The bar's columns 19 and 21 are at distances 17
        // and 19, so they are gaps and turn light grey rather than staying purple; column 20 is at
        // distance 18 and gets ink.
        EXPECT_EQ(c.fb.pixel(x, 10), (x - 2) % 2 == 0 ? colours::magenta : colours::lightGrey);
    }
    EXPECT_EQ(c.fb.pixel(40, 10), kUntouched);
    EXPECT_EQ(c.fb.pixel(20, 11), colours::purple);
}

// ---- One-pixel lines -------------------------------------------------------------------

TEST(RasterSurface, OnePixelLinesInEveryOctant) {
    // The exact pixels of a shallow line, one of them on an exact half (rounded away from
    // the start), and the same line turned into every octant.
    struct Case {
        // The offset from start to end, and the pixels expected relative to the start. The end is
        // left out of the list, as the line leaves it out.
        int dx, dy;
        std::vector<Point> offsets;
    };
    // In the first case y rises by 0.4 per column: 0, 0.4, 0.8, 1.2, 1.6 round to 0, 0, 1, 1, 2.
    // In the second it rises by 0.5, and the exact halves 0.5 and 1.5 go to 1 and 2.
    const std::vector<Case> cases = {
        {5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 3, {{0, 0}, {0, 1}, {0, 2}}},
    };
    const int sx[] = {1, -1}, sy[] = {1, -1};
    for (const Case& k : cases)
        for (bool swap : {false, true})
            for (int mx : sx)
                for (int my : sy) {
                    // The axes are swapped first and mirrored afterwards, and the expected offsets
                    // have to go through the same two steps in the same order. For {5, 2} swapped
                    // with mx = -1 and my = 1, the line goes by (-2, 5), and the offset (2, 1)
                    // becomes the pixel (19, 22).
                    const int dx = (swap ? k.dy : k.dx) * mx, dy = (swap ? k.dx : k.dy) * my;
                    SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
                    Canvas c(40, 40);
                    c.surface.drawLine(20, 20, 20 + dx, 20 + dy, PenStyle::solid, 1, colours::green);
                    Points expected;
                    for (auto [a, b] : k.offsets) expected.insert({20 + (swap ? b : a) * mx, 20 + (swap ? a : b) * my});
                    EXPECT_EQ(c.touched(), expected);
                    // One pixel per step of the longer axis, with the end left out: the line by
                    // (5, 2) has five.
                    EXPECT_EQ(static_cast<int>(c.touched().size()), std::max(std::abs(dx), std::abs(dy)));
                    EXPECT_TRUE(c.touched().contains({20, 20}));
                    EXPECT_FALSE(c.touched().contains({20 + dx, 20 + dy}));
                }
}

TEST(RasterSurface, OnePixelLineStaysWithinHalfAPixelOfTheTrueLine) {
    // One step for each kind of slope: mostly level, mostly upright, close to the diagonal and
    // almost flat, with mixed signs.
    for (auto [dx, dy] : std::vector<Point>{{17, 6}, {-13, 11}, {9, -22}, {-25, -24}, {30, 1}}) {
        SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
        Canvas c(70, 70);
        c.surface.drawLine(33, 33, 33 + dx, 33 + dy, PenStyle::solid, 1, colours::green);
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        std::set<int> majors;
        for (auto [x, y] : c.touched()) {
            // The fraction of the way along the line, measured on the longer axis. That axis is
            // never zero in these cases, so the division is defined. The true position on the
            // other axis at the same fraction is then compared with the pixel's.
            const double t = xMajor ? double(x - 33) / dx : double(y - 33) / dy;
            const double minorError = xMajor ? (y - 33) - t * dy : (x - 33) - t * dx;
            EXPECT_LE(std::abs(minorError), 0.5) << x << "," << y;
            majors.insert(xMajor ? x : y);
        }
        // If two pixels shared a coordinate on the longer axis, the set would be smaller than the
        // number of pixels, and the line would have a thick spot.
        EXPECT_EQ(majors.size(), c.touched().size()) << "one pixel per step of the longer axis";
    }
}

// ---- Dashed and dotted pens -------------------------------------------------------------

TEST(RasterSurface, PatternsCountPixelsFromTheStartAndPaintGapsInTheBackground) {
    struct Case {
        PenStyle style;
        int width;
        // Says whether the pixel at this index shows the pen; where it says no, the background
        // colour is expected, not an untouched pixel.
        std::function<bool(int)> ink;  // by pixel index from the start
    };
    // A dash repeats every 24 pixels, 18 of ink and 6 of gap. Over the 60 pixels drawn that is ink
    // at 0 to 17, 24 to 41 and 48 to 59, with gaps at 18 to 23 and 42 to 47, so two full repeats
    // and part of a third are seen.
    const std::vector<Case> cases = {
        {PenStyle::dot, 1, [](int i) { return i % 2 == 0; }},
        {PenStyle::dot, 0, [](int i) { return i % 2 == 0; }},
        {PenStyle::dash, 1, [](int i) { return i % 24 < 18; }},
        {PenStyle::solid, 1, [](int) { return true; }},
    };
    for (const Case& k : cases)
        for (int direction : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(k.style) << " width " << k.width << " direction " << direction);
            Canvas c(80, 10);
            c.surface.setBackgroundColour(colours::yellow);
            // Forwards the line covers columns 5 to 64, backwards 74 down to 15; both fit the
            // canvas of 80. Drawing backwards shows that the pattern is counted from the start of
            // the line and not from its left end.
            const int start = direction > 0 ? 5 : 74;
            c.surface.drawLine(start, 3, start + 60 * direction, 3, k.style, k.width, colours::blue);
            for (int i = 0; i < 60; ++i)
                ASSERT_EQ(c.fb.pixel(start + i * direction, 3), k.ink(i) ? colours::blue : colours::yellow) << "pixel " << i;
            EXPECT_EQ(c.touched().size(), 60u);
        }
}

TEST(RasterSurface, WidePatternedPensDrawSolid) {
    for (PenStyle style : {PenStyle::dash, PenStyle::dot}) {
        Canvas c(60, 12), solid(60, 12);
        // Yellow would show up if a wide patterned pen still painted gaps. Comparing the whole
        // framebuffers rules that out, along with any difference in shape.
        c.surface.setBackgroundColour(colours::yellow);
        c.surface.drawLine(5, 5, 50, 5, style, 3, colours::blue);
        solid.surface.drawLine(5, 5, 50, 5, PenStyle::solid, 3, colours::blue);
        EXPECT_EQ(c.fb, solid.fb);
    }
}

TEST(RasterSurface, EachDrawLineStartsItsPatternAfresh) {
    Canvas c(40, 10);
    c.surface.setBackgroundColour(colours::yellow);
    c.surface.drawLine(0, 2, 3, 2, PenStyle::dot, 1, colours::blue);  // ink, gap, ink
    c.surface.drawLine(3, 2, 8, 2, PenStyle::dot, 1, colours::blue);  // ink again at its start
    // The first line covers columns 0 to 2 and leaves out 3. If the second went on with the
    // pattern, column 3 would have index 3, a gap, and would be yellow.
    EXPECT_EQ(c.fb.pixel(3, 2), colours::blue);
    EXPECT_EQ(c.fb.pixel(4, 2), colours::yellow);
}

// ---- The current pen and position ------------------------------------------------------

TEST(RasterSurface, LineToDrawsFromTheCurrentPositionAndMovesIt) {
    Canvas c(30, 30);
    c.surface.selectPen(PenStyle::solid, 1, colours::red);
    c.surface.moveTo(2, 2);
    c.surface.lineTo(10, 2);
    c.surface.lineTo(10, 8);
    // The corner (10, 2) is left out by the first segment and drawn as the first pixel of the
    // second, so a path has no hole where it turns. Only the last point, (10, 8), stays untouched.
    EXPECT_EQ(c.pixelsOf(colours::red), unite(block(2, 2, 9, 2), block(10, 2, 10, 7)));
    EXPECT_EQ(c.touched().size(), c.pixelsOf(colours::red).size());
}

TEST(RasterSurface, LineToContinuesThePatternAcrossCorners) {
    // Dots at indices 0, 2, 4 along the row; the column goes on with index 5, a gap.
    Canvas c(20, 20);
    c.surface.setBackgroundColour(colours::yellow);
    c.surface.selectPen(PenStyle::dot, 1, colours::blue);
    c.surface.moveTo(0, 0);
    // Five pixels are drawn here, indices 0 to 4. The corner belongs to the next segment, so each
    // pixel of the path takes one index and none is counted twice.
    c.surface.lineTo(5, 0);
    c.surface.lineTo(5, 5);
    const std::vector<Point> path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};
    for (std::size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(c.fb.pixel(path[i].first, path[i].second), i % 2 == 0 ? colours::blue : colours::yellow) << "index " << i;

    // moveTo starts the pattern again.
    c.surface.moveTo(0, 10);
    c.surface.lineTo(1, 10);
    // This moves to where the pen already is, and still has to restart the pattern. Were the count
    // carried on, (1, 10) would have index 1 and be a gap.
    c.surface.moveTo(1, 10);
    c.surface.lineTo(3, 10);
    EXPECT_EQ(c.fb.pixel(1, 10), colours::blue);
}

TEST(RasterSurface, DrawLineAndDrawFrameKeepTheCurrentPen) {
    Canvas c(40, 30);
    c.surface.selectPen(PenStyle::solid, 1, colours::red);
    c.surface.drawLine(0, 0, 10, 0, PenStyle::solid, 3, colours::blue);
    c.surface.drawFrame(20, 20, 30, 25, 3, colours::green);
    // Needed because the calls above may leave the position elsewhere; only the pen is under test
    // here. A pen taken over from them would be wide, or blue or green, and the red row of ten
    // pixels would not appear.
    c.surface.moveTo(0, 15);
    c.surface.lineTo(10, 15);
    EXPECT_EQ(c.pixelsOf(colours::red), block(0, 15, 9, 15));
}

TEST(RasterSurface, DrawLineLeavesTheCurrentPositionAtItsEnd) {
    Canvas c(40, 30);
    c.surface.selectPen(PenStyle::solid, 1, colours::red);
    c.surface.moveTo(1, 1);
    c.surface.drawLine(5, 5, 20, 5, PenStyle::solid, 1, colours::blue);
    // Starts at (20, 5), where the blue line ended, not at (1, 1). It is still drawn in red, so
    // drawLine moves the position without replacing the selected pen. The blue line left out (20,
    // 5), and this one paints it.
    c.surface.lineTo(20, 10);
    EXPECT_EQ(c.pixelsOf(colours::red), block(20, 5, 20, 9));
}

TEST(RasterSurface, FreshSurfaceHasBlackTextOnWhiteAndABlackPenAtTheOrigin) {
    Canvas c(30, 30);
    // Comes before any other call on the surface, so the pen and the position it uses are the
    // initial ones.
    c.surface.lineTo(5, 0);
    EXPECT_EQ(c.pixelsOf(colours::black), block(0, 0, 4, 0));
    c.surface.drawText(10, 10, "A", 1);
    const Points cell = block(10, 10, 17, 25);
    Points ink;
    for (auto [x, y] : cell)
        if (StandInGlyphs::ink('A', x - 10, y - 10)) ink.insert({x, y});
    EXPECT_EQ(c.pixelsOf(colours::white), minus(cell, ink));
    // The five pixels of the pen line are black as well and have to be taken out before the rest
    // can be compared with the ink of the letter.
    EXPECT_EQ(minus(c.pixelsOf(colours::black), block(0, 0, 4, 0)), ink);
}

// ---- Wide pens -------------------------------------------------------------------------

TEST(RasterSurface, WideHorizontalLinesAreRoundEndedBands) {
    // A line from (10, 10) to (20, 10): its rows, and the columns each row covers.
    struct Row {
        int y, first, last;
    };
    struct Case {
        int width;
        std::vector<Row> rows;
    };
    // Unlike a one-pixel line, a wide one reaches past both its ends. Width 5 covers columns 8 to
    // 22 for a line from 10 to 20, and its outer rows lose a pixel at each end, which makes the
    // ends round. Even widths cannot be centred and lean up and left: width 4 has two rows above
    // row 10 and one below it.
    const std::vector<Case> cases = {
        {2, {{9, 9, 20}, {10, 9, 20}}},
        {3, {{9, 9, 21}, {10, 9, 21}, {11, 9, 21}}},
        {4, {{8, 9, 20}, {9, 8, 21}, {10, 8, 21}, {11, 9, 20}}},
        {5, {{8, 9, 21}, {9, 8, 22}, {10, 8, 22}, {11, 8, 22}, {12, 9, 21}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        Canvas c(40, 30);
        c.surface.drawLine(10, 10, 20, 10, PenStyle::solid, k.width, colours::purple);
        Points expected;
        for (const Row& r : k.rows) expected = unite(expected, block(r.first, r.y, r.last, r.y));
        EXPECT_EQ(c.touched(), expected);

        // Drawn backwards, or turned upright, it covers the same pixels, mirrored.
        Canvas back(40, 30), upright(40, 30);
        back.surface.drawLine(20, 10, 10, 10, PenStyle::solid, k.width, colours::purple);
        upright.surface.drawLine(10, 10, 10, 20, PenStyle::solid, k.width, colours::purple);
        EXPECT_EQ(back.touched(), expected);
        // Swapping x and y turns the level line into the upright one because the shared start (10,
        // 10) lies on the diagonal.
        Points turned;
        for (auto [x, y] : expected) turned.insert({y, x});
        EXPECT_EQ(upright.touched(), turned);
    }
}

TEST(RasterSurface, WideSlantedLineIsSolidAndSymmetricAboutItsMiddle) {
    for (int width : {3, 5}) {
        SCOPED_TRACE(width);
        Canvas c(60, 50);
        c.surface.drawLine(8, 10, 40, 31, PenStyle::solid, width, colours::purple);
        const Points band = c.touched();
        // The middle of the line is (24, 20.5), so the pixel opposite (x, y) is (48 - x, 41 - y).
        // An odd width is used for both cases because even ones lean to one side.
        for (auto [x, y] : band) EXPECT_TRUE(band.contains({48 - x, 41 - y})) << x << "," << y;
        // Every row is one run, and the run is at least as long as the band is wide.
        std::map<int, std::pair<int, int>> runs;
        // Collects the first and last column of each row. A row seen for the first time starts as
        // a run of one pixel and is then widened by the others.
        for (auto [x, y] : band) {
            auto [it, fresh] = runs.try_emplace(y, x, x);
            if (!fresh) it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
        }
        for (auto [y, run] : runs)
            for (int x = run.first; x <= run.second; ++x) EXPECT_TRUE(band.contains({x, y})) << x << "," << y;
        // The one-pixel line of the same path lies inside the band.
        Canvas thin(60, 50);
        thin.surface.drawLine(8, 10, 40, 31, PenStyle::solid, 1, colours::purple);
        const Points line = thin.touched();
        // std::includes needs both ranges sorted in the same order, which the sets provide.
        EXPECT_TRUE(std::includes(band.begin(), band.end(), line.begin(), line.end()));
    }
}

TEST(RasterSurface, WideLineToPathIsConnectedAndCoversItsPoints) {
    Canvas c(60, 50);
    c.surface.selectPen(PenStyle::solid, 4, colours::red);
    const std::vector<Point> points = {{10, 30}, {18, 12}, {26, 40}, {40, 20}};
    c.surface.moveTo(5, 20);
    // Each call draws from the point before it, so the turns between the slanted segments are
    // covered too. A gap at a turn would split the red pixels into parts that the search below
    // could not cross.
    for (auto [x, y] : points) c.surface.lineTo(x, y);
    for (auto [x, y] : points) EXPECT_EQ(c.fb.pixel(x, y), colours::red) << x << "," << y;
    // Flood from the start: every red pixel is reached.
    Points seen{{5, 20}}, todo{{5, 20}};
    const Points red = c.pixelsOf(colours::red);
    while (!todo.empty()) {
        const Point p = *todo.begin();
        todo.erase(todo.begin());
        for (auto [dx, dy] : std::vector<Point>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Point q{p.first + dx, p.second + dy};
            if (red.contains(q) && seen.insert(q).second) todo.insert(q);
        }
    }
    // The start is put in seen without being looked up in red, so this also fails if the start
    // itself was not painted.
    EXPECT_EQ(seen, red);
}

TEST(RasterSurface, WideFrameIsABandAlongItsFourSides) {
    Canvas c(40, 30);
    c.surface.drawFrame(5, 5, 30, 20, 3, colours::red);
    // Width 3 puts one pixel on either side of each line of the frame: columns 4 to 6 on the left
    // and 29 to 31 on the right, with the hole from 7 to 28. At this width the outer corners are
    // still square.
    EXPECT_EQ(c.touched(), minus(block(4, 4, 31, 21), block(7, 7, 28, 18)));
}

// ---- Filled boxes ----------------------------------------------------------------------

TEST(RasterSurface, FilledBoxOutlineBandsAreCentredOnTheOnePixelOutline) {
    // Box (5, 6) - (35, 26): the one-pixel outline is columns 5 and 34, rows 6 and 25. A
    // band reaches `before` pixels left of (or above) that line and `after` right of (or
    // below) it; even widths lie half a pixel up and left.
    struct Case {
        // The table follows before = width / 2 and after = (width - 1) / 2 in whole numbers, so
        // the two and the line itself add up to the width.
        int width, before, after;
    };
    for (const Case& k : std::vector<Case>{{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 2, 1}, {5, 2, 2}}) {
        SCOPED_TRACE(k.width);
        Canvas c(48, 36);
        c.surface.drawFilledBox(5, 6, 35, 26, k.width, colours::red);
        const int row = 15, column = 20;  // away from the corners
        Points redRow, greyRow;
        for (int x = 0; x < 48; ++x) {
            if (c.fb.pixel(x, row) == colours::red) redRow.insert({x, row});
            if (c.fb.pixel(x, row) == colours::lightGrey) greyRow.insert({x, row});
        }
        // For width 4 the red columns are 3 to 6 and 32 to 35, and the grey ones 7 to 31. The
        // light grey interior starts right after the band, with no untouched column between them.
        EXPECT_EQ(redRow, unite(block(5 - k.before, row, 5 + k.after, row), block(34 - k.before, row, 34 + k.after, row)));
        EXPECT_EQ(greyRow, block(6 + k.after, row, 33 - k.before, row));
        for (int y = 0; y < 36; ++y) {
            // The same rule for the rows: for width 4 they are 4 to 7 and 23 to 26.
            const bool outline = (y >= 6 - k.before && y <= 6 + k.after) || (y >= 25 - k.before && y <= 25 + k.after);
            EXPECT_EQ(c.fb.pixel(column, y) == colours::red, outline) << "row " << y;
        }
    }
}

TEST(RasterSurface, WideFilledBoxHasRoundedOuterCorners) {
    Canvas c(48, 36);
    c.surface.drawFilledBox(5, 6, 35, 26, 5, colours::red);
    // The outline runs from (5, 6) to (34, 25) and the band reaches two pixels out, so its
    // bounding box is (3, 4) to (36, 27). Just the corner pixel is missing; its neighbours along
    // both sides are painted.
    EXPECT_EQ(c.fb.pixel(3, 4), kUntouched);   // the corner of the band's bounding box
    EXPECT_EQ(c.fb.pixel(4, 4), colours::red);
    EXPECT_EQ(c.fb.pixel(3, 5), colours::red);
    EXPECT_EQ(c.fb.pixel(36, 27), kUntouched);
    EXPECT_EQ(c.fb.pixel(7, 8), colours::red);  // the inner corner is square
    EXPECT_EQ(c.fb.pixel(8, 9), colours::lightGrey);
}

TEST(RasterSurface, FilledBoxClearsWhatWasInside) {
    Canvas c(40, 30);
    c.surface.drawLine(0, 12, 40, 12, PenStyle::solid, 1, colours::blue);
    c.surface.drawFilledBox(5, 5, 30, 20, 3, colours::red);
    // Width 3 gives bands in columns 4 to 6 and 28 to 30. Everything between them has to hide the
    // blue line, which must survive in columns 3 and 31, right beside the box.
    for (int x = 7; x <= 27; ++x) EXPECT_EQ(c.fb.pixel(x, 12), colours::lightGrey) << x;
    EXPECT_EQ(c.fb.pixel(3, 12), colours::blue);
    EXPECT_EQ(c.fb.pixel(31, 12), colours::blue);
}

TEST(RasterSurface, FilledBoxWithTheOutlineColourOfTheFillIsAllLightGrey) {
    Canvas c(40, 30);
    c.surface.drawFilledBox(5, 5, 12, 9, 1, colours::lightGrey);
    // The outline and the interior together fill columns 5 to 11 and rows 5 to 8. With one colour
    // for both, a seam between them would be an untouched pixel.
    EXPECT_EQ(c.pixelsOf(colours::lightGrey), block(5, 5, 11, 8));
    EXPECT_EQ(c.touched().size(), c.pixelsOf(colours::lightGrey).size());
}

TEST(RasterSurface, EmptyAndOnePixelFilledBoxes) {
    struct Case {
        int left, top, right, bottom;
        Points expected;
    };
    // Right and bottom are exclusive, so equal edges leave nothing to draw, and edges in the wrong
    // order are not swapped. A box two columns wide is all outline, since each column is a side.
    const std::vector<Case> cases = {
        {5, 5, 5, 9, {}},          // no width
        {5, 5, 9, 5, {}},          // no height
        {9, 5, 5, 9, {}},          // right before left
        {5, 5, 6, 6, {{5, 5}}},    // one pixel: all outline
        {5, 5, 7, 8, block(5, 5, 6, 7)},  // two columns: no interior
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.left << "," << k.top << "," << k.right << "," << k.bottom);
        Canvas c(20, 20);
        c.surface.drawFilledBox(k.left, k.top, k.right, k.bottom, 1, colours::red);
        EXPECT_EQ(c.touched(), k.expected);
        EXPECT_EQ(c.pixelsOf(colours::red), k.expected);
    }
}

// ---- Text ------------------------------------------------------------------------------

// What drawText should leave in the cells of `text` (count bytes of it) drawn at (x, y).
std::map<Point, Colour> expectedText(int x, int y, std::string_view text, Colour ink, Colour background) {
    std::map<Point, Colour> out;
    for (char ch : text) {
        // Without the cast a byte such as 0xE9 would be negative where char is signed, and would
        // not name the same glyph.
        const auto byte = static_cast<std::uint8_t>(ch);
        for (int cy = 0; cy < StandInGlyphs::kCellHeight; ++cy)
            for (int cx = 0; cx < StandInGlyphs::advanceOf(byte); ++cx)
                out[{x + cx, y + cy}] = StandInGlyphs::ink(byte, cx, cy) ? ink : background;
        // Advances differ between characters, so the next cell starts where this one ended, not at
        // a fixed multiple.
        x += StandInGlyphs::advanceOf(byte);
    }
    return out;
}

// Untouched pixels have no entry. Comparing this map with an expected one therefore checks the
// colours and also that nothing else was painted.
std::map<Point, Colour> touchedColours(const Canvas& c) {
    std::map<Point, Colour> out;
    for (const Point& p : c.touched()) out[p] = c.fb.pixel(p.first, p.second);
    return out;
}

// `drawn` in the bytes of the stand-in's table.
TEST(RasterSurface, TextDrawsTheFirstCountCharactersInOpaqueCells) {
    struct Case {
        std::string_view text;
        int count;
        std::string_view drawn;
    };
    // A count past the end stops at the end, and zero or less draws nothing. A character of
    // several bytes uses up one of the count and fills one cell. A sequence that is cut short is
    // not joined into one mark: each of its bytes gives a mark of its own, so two bytes make two
    // cells.
    const std::vector<Case> cases = {
        {"A7", 2, "A7"},
        {"A7", 1, "A"},
        {"A7", 9, "A7"},
        {"A7", 0, ""},
        {"A7", -3, ""},
        {"", 4, ""},
        {" 7", 1, " "},
        {"\x07"
         "7",
         2,
         "\x07"
         "7"},
        {"Ab c", 4, "Ab c"},
        {"\xC3\xA9\x01", 2, "\xE9\x01"},
        // A count of characters, never of bytes.
        {"\xC3\xA9"
         "A",
         1, "\xE9"},
        {"\xE2\x98\x98"
         "A",
         2, "&A"},
        // A character the glyphs lack is one mark; a byte that starts no character is one.
        {"\xE6\x8A\xBD"
         "A",
         2,
         "\x1A"
         "A"},
        {"\xE9"
         "A",
         2,
         "\x1A"
         "A"},
        {"\xE2\x98", 9, "\x1A\x1A"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << '"' << k.text << "\" count " << k.count);
        Canvas c(60, 30);
        c.surface.setBackgroundColour(colours::lightGrey);
        c.surface.setTextColour(colours::navy);
        c.surface.drawText(3, 4, k.text, k.count);
        EXPECT_EQ(touchedColours(c), expectedText(3, 4, k.drawn, colours::navy, colours::lightGrey));
    }
}

TEST(RasterSurface, TextCellsCoverWhatWasDrawnThereBefore) {
    // A figure-space padded number covers a longer one completely, ink and gaps alike.
    Canvas c(60, 30);
    // Gives the text something to stand on that is not kUntouched. Since the box paints most of
    // the canvas, the check below looks at the cells alone and not at everything touched.
    c.surface.drawFilledBox(0, 0, 60, 30, 1, colours::red);
    c.surface.setBackgroundColour(colours::lightGrey);
    c.surface.setTextColour(colours::navy);
    c.surface.drawText(10, 5, "17", 2);
    c.surface.setTextColour(colours::blue);
    // The literal is written in two parts because a hex escape takes in every hex digit that
    // follows: "\x077" would be one character of value 0x77 instead of two.
    c.surface.drawText(10, 5, "\x07" "7", 2);
    const std::map<Point, Colour> expected = expectedText(10, 5, "\x07" "7", colours::blue, colours::lightGrey);
    for (auto [p, colour] : expected) EXPECT_EQ(c.fb.pixel(p.first, p.second), colour) << p.first << "," << p.second;
    // Any navy left over would be ink of the first number showing through the second.
    EXPECT_TRUE(c.pixelsOf(colours::navy).empty());
}

TEST(RasterSurface, GlyphInkStaysInsideItsText) {
    // A glyph whose ink strays out of its cell: the stray ink shows over a neighbour cell
    // of the same text, never outside the text.
    struct Stray : GlyphSource {
        // The cell is 4 wide and 16 high, while the ink is 8 by 18 and begins two pixels left of
        // the cell and one above it. It therefore spills over all four sides.
        Stray() {
            wide.advance = 4;
            wide.left = -2, wide.top = -1, wide.width = 8, wide.height = 18;
            wide.mask.assign(8 * 18, 1);
        }
        int cellHeight() const override { return 16; }
        const Glyph& glyph(std::uint8_t) const override { return wide; }
        Glyph wide;
    } stray;
    Framebuffer fb(40, 30, kUntouched);
    RasterSurface surface(fb, Rect{0, 0, 40, 30}, stray);
    surface.setTextColour(colours::blue);
    surface.drawText(10, 5, "ab", 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Two cells of 4 make columns 10 to 17. The first glyph's ink spans columns 8 to 15
            // and the second's 12 to 19, so together they fill the text completely; columns 8, 9,
            // 18 and 19 and the rows above and below have to be cut off.
            const bool inText = x >= 10 && x < 18 && y >= 5 && y < 21;
            EXPECT_EQ(fb.pixel(x, y), inText ? colours::blue : kUntouched) << x << "," << y;
        }
}

// ---- Pictures --------------------------------------------------------------------------

Picture testPicture() {
    Picture p{3, 2, {}};
    // Every pixel gets a different colour, from 0x010203 up to 0x060C12, so a picture copied with
    // rows and columns mixed up cannot pass. Pixels are stored row by row.
    for (std::uint32_t i = 0; i < 6; ++i) p.pixels.push_back(Colour{0x010203 * (i + 1)});
    return p;
}

TEST(RasterSurface, CopyPictureCopiesEveryPixelUnchanged) {
    const Picture p = testPicture();
    struct Case {
        int x, y;
    };
    // The picture is 3 by 2. At (-1, -1) only the last two pixels of its second row land on the
    // canvas, at (0, 0) and (1, 0); at (18, 9) only the first two of its first row do.
    for (const Case& k : std::vector<Case>{{5, 6}, {-1, -1}, {18, 9}}) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        Canvas c(20, 10);
        c.surface.copyPicture(k.x, k.y, p);
        std::map<Point, Colour> expected;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (k.x + x >= 0 && k.x + x < 20 && k.y + y >= 0 && k.y + y < 10)
                    expected[{k.x + x, k.y + y}] = p.pixels[static_cast<std::size_t>(y * p.width + x)];
        EXPECT_EQ(touchedColours(c), expected);
    }
}

TEST(RasterSurface, CopyPictureWithTooFewPixelsCopiesWhatItHas) {
    Picture p = testPicture();
    p.pixels.resize(4);
    Canvas c(20, 10);
    c.surface.copyPicture(2, 2, p);
    // Four pixels are the whole first row and one of the second. The places of the two absent ones
    // stay untouched, and nothing may be read past the end of the vector.
    EXPECT_EQ(c.touched(), unite(block(2, 2, 4, 2), block(2, 3, 2, 3)));
}

// ---- Clipping --------------------------------------------------------------------------

TEST(RasterSurface, NothingOutsideTheClipChanges) {
    // Right and bottom are exclusive: columns 10 to 29 and rows 8 to 23 may change. The frame
    // among the cases is placed so that its band of three reaches just one pixel into this area.
    const Rect clip{10, 8, 30, 24};
    const Picture picture{6, 5, std::vector<Colour>(30, colours::orange)};
    struct Case {
        std::string name;
        std::function<void(RasterSurface&)> draw;
    };
    // Each drawing crosses one edge of the clip (or all of them).
    const std::vector<Case> cases = {
        {"line across left", [](RasterSurface& s) { s.drawLine(2, 12, 15, 12, PenStyle::solid, 1, colours::red); }},
        {"line across right", [](RasterSurface& s) { s.drawLine(25, 12, 45, 14, PenStyle::dot, 1, colours::red); }},
        {"line across top", [](RasterSurface& s) { s.drawLine(15, 0, 17, 12, PenStyle::dash, 0, colours::red); }},
        {"line across bottom", [](RasterSurface& s) { s.drawLine(15, 20, 15, 35, PenStyle::solid, 1, colours::red); }},
        {"wide line across left", [](RasterSurface& s) { s.drawLine(0, 12, 12, 12, PenStyle::solid, 5, colours::red); }},
        {"wide line across right", [](RasterSurface& s) { s.drawLine(28, 15, 40, 15, PenStyle::solid, 4, colours::red); }},
        {"wide line across top", [](RasterSurface& s) { s.drawLine(20, 9, 20, 2, PenStyle::solid, 3, colours::red); }},
        {"wide line across bottom", [](RasterSurface& s) { s.drawLine(12, 22, 35, 30, PenStyle::solid, 5, colours::red); }},
        {"frame round the clip", [](RasterSurface& s) { s.drawFrame(9, 7, 30, 24, 3, colours::red); }},
        {"box over everything", [](RasterSurface& s) { s.drawFilledBox(0, 0, 48, 36, 5, colours::red); }},
        {"box across the corner", [](RasterSurface& s) { s.drawFilledBox(25, 20, 40, 30, 1, colours::red); }},
        {"text across left", [](RasterSurface& s) { s.drawText(4, 12, "AB", 2); }},
        {"text across right", [](RasterSurface& s) { s.drawText(24, 12, "AB", 2); }},
        {"text across top", [](RasterSurface& s) { s.drawText(14, 0, "AB", 2); }},
        {"text across bottom", [](RasterSurface& s) { s.drawText(14, 20, "AB", 2); }},
        {"picture across left", [&](RasterSurface& s) { s.copyPicture(7, 10, picture); }},
        {"picture across right", [&](RasterSurface& s) { s.copyPicture(27, 10, picture); }},
        {"picture across top", [&](RasterSurface& s) { s.copyPicture(15, 5, picture); }},
        {"picture across bottom", [&](RasterSurface& s) { s.copyPicture(15, 21, picture); }},
        {"lineTo path out and back", [](RasterSurface& s) {
             s.selectPen(PenStyle::solid, 3, colours::red);
             s.moveTo(20, 16);
             // The path leaves the clip here and comes back later. The position has to stay at the
             // real (-5, 16); if it were held at the edge of the clip, the next segment would run
             // at another slope.
             s.lineTo(-5, 16);
             s.lineTo(20, 40);
             s.lineTo(20, 16);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(48, 36, clip);
        k.draw(c.surface);
        const Points touched = c.touched();
        // Without this, a surface that draws nothing at all would pass the check that follows.
        EXPECT_FALSE(touched.empty());
        for (auto [x, y] : touched) EXPECT_TRUE(clip.contains(x, y)) << x << "," << y;

        // Inside the clip it draws what an unclipped surface draws.
        Canvas whole(48, 36);
        // Clipping may hide pixels but must not move or restart anything. The text at x = 4 shows
        // the letter's own columns 6 and 7 in columns 10 and 11, not its first two, and patterns
        // keep counting from the real start of a line.
        k.draw(whole.surface);
        for (auto [x, y] : block(clip.left, clip.top, clip.right - 1, clip.bottom - 1))
            ASSERT_EQ(c.fb.pixel(x, y), whole.fb.pixel(x, y)) << x << "," << y;
    }
}

TEST(RasterSurface, ClipLargerThanTheFramebufferStopsAtItsEdges) {
    Canvas c(20, 10, Rect{-50, -50, 500, 500});
    // The clip is cut down to the framebuffer when the surface is made, and clip() reports the
    // reduced one.
    EXPECT_EQ(c.surface.clip(), (Rect{0, 0, 20, 10}));
    // All edges of this box and its bands lie off the canvas, so every visible pixel is interior.
    // The text then runs off the right and bottom edges.
    c.surface.drawFilledBox(-10, -10, 40, 40, 5, colours::red);
    c.surface.drawText(15, 5, "ABCDEF", 6);
    EXPECT_EQ(c.touched(), block(0, 0, 19, 9));
}

TEST(RasterSurface, FarCoordinatesDrawTheVisiblePart) {
    Canvas c(40, 20);
    // The distance between these ends is 4294967295, which does not fit in a 32-bit int, so the
    // difference cannot be taken in one. The line still has to cross all 40 columns.
    c.surface.drawLine(INT_MIN, 5, INT_MAX, 5, PenStyle::solid, 1, colours::red);
    c.surface.drawLine(-100000, 12, 100000, 12, PenStyle::solid, 3, colours::blue);
    EXPECT_EQ(c.pixelsOf(colours::red), block(0, 5, 39, 5));
    EXPECT_EQ(c.pixelsOf(colours::blue), block(0, 11, 39, 13));
}

// ---- Scale -----------------------------------------------------------------------------

// Each pixel of `points` as an s x s square.
Points folded(const Points& points, int s) {
    Points out;
    // The point (3, 2) at s = 2 becomes columns 6 to 7 and rows 4 to 5.
    for (auto [x, y] : points) out = unite(out, block(x * s, y * s, x * s + s - 1, y * s + s - 1));
    return out;
}

// The pixels where `drawn` and `expected` disagree that are not at an edge of
// `expected`: every disagreeing pixel should have pixels of both kinds within `reach`.
// A scale-1 slant is up to half a pixel off its true line, and its fold s / 2 device
// pixels, where the line drawn at scale s is half a device pixel off: they may differ by
// s - 1 pixels across.
Points awayFromTheEdges(const Points& drawn, const Points& expected, int reach) {
    Points off;
    auto check = [&](const Point& p) {
        bool in = false, out = false;
        // Looks at the square around the point and notes whether it holds expected pixels, others,
        // or both. The point itself counts as one kind, so a single neighbour of the other kind is
        // enough to call it an edge. At reach 1 the square is 3 by 3.
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) (expected.contains({p.first + dx, p.second + dy}) ? in : out) = true;
        if (!in || !out) off.insert(p);
    };
    // Both directions are checked: pixels drawn that were not expected, and below, expected ones
    // that were not drawn. Pixels on which both agree are never looked at.
    for (const Point& p : drawn)
        if (!expected.contains(p)) check(p);
    for (const Point& p : expected)
        if (!drawn.contains(p)) check(p);
    return off;
}

struct ScaleCase {
    std::string name;
    std::function<void(RasterSurface&)> draw;
};

// Draws `k` on a client area 48 x 36 clipped to `clip`, at scale 1 and at `scale`; the
// pixels of each colour it leaves.
using PointsByColour = std::map<std::uint32_t, Points>;

std::pair<PointsByColour, PointsByColour> drawnAtBothScales(const ScaleCase& k, int scale) {
    // The clip is given in client coordinates at either scale. Its columns 3 to 39 become device
    // columns 6 to 79 at scale 2.
    const Rect clip{3, 2, 40, 30};
    Canvas one(48, 36, clip), many(48, 36, clip, scale);
    for (Canvas* c : {&one, &many}) {
        // Green is the background and is compared as well, so the gaps of patterns and the blank
        // parts of text cells have to match, not only the ink.
        c->surface.setBackgroundColour(colours::green);
        c->surface.setTextColour(colours::navy);
        k.draw(c->surface);
    }
    PointsByColour a, b;
    // Only these colours are compared; a case that draws in another one would have it ignored.
    for (const Colour c : {colours::red, colours::green, colours::navy, colours::lightGrey, colours::orange}) {
        a[c.value] = folded(one.pixelsOf(c), scale);
        b[c.value] = many.pixelsOf(c);
    }
    // The enlarged scale 1 result comes first and the real drawing second. Callers unpack them in
    // that order.
    return {a, b};
}

TEST(RasterSurface, AtAWholeScaleLevelLinesBoxesTextAndPicturesAreTheFoldOfScaleOne) {
    const Picture picture{6, 5, std::vector<Colour>(30, colours::orange)};
    const std::vector<ScaleCase> cases = {
        {"level line", [](RasterSurface& s) { s.drawLine(1, 12, 30, 12, PenStyle::solid, 1, colours::red); }},
        {"upright dotted line", [](RasterSurface& s) { s.drawLine(15, 0, 15, 33, PenStyle::dot, 1, colours::red); }},
        {"dashed line backwards", [](RasterSurface& s) { s.drawLine(47, 20, 0, 20, PenStyle::dash, 0, colours::red); }},
        {"dashed lineTo round a corner", [](RasterSurface& s) {
             // The first side has 20 pixels, so the corner falls in the gap at indices 18 to 23:
             // two pixels of it lie on the row and four on the column. This shows the pattern
             // turning the corner at the larger scale too.
             s.selectPen(PenStyle::dash, 1, colours::red);
             s.moveTo(5, 5);
             s.lineTo(25, 5);
             s.lineTo(25, 28);
         }},
        {"frame", [](RasterSurface& s) { s.drawFrame(2, 3, 30, 25, 1, colours::red); }},
        {"filled box", [](RasterSurface& s) { s.drawFilledBox(1, 1, 37, 29, 1, colours::red); }},
        {"wide level line, between its ends", [](RasterSurface& s) {
             // The ends lie well outside the clip on purpose. Round ends are finer at a larger
             // scale and would not be an exact enlargement of those at scale 1.
             s.drawLine(-10, 10, 60, 10, PenStyle::solid, 3, colours::red);
             s.drawLine(-10, 20, 60, 20, PenStyle::solid, 4, colours::red);
         }},
        {"wide upright line, between its ends", [](RasterSurface& s) { s.drawLine(20, -10, 20, 50, PenStyle::solid, 5, colours::red); }},
        {"text", [](RasterSurface& s) { s.drawText(4, 6, "A7 b", 4); }},
        {"picture without a drawing of its own", [&](RasterSurface& s) { s.copyPicture(36, 27, picture); }},
    };
    for (int scale : {2, 3})
        for (const ScaleCase& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << " at scale " << scale);
            const auto [expected, drawn] = drawnAtBothScales(k, scale);
            // Equality is exact here, because level and upright edges fall on whole client pixels
            // and have nothing to round differently.
            EXPECT_EQ(drawn, expected);
        }
}

TEST(RasterSurface, AtAWholeScaleSlantsAndRoundEndsDifferFromTheFoldAtTheirEdgesOnly) {
    const std::vector<ScaleCase> cases = {
        {"slanted line", [](RasterSurface& s) { s.drawLine(2, 3, 40, 22, PenStyle::solid, 1, colours::red); }},
        {"steep dotted line", [](RasterSurface& s) { s.drawLine(30, 1, 21, 33, PenStyle::dot, 1, colours::red); }},
        {"wide line with round ends", [](RasterSurface& s) { s.drawLine(8, 10, 30, 10, PenStyle::solid, 5, colours::red); }},
        {"wide slanted line", [](RasterSurface& s) { s.drawLine(8, 10, 34, 27, PenStyle::solid, 3, colours::red); }},
        {"wide frame", [](RasterSurface& s) { s.drawFrame(5, 5, 30, 20, 2, colours::red); }},
        {"box with a wide outline", [](RasterSurface& s) { s.drawFilledBox(5, 6, 35, 26, 5, colours::red); }},
    };
    for (int scale : {2, 3})
        for (const ScaleCase& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << " at scale " << scale);
            const auto [expected, drawn] = drawnAtBothScales(k, scale);
            // The allowed reach grows with the scale: one pixel at scale 2, two at scale 3.
            // Looking up each colour with at() cannot fail, since both maps were filled from the
            // same list of colours.
            for (const auto& [colour, points] : expected) EXPECT_EQ(awayFromTheEdges(drawn.at(colour), points, scale - 1), Points{});
        }
}

TEST(RasterSurface, AtAWholeScaleAOnePixelSlantIsABandOfThatWidth) {
    Canvas c(48, 36, Rect{0, 0, 48, 36}, 2);
    c.surface.drawLine(2, 3, 40, 22, PenStyle::solid, 1, colours::red);
    std::map<int, std::vector<int>> rowsOfColumn;
    // The set is ordered by x and then y, so the rows of each column arrive in ascending order.
    // The checks below on the first and second row rely on that.
    for (auto [x, y] : c.pixelsOf(colours::red)) rowsOfColumn[x].push_back(y);
    // The line goes from client column 2 to 40, which is 38 columns and 76 device columns. Device
    // column 80, where the end point would begin, is left out.
    ASSERT_EQ(rowsOfColumn.size(), 76u);  // device columns 4 .. 79: the end point left out
    EXPECT_EQ(rowsOfColumn.begin()->first, 4);
    for (const auto& [x, rows] : rowsOfColumn) {
        ASSERT_EQ(rows.size(), 2u) << x;
        EXPECT_EQ(rows[1], rows[0] + 1) << x;
    }
    // The start at client row 3 covers device rows 6 and 7, so the band begins exactly on the
    // enlarged start pixel.
    EXPECT_EQ(rowsOfColumn.begin()->second.front(), 6);
}

TEST(RasterSurface, AtAWholeScaleAPictureWithADrawingOfItsOwnShowsThatDrawing) {
    Picture p = testPicture();
    // The picture is 3 by 2, so its drawing for scale 2 is 6 by 4.
    p.larger.push_back(Picture{6, 4, {}});
    // These colours differ from all those of the small picture, so enlarging the small one by
    // mistake would show.
    for (std::uint32_t i = 0; i < 24; ++i) p.larger[0].pixels.push_back(Colour{0x0A0000 + i});
    Canvas c(20, 10, Rect{0, 0, 20, 10}, 2);
    c.surface.copyPicture(2, 1, p);
    std::map<Point, Colour> expected;
    // The position is scaled along with the picture: client (2, 1) is device (4, 2), and from
    // there the pixels of the larger drawing go one to one onto the device.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) expected[{4 + x, 2 + y}] = p.larger[0].pixels[static_cast<std::size_t>(y * 6 + x)];
    EXPECT_EQ(touchedColours(c), expected);

    // A scale it has no drawing for shows its pixels as squares.
    Canvas three(20, 10, Rect{0, 0, 20, 10}, 3);
    three.surface.copyPicture(0, 0, p);
    // At scale 3 each pixel is a square of 3, so device (8, 5) lies in column 2 and row 1 of the
    // picture, which is index 1 * 3 + 2 = 5, its last pixel.
    EXPECT_EQ(three.fb.pixel(8, 5), p.pixels[5]);
}

}  // namespace
}  // namespace kesto5
