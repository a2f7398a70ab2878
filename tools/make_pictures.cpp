// Draws the main window's picture BITMAP_1 and the icon "CV" and writes them as the
// picture data of resources/picture_data.h; every build runs it:
//
//   make_pictures OUTPUT.cpp [preview-directory]
//
// Each picture is also drawn at 2 and 3 times its size, for screens of those scale
// factors: drawn afresh from its shapes, not enlarged. With a preview directory it also
// writes bitmap_1.ppm and icon_cv.ppm there, enlarged, and bitmap_1_xN.ppm and
// icon_cv_xN.ppm for the larger drawings, to look at the pictures before committing them.
//
//   make_pictures --icons DIRECTORY
//
// draws the icon for the desktop's icon theme instead: DIRECTORY/N.png at every size N of
// the theme, each drawn at that size rather than scaled, and DIRECTORY/scalable.svg. The
// build runs this; the files are not committed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/png_encoder.h"

namespace {

// The sixteen colours of a 16-colour display, 0x00BBGGRR, with the same half-intensity
// values the views draw with.
enum Vga : int {
    black, maroon, darkGreen, olive, navy, purple, teal, lightGrey,
    darkGrey, red, green, yellow, blue, magenta, cyan, white,
};
constexpr std::array<std::uint32_t, 16> kVga{
    0x000000, 0x00007F, 0x007F00, 0x007F7F, 0x7F0000, 0x7F007F, 0x7F7F00, 0xC0C0C0,
    0x7F7F7F, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// A see-through pixel of the icon.
constexpr int kClear = -1;

struct Canvas {
    int width;
    int height;
    std::vector<int> pixels;

    Canvas(int w, int h, int background) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), background) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    void set(int x, int y, int c) {
        if (inside(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = c;
    }
    void fillRect(int x0, int y0, int x1, int y1, int c) {  // right and bottom excluded
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
};

// ---- Bitmap fonts: a bold one of 10 rows and, for small icons, 7 and 5 rows. ---------

struct BitmapGlyph {
    char c;
    std::array<std::string_view, 10> rows;  // the first `height` of them
};

struct BitmapFont {
    int height;
    std::span<const BitmapGlyph> glyphs;
};

constexpr BitmapGlyph kBoldGlyphs[] = {
    {'0', {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."}},
    {'1', {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", ".######"}},
    {'2', {".#####.", "##...##", ".....##", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#######"}},
    {'3', {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", ".....##", "##...##", ".#####."}},
    {'4', {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "##..##.", "#######", "....##.", "....##.", "....##."}},
    {'5', {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", ".....##", "##...##", ".#####."}},
    {'6', {"..####.", ".##....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##", "##...##", ".#####."}},
    {'7', {"#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...", "..##...", "..##..."}},
    {'8', {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##", "##...##", ".#####."}},
    {'9', {".#####.", "##...##", "##...##", "##...##", "##...##", ".######", ".....##", ".....##", "....##.", ".####.."}},
    {'A', {"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##"}},
    {'E', {"#######", "##.....", "##.....", "##.....", "######.", "##.....", "##.....", "##.....", "##.....", "#######"}},
    {'K', {"##...##", "##..##.", "##.##..", "####...", "###....", "###....", "####...", "##.##..", "##..##.", "##...##"}},
    {'L', {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######"}},
    {'N', {"##...##", "##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##", "##...##"}},
    {'O', {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."}},
    {'R', {"######.", "##...##", "##...##", "##...##", "######.", "####...", "##.##..", "##..##.", "##...##", "##...##"}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'Y', {"##....##", "##....##", ".##..##.", ".##..##.", "..####..", "...##...", "...##...", "...##...", "...##...", "...##..."}},
    {'Z', {"#######", ".....##", "....##.", "....##.", "...##..", "..##...", ".##....", ".##....", "##.....", "#######"}},
};
constexpr BitmapGlyph kSmallGlyphs[] = {
    {'K', {"##..#", "##.##", "####.", "###..", "####.", "##.##", "##..#"}},
    {'5', {"#####", "##...", "####.", "...##", "...##", "#..##", ".###."}},
};
constexpr BitmapGlyph kTinyGlyphs[] = {
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
};
constexpr BitmapFont kBoldFont{10, kBoldGlyphs};
constexpr BitmapFont kSmallFont{7, kSmallGlyphs};
constexpr BitmapFont kTinyFont{5, kTinyGlyphs};
constexpr int kBitmapSpaceWidth = 4;

const BitmapGlyph* bitmapGlyph(const BitmapFont& font, char c) {
    for (const BitmapGlyph& g : font.glyphs)
        if (g.c == c) return &g;
    return nullptr;
}

int bitmapTextWidth(const BitmapFont& font, std::string_view text) {
    int w = 0;
    for (char c : text) {
        const BitmapGlyph* g = bitmapGlyph(font, c);
        w += (g ? static_cast<int>(g->rows[0].size()) : kBitmapSpaceWidth) + 1;
    }
    return text.empty() ? 0 : w - 1;
}

// The ink of a 0/1 mask enlarged `scale` times (2 or 3) by the Scale2x and Scale3x rules,
// which round the letters' steps into diagonals instead of making blocks of them.
Canvas enlargedMask(const Canvas& m, int scale) {
    Canvas out(m.width * scale, m.height * scale, 0);
    const auto at = [&](int x, int y) { return m.inside(x, y) ? m.at(x, y) : 0; };
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int a = at(x - 1, y - 1), b = at(x, y - 1), c = at(x + 1, y - 1);
            const int d = at(x - 1, y), e = at(x, y), f = at(x + 1, y);
            const int g = at(x - 1, y + 1), h = at(x, y + 1), i = at(x + 1, y + 1);
            std::array<int, 9> cell{};
            if (scale == 2) {
                cell[0] = d == b && d != h && b != f ? d : e;
                cell[1] = b == f && b != d && f != h ? f : e;
                cell[3] = d == h && d != b && h != f ? d : e;
                cell[4] = h == f && h != d && f != b ? f : e;
            } else {
                cell[0] = d == b && b != f && d != h ? d : e;
                cell[1] = (d == b && b != f && d != h && e != c) || (b == f && b != d && f != h && e != a) ? b : e;
                cell[2] = b == f && b != d && f != h ? f : e;
                cell[3] = (d == b && b != f && d != h && e != g) || (d == h && d != b && h != f && e != a) ? d : e;
                cell[4] = e;
                cell[5] = (b == f && b != d && f != h && e != i) || (h == f && d != h && b != f && e != c) ? f : e;
                cell[6] = d == h && d != b && h != f ? d : e;
                cell[7] = (d == h && d != b && h != f && e != i) || (h == f && d != h && b != f && e != g) ? h : e;
                cell[8] = h == f && d != h && b != f ? f : e;
            }
            for (int k = 0; k < scale * scale; ++k) {
                const int col = scale == 2 ? k % 2 : k % 3, row = scale == 2 ? k / 2 : k / 3;
                out.set(x * scale + col, y * scale + row, cell[static_cast<std::size_t>(scale == 2 ? row * 3 + col : k)]);
            }
        }
    return out;
}

// Text with its top-left corner at (x, y) of the picture drawn `scale` times its size.
void drawBitmapText(Canvas& canvas, const BitmapFont& font, int x, int y, std::string_view text, int colour, int scale = 1) {
    Canvas mask(bitmapTextWidth(font, text), font.height, 0);
    int pen = 0;
    for (char c : text) {
        const BitmapGlyph* g = bitmapGlyph(font, c);
        if (!g) {
            pen += kBitmapSpaceWidth + 1;
            continue;
        }
        for (int r = 0; r < font.height; ++r)
            for (std::size_t col = 0; col < g->rows[static_cast<std::size_t>(r)].size(); ++col)
                if (g->rows[static_cast<std::size_t>(r)][col] == '#') mask.set(pen + static_cast<int>(col), r, 1);
        pen += static_cast<int>(g->rows[0].size()) + 1;
    }
    const Canvas ink = scale == 1 ? mask : enlargedMask(mask, scale);
    for (int py = 0; py < ink.height; ++py)
        for (int px = 0; px < ink.width; ++px)
            if (ink.at(px, py)) canvas.set(x * scale + px, y * scale + py, colour);
}

// Text centred on (cx, cy).
void drawCentredBitmapText(Canvas& canvas, const BitmapFont& font, double cx, double cy, std::string_view text, int colour,
                           int scale = 1) {
    const int w = bitmapTextWidth(font, text);
    drawBitmapText(canvas, font, static_cast<int>(std::lround(cx - w / 2.0)), static_cast<int>(std::lround(cy - font.height / 2.0)),
                   text, colour, scale);
}

// ---- Block letters for the title, as shapes sampled at pixel centres. ---------------

double roundBoxDistance(double px, double py, double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double qx = std::abs(px - cx) - ((x1 - x0) / 2 - radius);
    const double qy = std::abs(py - cy) - ((y1 - y0) / 2 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// The outline of a rounded box, drawn inwards with the stroke width.
bool roundRing(double px, double py, double x0, double y0, double x1, double y1, double radius, double stroke) {
    const double d = roundBoxDistance(px, py, x0, y0, x1, y1, radius);
    return d <= 0 && d > -stroke;
}

bool inRect(double px, double py, double x0, double y0, double x1, double y1) {
    return px >= x0 && px < x1 && py >= y0 && py < y1;
}

// A straight stroke along the infinite line through (x0, y0) and (x1, y1); callers cut it.
bool onLine(double px, double py, double x0, double y0, double x1, double y1, double halfWidth) {
    const double dx = x1 - x0, dy = y1 - y0;
    return std::abs((px - x0) * dy - (py - y0) * dx) / std::hypot(dx, dy) <= halfWidth;
}

constexpr double kTitleHeight = 38;
constexpr double kStroke = 7;
constexpr double kBowlRadius = 10;

struct TitleGlyph {
    char c;
    double width;
    std::function<bool(double, double)> ink;
};

std::vector<TitleGlyph> titleGlyphs() {
    const double h = kTitleHeight, s = kStroke, r = kBowlRadius;
    return {
        {'K', 27,
         [=](double x, double y) {
             const double w = 27;
             if (inRect(x, y, 0, 0, s, h)) return true;
             if (x < s || x >= w || y < 0 || y >= h) return false;
             // The leg grows out of the arm: it starts on the arm's centre line.
             const double ax0 = s - 1, ay0 = h * 0.68, ax1 = w - s * 0.55, ay1 = 0;
             const bool belowArm = (x - ax0) * (ay1 - ay0) - (y - ay0) * (ax1 - ax0) < 0;
             const bool arm = onLine(x, y, ax0, ay0, ax1, ay1, s * 0.56);
             const bool leg = belowArm && onLine(x, y, s + 3, h * 0.38, w - s * 0.55, h, s * 0.56);
             return arm || leg;
         }},
        {'E', 22,
         [=](double x, double y) {
             const double w = 22;
             return inRect(x, y, 0, 0, s, h) || inRect(x, y, 0, 0, w, s) || inRect(x, y, 0, h / 2 - s / 2, w - 3, h / 2 + s / 2) ||
                    inRect(x, y, 0, h - s, w, h);
         }},
        {'S', 25,
         [=](double x, double y) {
             // Two rounded loops sharing the middle bar: the upper one keeps its left half
             // and its top right corner, the lower one its right half and its bottom left
             // corner, so that the corners end the strokes.
             const double w = 25, upperBottom = h / 2 + s / 2, lowerTop = h / 2 - s / 2;
             const bool upper = roundRing(x, y, 0, 0, w, upperBottom, r, s) && !(x > w / 2 && y > r);
             const bool lower = roundRing(x, y, 0, lowerTop, w, h, r, s) && !(x < w / 2 && y < h - r);
             return upper || lower;
         }},
        {'T', 26,
         [=](double x, double y) {
             const double w = 26;
             return inRect(x, y, 0, 0, w, s) || inRect(x, y, w / 2 - s / 2, 0, w / 2 + s / 2, h);
         }},
        {'O', 27, [=](double x, double y) { return roundRing(x, y, 0, 0, 27, h, r + 2, s); }},
        {' ', 10, [](double, double) { return false; }},
        {'5', 25,
         [=](double x, double y) {
             const double w = 25, middle = h * 0.40;
             if (inRect(x, y, 0, 0, w, s) || inRect(x, y, 0, 0, s, middle + s / 2)) return true;
             if (inRect(x, y, 0, middle - s / 2, w / 2, middle + s / 2)) return true;
             return roundRing(x, y, 0, middle - s / 2, w, h, r, s) && !(x < w / 2 && y > middle + s / 2 && y < h - r);
         }},
    };
}

// Title text in `fill`, outlined in black, with a shadow below right; `top` in pixels of
// the picture at its own size, drawn `scale` times that.
void drawTitle(Canvas& canvas, int top, std::string_view text, int fill, int shadow, int scale = 1) {
    const std::vector<TitleGlyph> glyphs = titleGlyphs();
    const double gap = 4;
    double total = -gap;
    for (char c : text)
        for (const TitleGlyph& g : glyphs)
            if (g.c == c) total += g.width + gap;
    Canvas ink(canvas.width, canvas.height, 0);
    double x = std::floor((canvas.width / scale - total) / 2);
    for (char c : text)
        for (const TitleGlyph& g : glyphs) {
            if (g.c != c) continue;
            for (int py = top * scale; py < (top + static_cast<int>(kTitleHeight)) * scale; ++py)
                for (int px = static_cast<int>(x) * scale; px < (static_cast<int>(x + g.width) + 1) * scale; ++px)
                    if (ink.inside(px, py) && g.ink((px + 0.5) / scale - x, (py + 0.5) / scale - top)) ink.set(px, py, 1);
            x += g.width + gap;
        }
    // 2 = the black outline one pixel (`scale` pixels) round the letters.
    Canvas shape = ink;
    for (int y = 0; y < canvas.height; ++y)
        for (int x2 = 0; x2 < canvas.width; ++x2) {
            if (ink.at(x2, y)) continue;
            for (int dy = -scale; dy <= scale; ++dy)
                for (int dx = -scale; dx <= scale; ++dx)
                    if (ink.inside(x2 + dx, y + dy) && ink.at(x2 + dx, y + dy) == 1) shape.set(x2, y, 2);
        }
    const int offset = 3 * scale;
    for (int y = 0; y < canvas.height; ++y)
        for (int x2 = 0; x2 < canvas.width; ++x2)
            if (shape.inside(x2 - offset, y - offset) && shape.at(x2 - offset, y - offset)) canvas.set(x2, y, shadow);
    for (int y = 0; y < canvas.height; ++y)
        for (int x2 = 0; x2 < canvas.width; ++x2)
            if (shape.at(x2, y)) canvas.set(x2, y, shape.at(x2, y) == 1 ? fill : black);
}

// ---- Lottery balls. ------------------------------------------------------------------

struct BallColours {
    int base;
    int shade;
};

// The light falls from the upper left and from the front; where a ball is lit less than
// kShadeBelow it takes its shade colour.
constexpr double kLightX = -0.45, kLightY = -0.55, kLightZ = 0.70;
constexpr double kShadeBelow = 0.28;
// The white disc, as a share of the ball's radius.
constexpr double kBadgeShare = 0.60;
// The glint: a short arc between these shares of the radius, facing the light's
// direction in the picture within the angle whose cosine is kGlintSpread.
constexpr double kGlintInner = 0.71, kGlintOuter = 0.86, kGlintAxis = 0.707, kGlintSpread = 0.90;
// Rim and the disc's soft edge in pixels at line width 1; larger icons draw them wider.
constexpr double kRimWidth = 1.1, kBadgeEdgeWidth = 1.2;

// A ball lit from the upper left: its colour, a darker crescent on the lower right, a
// white glint and a black rim; on it a white disc for the label.
void drawBall(Canvas& canvas, double cx, double cy, double radius, BallColours colours, double line) {
    const double badge = radius * kBadgeShare;
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            const double dist = std::sqrt(d2) * radius;
            int c;
            if (dist > radius - kRimWidth * line) {
                c = black;
            } else if (dist < badge) {
                c = white;
            } else {
                const double nz = std::sqrt(1 - d2);
                const double light = dx * kLightX + dy * kLightY + nz * kLightZ;
                const double r = std::sqrt(d2);
                const double towardsLight = -(dx * kGlintAxis + dy * kGlintAxis) / r;
                if (r > kGlintInner && r < kGlintOuter && towardsLight > kGlintSpread)
                    c = white;
                else
                    c = light < kShadeBelow ? colours.shade : colours.base;
            }
            canvas.set(x, y, c);
        }
    // The disc has its own soft edge on the shaded side.
    for (int y = static_cast<int>(cy - badge) - 1; y <= static_cast<int>(cy + badge) + 1; ++y)
        for (int x = static_cast<int>(cx - badge) - 1; x <= static_cast<int>(cx + badge) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double dist = std::hypot(dx, dy);
            if (dist < badge && dist > badge - kBadgeEdgeWidth * line && dx + dy > badge * 0.5) canvas.set(x, y, lightGrey);
        }
}

// A flat shadow under a ball resting on the tray; lengths in pixels of the canvas, which
// is drawn `scale` times the picture's size.
void drawBallShadow(Canvas& canvas, double cx, double bottom, double radius, int scale = 1) {
    const double rx = radius * 0.95, ry = 3.2 * scale;
    const double ex = cx + 3 * scale, ey = bottom;
    for (int y = static_cast<int>(ey - ry) - 1; y <= static_cast<int>(ey + ry) + 1; ++y)
        for (int x = static_cast<int>(ex - rx) - 1; x <= static_cast<int>(ex + rx) + 1; ++x) {
            const double dx = (x + 0.5 - ex) / rx, dy = (y + 0.5 - ey) / ry;
            if (dx * dx + dy * dy <= 1) canvas.set(x, y, darkGrey);
        }
}

// ---- Stroke letters for the larger icons: lines and arcs with round ends. -----------

// In letter units: the letters are 1 high, strokes kLetterStroke wide.
struct LineStroke {
    double x0, y0, x1, y1;
};
struct ArcStroke {
    double cx, cy, radius, from, to;  // degrees, clockwise on the screen, from < to
};
struct StrokeGlyph {
    double width;
    std::vector<LineStroke> lines;
    std::vector<ArcStroke> arcs;
};

constexpr double kLetterStroke = 0.2;
constexpr double kLetterGap = 0.12;
constexpr double kPi = 3.14159265358979323846;

// The icon's label "K5".
std::vector<StrokeGlyph> iconLetters() {
    return {
        {0.62, {{0.1, 0.1, 0.1, 0.9}, {0.1, 0.62, 0.52, 0.1}, {0.3, 0.4, 0.52, 0.9}}, {}},
        {0.60, {{0.5, 0.1, 0.1, 0.1}, {0.1, 0.1, 0.1, 0.45}, {0.1, 0.45, 0.26, 0.42}}, {{0.26, 0.66, 0.24, -90, 150}}},
    };
}

double lettersWidth(const std::vector<StrokeGlyph>& glyphs) {
    double w = -kLetterGap;
    for (const StrokeGlyph& g : glyphs) w += g.width + kLetterGap;
    return w;
}

double segmentDistance(double px, double py, const LineStroke& l) {
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    const double t = std::clamp(((px - l.x0) * dx + (py - l.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - l.x0 - t * dx, py - l.y0 - t * dy);
}

std::array<double, 2> arcPoint(const ArcStroke& a, double degrees) {
    const double t = degrees * kPi / 180;
    return {a.cx + a.radius * std::cos(t), a.cy + a.radius * std::sin(t)};
}

double arcDistance(double px, double py, const ArcStroke& a) {
    double angle = std::atan2(py - a.cy, px - a.cx) * 180 / kPi;
    while (angle < a.from) angle += 360;
    if (angle <= a.to) return std::abs(std::hypot(px - a.cx, py - a.cy) - a.radius);
    const auto [x0, y0] = arcPoint(a, a.from);
    const auto [x1, y1] = arcPoint(a, a.to);
    return std::min(std::hypot(px - x0, py - y0), std::hypot(px - x1, py - y1));
}

// Letters `height` pixels high centred on (cx, cy), sampled at pixel centres.
void drawStrokeLetters(Canvas& canvas, const std::vector<StrokeGlyph>& glyphs, double cx, double cy, double height, int colour) {
    const double left = cx - lettersWidth(glyphs) * height / 2, top = cy - height / 2;
    double origin = 0;
    for (const StrokeGlyph& g : glyphs) {
        for (int y = static_cast<int>(top) - 1; y <= static_cast<int>(top + height) + 1; ++y)
            for (int x = static_cast<int>(left + origin * height) - 1; x <= static_cast<int>(left + (origin + g.width) * height) + 1; ++x) {
                const double u = (x + 0.5 - left) / height - origin, v = (y + 0.5 - top) / height;
                bool ink = false;
                for (const LineStroke& l : g.lines) ink = ink || segmentDistance(u, v, l) <= kLetterStroke / 2;
                for (const ArcStroke& a : g.arcs) ink = ink || arcDistance(u, v, a) <= kLetterStroke / 2;
                if (ink) canvas.set(x, y, colour);
            }
        origin += g.width + kLetterGap;
    }
}

// ---- The pictures. -------------------------------------------------------------------

// A raised panel edge, the way the buttons below the picture are drawn; its lines are
// `scale` pixels wide.
void drawRaisedEdge(Canvas& canvas, int scale) {
    const int w = canvas.width, h = canvas.height, s = scale;
    canvas.fillRect(0, 0, w, s, white);
    canvas.fillRect(0, 0, s, h, white);
    canvas.fillRect(0, h - s, w, h, black);
    canvas.fillRect(w - s, 0, w, h, black);
    canvas.fillRect(s, h - 2 * s, w - s, h - s, darkGrey);
    canvas.fillRect(w - 2 * s, s, w - s, h - s, darkGrey);
}

// An etched line across the panel: dark grey over white, at rows and columns of the
// picture at its own size.
void drawEtchedLine(Canvas& canvas, int x0, int x1, int y, int scale) {
    canvas.fillRect(x0 * scale, y * scale, x1 * scale, (y + 1) * scale, darkGrey);
    canvas.fillRect(x0 * scale, (y + 1) * scale, x1 * scale, (y + 2) * scale, white);
}

// BITMAP_1, drawn `scale` times its size of 221 x 150.
Canvas makeMainPicture(int scale) {
    constexpr int kWidth = 221, kHeight = 150;
    const int s = scale;
    Canvas c(kWidth * s, kHeight * s, lightGrey);
    drawRaisedEdge(c, s);
    drawTitle(c, 12, "KESTO 5", blue, darkGrey, s);

    const double radius = 17, cy = 82, spacing = 40;
    const std::array<BallColours, 5> colours{{{red, maroon}, {yellow, olive}, {green, darkGreen}, {cyan, teal}, {magenta, purple}}};
    const std::array<std::string_view, 5> labels{"7", "12", "19", "26", "38"};
    const double first = (kWidth - 1) / 2.0 - 2 * spacing;
    for (std::size_t i = 0; i < colours.size(); ++i)
        drawBallShadow(c, (first + spacing * static_cast<double>(i)) * s, (cy + radius) * s, radius * s, s);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double cx = first + spacing * static_cast<double>(i);
        drawBall(c, cx * s, cy * s, radius * s, colours[i], s);
        drawCentredBitmapText(c, kBoldFont, cx, cy, labels[i], black, s);
    }

    drawEtchedLine(c, 12, kWidth - 12, 113, s);
    const std::string_view subtitle = "LOTTERY ANALYZER";
    drawBitmapText(c, kBoldFont, (kWidth - bitmapTextWidth(kBoldFont, subtitle)) / 2, 124, subtitle, navy, s);
    return c;
}

// The icon: one red ball labelled "K5" on a see-through square. The small sizes take
// bitmap letters drawn for their few pixels; from 48 pixels up the letters are strokes.
constexpr BallColours kIconBall{red, maroon};
constexpr std::string_view kIconLabel = "K5";

struct IconSize {
    int pixels;
    const BitmapFont* font;  // null: stroke letters
};
constexpr IconSize kIconSizes[] = {{16, &kTinyFont}, {24, &kSmallFont}, {32, &kBoldFont}, {48, nullptr},
                                   {64, nullptr},    {128, nullptr},     {256, nullptr}};
constexpr int kProgramIconSize = 32;
// The scales the pictures are also drawn at, for screens of that scale factor.
constexpr int kLargerScales[] = {2, 3};
constexpr int kScalableIconSize = 256;  // the size whose drawing the scalable icon follows

// Lines are one pixel wide up to 32 pixels and grow with the icon above that.
double iconLineWidth(int size) { return std::max(1.0, size / 32.0); }
double iconRadius(int size) { return size / 2.0 - 0.5; }
// As high as the bold bitmap letters stand on the 32-pixel icon's disc.
double iconLetterHeight(int size) { return iconRadius(size) * kBadgeShare * 2 * 0.54; }

Canvas makeIcon(const IconSize& size) {
    Canvas c(size.pixels, size.pixels, kClear);
    const double centre = size.pixels / 2.0;
    drawBall(c, centre, centre, iconRadius(size.pixels), kIconBall, iconLineWidth(size.pixels));
    if (size.font != nullptr)
        drawCentredBitmapText(c, *size.font, centre, centre, kIconLabel, black);
    else
        drawStrokeLetters(c, iconLetters(), centre, centre, iconLetterHeight(size.pixels), black);
    return c;
}

// The icon of `pixels`, drawn with stroke letters at a size the theme does not have.
IconSize iconSize(int pixels) {
    for (const IconSize& s : kIconSizes)
        if (s.pixels == pixels) return s;
    return IconSize{pixels, nullptr};
}

// ---- Output. -------------------------------------------------------------------------

// Where a picture is shown without its see-through parts, they show the window's grey.
int shownColour(int c) { return c == kClear ? lightGrey : c; }

// The colours a picture uses, in display order (see-through first), and each pixel's
// place among them.
std::vector<int> paletteOf(const Canvas& c) {
    std::vector<int> used;
    for (int v : c.pixels)
        if (std::find(used.begin(), used.end(), v) == used.end()) used.push_back(v);
    std::sort(used.begin(), used.end());
    return used;
}

std::size_t paletteIndex(const std::vector<int>& palette, int colour) {
    return static_cast<std::size_t>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
}

void writePicture(std::ostream& out, const Canvas& c, std::string_view stem) {
    const std::vector<int> palette = paletteOf(c);
    char buf[16];
    out << "constexpr std::uint32_t k" << stem << "Palette[] = {";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(kVga[static_cast<std::size_t>(shownColour(palette[i]))]));
        out << (i ? ", " : "") << buf;
    }
    out << "};\n\nconstexpr std::string_view k" << stem << "Rows[] = {\n";
    const char* digits = "0123456789ABCDEF";
    for (int y = 0; y < c.height; ++y) {
        std::string row;
        for (int x = 0; x < c.width; ++x) row += digits[paletteIndex(palette, c.at(x, y))];
        out << "    \"" << row << "\",\n";
    }
    out << "};\n\n";
}

// The palette entry of the see-through pixels, or -1.
int clearEntry(const Canvas& c) {
    const std::vector<int> palette = paletteOf(c);
    return !palette.empty() && palette.front() == kClear ? 0 : -1;
}

bool writePreview(const Canvas& c, const std::string& path, int scale) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << c.width * scale << ' ' << c.height * scale << "\n255\n";
    for (int y = 0; y < c.height * scale; ++y)
        for (int x = 0; x < c.width * scale; ++x) {
            const std::uint32_t v = kVga[static_cast<std::size_t>(shownColour(c.at(x / scale, y / scale)))];
            out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF)).put(static_cast<char>((v >> 16) & 0xFF));
        }
    return static_cast<bool>(out);
}

// -- PNG: an indexed picture, the see-through entry transparent.

std::string pngOf(const Canvas& c) {
    const std::vector<int> palette = paletteOf(c);
    std::vector<std::uint32_t> colours;
    for (int v : palette) {
        const std::uint32_t bgr = kVga[static_cast<std::size_t>(shownColour(v))];
        colours.push_back((bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF));
    }
    const std::uint8_t seeThrough[1] = {0};
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < c.height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < c.width; ++x) rows.push_back(static_cast<std::uint8_t>(paletteIndex(palette, c.at(x, y))));
    }
    const std::span<const std::uint8_t> opacity = clearEntry(c) == 0 ? std::span<const std::uint8_t>(seeThrough) : std::span<const std::uint8_t>();
    const kesto5::Outcome<std::string> png = kesto5::encodePng(kesto5::IndexedPicture{c.width, c.height, colours, opacity, rows});
    if (!png) throw std::runtime_error(png.error());
    return *png;
}

// -- SVG: the same drawing as the raster icon of kScalableIconSize pixels.

std::string hexColour(int c) {
    const std::uint32_t v = kVga[static_cast<std::size_t>(c)];
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string point(double cx, double cy, double radius, double degrees) {
    const double t = degrees * kPi / 180;
    return num(cx + radius * std::cos(t)) + ' ' + num(cy + radius * std::sin(t));
}

std::string arcTo(double cx, double cy, double radius, double from, double to) {
    const bool large = std::abs(to - from) > 180, clockwise = to > from;
    return "A " + num(radius) + ' ' + num(radius) + " 0 " + (large ? "1 " : "0 ") + (clockwise ? "1 " : "0 ") + point(cx, cy, radius, to);
}

// Where the ball's light falls to kShadeBelow on the ray at `degrees`, as a share of the
// radius: the light rises from the centre to a crest and falls beyond it.
double shadeStart(double degrees) {
    const double t = degrees * kPi / 180;
    const double k = std::cos(t) * kLightX + std::sin(t) * kLightY;
    double lo = k > 0 ? k / std::hypot(k, kLightZ) : 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (mid * k + std::sqrt(1 - mid * mid) * kLightZ < kShadeBelow ? hi : lo) = mid;
    }
    return hi;
}

std::string svgOfIcon() {
    const int size = kScalableIconSize;
    const double c = size / 2.0, radius = iconRadius(size), line = iconLineWidth(size), badge = radius * kBadgeShare;
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 " << size << ' '
        << size << "\">\n";
    svg << "  <circle cx=\"" << num(c) << "\" cy=\"" << num(c) << "\" r=\"" << num(radius) << "\" fill=\"" << hexColour(kIconBall.base)
        << "\"/>\n";

    // The shaded side: from the light's direction it spans the angles whose rim is lit
    // less than kShadeBelow, and reaches in from the rim to where the light falls to it.
    const double lightAngle = std::atan2(kLightY, kLightX) * 180 / kPi;
    const double halfGap = std::acos(kShadeBelow / std::hypot(kLightX, kLightY)) * 180 / kPi;
    const double from = lightAngle + halfGap, to = lightAngle + 360 - halfGap;
    const int steps = 96;
    svg << "  <path fill=\"" << hexColour(kIconBall.shade) << "\" d=\"M " << point(c, c, radius, from);
    for (int i = 1; i < steps; ++i) {
        const double a = from + (to - from) * i / steps;
        svg << " L " << point(c, c, radius * shadeStart(a), a);
    }
    svg << " L " << point(c, c, radius, to) << ' ' << arcTo(c, c, radius, to, from) << " Z\"/>\n";

    const double glintAxis = std::atan2(-kGlintAxis, -kGlintAxis) * 180 / kPi + 360;
    const double glintHalf = std::acos(kGlintSpread / (kGlintAxis * std::sqrt(2.0))) * 180 / kPi;
    const double gOut = radius * kGlintOuter, gIn = radius * kGlintInner;
    svg << "  <path fill=\"" << hexColour(white) << "\" d=\"M " << point(c, c, gOut, glintAxis - glintHalf) << ' '
        << arcTo(c, c, gOut, glintAxis - glintHalf, glintAxis + glintHalf) << " L " << point(c, c, gIn, glintAxis + glintHalf) << ' '
        << arcTo(c, c, gIn, glintAxis + glintHalf, glintAxis - glintHalf) << " Z\"/>\n";

    const double rim = kRimWidth * line;
    svg << "  <circle cx=\"" << num(c) << "\" cy=\"" << num(c) << "\" r=\"" << num(radius - rim / 2) << "\" fill=\"none\" stroke=\""
        << hexColour(black) << "\" stroke-width=\"" << num(rim) << "\"/>\n";
    svg << "  <circle cx=\"" << num(c) << "\" cy=\"" << num(c) << "\" r=\"" << num(badge) << "\" fill=\"" << hexColour(white)
        << "\"/>\n";

    // The disc's soft edge: its outer band cut by the chord where dx + dy = badge / 2.
    const double inner = badge - kBadgeEdgeWidth * line;
    const double outerHalf = std::acos(badge * 0.5 / (std::sqrt(2.0) * badge)) * 180 / kPi;
    const double innerHalf = std::acos(badge * 0.5 / (std::sqrt(2.0) * inner)) * 180 / kPi;
    svg << "  <path fill=\"" << hexColour(lightGrey) << "\" d=\"M " << point(c, c, badge, 45 - outerHalf) << ' '
        << arcTo(c, c, badge, 45 - outerHalf, 45 + outerHalf) << " L " << point(c, c, inner, 45 + innerHalf) << ' '
        << arcTo(c, c, inner, 45 + innerHalf, 45 - innerHalf) << " Z\"/>\n";

    const std::vector<StrokeGlyph> glyphs = iconLetters();
    const double height = iconLetterHeight(size), left = c - lettersWidth(glyphs) * height / 2, top = c - height / 2;
    svg << "  <path fill=\"none\" stroke=\"" << hexColour(black) << "\" stroke-width=\"" << num(kLetterStroke * height)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"";
    double origin = 0;
    const char* separator = "";
    for (const StrokeGlyph& g : glyphs) {
        const double x0 = left + origin * height;
        for (const LineStroke& l : g.lines) {
            svg << separator << "M " << num(x0 + l.x0 * height) << ' ' << num(top + l.y0 * height) << " L " << num(x0 + l.x1 * height)
                << ' ' << num(top + l.y1 * height);
            separator = " ";
        }
        for (const ArcStroke& a : g.arcs) {
            const double acx = x0 + a.cx * height, acy = top + a.cy * height, ar = a.radius * height;
            svg << separator << "M " << point(acx, acy, ar, a.from) << ' ' << arcTo(acx, acy, ar, a.from, a.to);
            separator = " ";
        }
        origin += g.width + kLetterGap;
    }
    svg << "\"/>\n</svg>\n";
    return svg.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

int writeThemeIcons(const std::string& dir) {
    for (const IconSize& size : kIconSizes) {
        const std::string path = dir + '/' + std::to_string(size.pixels) + ".png";
        if (!writeFile(path, pngOf(makeIcon(size)))) {
            std::cerr << "make_pictures: cannot write " << path << '\n';
            return 1;
        }
    }
    if (!writeFile(dir + "/scalable.svg", svgOfIcon())) {
        std::cerr << "make_pictures: cannot write " << dir << "/scalable.svg\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--icons") return writeThemeIcons(argv[2]);
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_pictures OUTPUT.cpp [PREVIEW-DIRECTORY]\n"
                     "       make_pictures --icons DIRECTORY\n";
        return 2;
    }
    std::vector<Canvas> pictures, icons;  // at scale 1 and each larger scale
    pictures.push_back(makeMainPicture(1));
    icons.push_back(makeIcon(iconSize(kProgramIconSize)));
    for (int scale : kLargerScales) {
        pictures.push_back(makeMainPicture(scale));
        icons.push_back(makeIcon(iconSize(kProgramIconSize * scale)));
    }
    auto stem = [](const char* name, std::size_t i) { return std::string(name) + (i == 0 ? "" : std::to_string(kLargerScales[i - 1])); };
    auto data = [&](const Canvas& c, const std::string& name, bool icon) {
        return "{" + std::to_string(c.width) + ", " + std::to_string(c.height) + ", k" + name + "Palette, k" + name + "Rows" +
               (icon ? ", " + std::to_string(clearEntry(c)) : std::string()) + "}";
    };

    std::ofstream out(argv[1]);
    out << "// Made by tools/make_pictures.cpp; change the drawing there and run it again.\n\n"
           "#include \"resources/picture_data.h\"\n\n"
           "namespace kesto5 {\nnamespace {\n\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) writePicture(out, pictures[i], stem("Main", i));
    for (std::size_t i = 0; i < icons.size(); ++i) writePicture(out, icons[i], stem("Icon", i));
    out << "}  // namespace\n\n"
           "constinit const PictureData kMainPictureData"
        << data(pictures[0], "Main", false) << ";\nconstinit const PictureData kProgramIconData" << data(icons[0], "Icon", true)
        << ";\n\nconstinit const PictureData kMainPictureLarger[kMaxScale - 1]{";
    for (std::size_t i = 1; i < pictures.size(); ++i) out << (i > 1 ? ", " : "") << data(pictures[i], stem("Main", i), false);
    out << "};\nconstinit const PictureData kProgramIconLarger[kMaxScale - 1]{";
    for (std::size_t i = 1; i < icons.size(); ++i) out << (i > 1 ? ", " : "") << data(icons[i], stem("Icon", i), true);
    out << "};\n\n}  // namespace kesto5\n";
    if (!out) {
        std::cerr << "make_pictures: cannot write " << argv[1] << '\n';
        return 1;
    }
    if (argc == 3) {
        const std::string dir = argv[2];
        bool written = writePreview(pictures[0], dir + "/bitmap_1.ppm", 4) && writePreview(icons[0], dir + "/icon_cv.ppm", 12);
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            const std::string suffix = "_x" + std::to_string(kLargerScales[i - 1]) + ".ppm";
            written = written && writePreview(pictures[i], dir + "/bitmap_1" + suffix, 1) &&
                      writePreview(icons[i], dir + "/icon_cv" + suffix, 4);
        }
        if (!written) {
            std::cerr << "make_pictures: cannot write the previews in " << dir << '\n';
            return 1;
        }
    }
    return 0;
}
