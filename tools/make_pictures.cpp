// Draws the main window's picture BITMAP_1 and the icon "CV" and writes them as
// resources/picture_data.cpp. Run by hand; its output is committed:
//
//   g++ -std=c++20 -O2 -o /tmp/make_pictures tools/make_pictures.cpp
//   /tmp/make_pictures resources/picture_data.cpp [preview-directory]
//
// With a preview directory it also writes bitmap_1.ppm and icon_cv.ppm there, enlarged, to
// look at the pictures before committing them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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

// ---- A small bold bitmap font: 10 rows, strokes two pixels wide. --------------------

struct BitmapGlyph {
    char c;
    std::array<std::string_view, 10> rows;
};

constexpr BitmapGlyph kBitmapFont[] = {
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
constexpr int kBitmapHeight = 10;
constexpr int kBitmapSpaceWidth = 4;

const BitmapGlyph* bitmapGlyph(char c) {
    for (const BitmapGlyph& g : kBitmapFont)
        if (g.c == c) return &g;
    return nullptr;
}

int bitmapTextWidth(std::string_view text) {
    int w = 0;
    for (char c : text) {
        const BitmapGlyph* g = bitmapGlyph(c);
        w += (g ? static_cast<int>(g->rows[0].size()) : kBitmapSpaceWidth) + 1;
    }
    return text.empty() ? 0 : w - 1;
}

void drawBitmapText(Canvas& canvas, int x, int y, std::string_view text, int colour) {
    for (char c : text) {
        const BitmapGlyph* g = bitmapGlyph(c);
        if (!g) {
            x += kBitmapSpaceWidth + 1;
            continue;
        }
        for (int r = 0; r < kBitmapHeight; ++r)
            for (std::size_t col = 0; col < g->rows[static_cast<std::size_t>(r)].size(); ++col)
                if (g->rows[static_cast<std::size_t>(r)][col] == '#') canvas.set(x + static_cast<int>(col), y + r, colour);
        x += static_cast<int>(g->rows[0].size()) + 1;
    }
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

// Title text in `fill`, outlined in black, with a shadow below right.
void drawTitle(Canvas& canvas, int top, std::string_view text, int fill, int shadow) {
    const std::vector<TitleGlyph> glyphs = titleGlyphs();
    const double gap = 4;
    double total = -gap;
    for (char c : text)
        for (const TitleGlyph& g : glyphs)
            if (g.c == c) total += g.width + gap;
    Canvas ink(canvas.width, canvas.height, 0);
    double x = std::floor((canvas.width - total) / 2);
    for (char c : text)
        for (const TitleGlyph& g : glyphs) {
            if (g.c != c) continue;
            for (int py = top; py < top + static_cast<int>(kTitleHeight); ++py)
                for (int px = static_cast<int>(x); px < static_cast<int>(x + g.width) + 1; ++px)
                    if (ink.inside(px, py) && g.ink(px + 0.5 - x, py + 0.5 - top)) ink.set(px, py, 1);
            x += g.width + gap;
        }
    // 2 = the black outline one pixel round the letters.
    Canvas shape = ink;
    for (int y = 0; y < canvas.height; ++y)
        for (int x2 = 0; x2 < canvas.width; ++x2) {
            if (ink.at(x2, y)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (ink.inside(x2 + dx, y + dy) && ink.at(x2 + dx, y + dy) == 1) shape.set(x2, y, 2);
        }
    const int offset = 3;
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

// A ball lit from the upper left: its colour, a darker crescent on the lower right, a
// white glint and a black rim; on it a white disc with the label in black.
void drawBall(Canvas& canvas, double cx, double cy, double radius, BallColours colours, std::string_view label) {
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double badge = radius * 0.60;
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            const double dist = std::sqrt(d2) * radius;
            int c;
            if (dist > radius - 1.1) {
                c = black;
            } else if (dist < badge) {
                c = white;
            } else {
                const double nz = std::sqrt(1 - d2);
                const double light = dx * lx + dy * ly + nz * lz;
                const double r = std::sqrt(d2);
                const double towardsLight = -(dx * 0.707 + dy * 0.707) / r;
                if (r > 0.71 && r < 0.86 && towardsLight > 0.90)
                    c = white;
                else
                    c = light < 0.28 ? colours.shade : colours.base;
            }
            canvas.set(x, y, c);
        }
    // The disc has its own soft edge on the shaded side.
    for (int y = static_cast<int>(cy - badge) - 1; y <= static_cast<int>(cy + badge) + 1; ++y)
        for (int x = static_cast<int>(cx - badge) - 1; x <= static_cast<int>(cx + badge) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double dist = std::hypot(dx, dy);
            if (dist < badge && dist > badge - 1.2 && dx + dy > badge * 0.5) canvas.set(x, y, lightGrey);
        }
    const int w = bitmapTextWidth(label);
    drawBitmapText(canvas, static_cast<int>(std::lround(cx - w / 2.0)), static_cast<int>(std::lround(cy - kBitmapHeight / 2.0)), label,
                   black);
}

// A flat shadow under a ball resting on the tray.
void drawBallShadow(Canvas& canvas, double cx, double bottom, double radius) {
    const double rx = radius * 0.95, ry = 3.2;
    const double ex = cx + 3, ey = bottom;
    for (int y = static_cast<int>(ey - ry) - 1; y <= static_cast<int>(ey + ry) + 1; ++y)
        for (int x = static_cast<int>(ex - rx) - 1; x <= static_cast<int>(ex + rx) + 1; ++x) {
            const double dx = (x + 0.5 - ex) / rx, dy = (y + 0.5 - ey) / ry;
            if (dx * dx + dy * dy <= 1) canvas.set(x, y, darkGrey);
        }
}

// ---- The two pictures. ---------------------------------------------------------------

// A raised panel edge, the way the buttons below the picture are drawn.
void drawRaisedEdge(Canvas& canvas) {
    const int w = canvas.width, h = canvas.height;
    canvas.fillRect(0, 0, w, 1, white);
    canvas.fillRect(0, 0, 1, h, white);
    canvas.fillRect(0, h - 1, w, h, black);
    canvas.fillRect(w - 1, 0, w, h, black);
    canvas.fillRect(1, h - 2, w - 1, h - 1, darkGrey);
    canvas.fillRect(w - 2, 1, w - 1, h - 1, darkGrey);
}

// An etched line across the panel: dark grey over white.
void drawEtchedLine(Canvas& canvas, int x0, int x1, int y) {
    canvas.fillRect(x0, y, x1, y + 1, darkGrey);
    canvas.fillRect(x0, y + 1, x1, y + 2, white);
}

Canvas makeMainPicture() {
    Canvas c(221, 150, lightGrey);
    drawRaisedEdge(c);
    drawTitle(c, 12, "KESTO 5", blue, darkGrey);

    const double radius = 17, cy = 82, spacing = 40;
    const std::array<BallColours, 5> colours{{{red, maroon}, {yellow, olive}, {green, darkGreen}, {cyan, teal}, {magenta, purple}}};
    const std::array<std::string_view, 5> labels{"7", "12", "19", "26", "38"};
    const double first = (c.width - 1) / 2.0 - 2 * spacing;
    for (std::size_t i = 0; i < colours.size(); ++i) drawBallShadow(c, first + spacing * static_cast<double>(i), cy + radius, radius);
    for (std::size_t i = 0; i < colours.size(); ++i) drawBall(c, first + spacing * static_cast<double>(i), cy, radius, colours[i], labels[i]);

    drawEtchedLine(c, 12, c.width - 12, 113);
    const std::string_view subtitle = "LOTTERY ANALYZER";
    drawBitmapText(c, (c.width - bitmapTextWidth(subtitle)) / 2, 124, subtitle, navy);
    return c;
}

Canvas makeIcon() {
    Canvas c(32, 32, lightGrey);
    drawBall(c, 16, 16, 15.5, {red, maroon}, "K5");
    return c;
}

// ---- Output. -------------------------------------------------------------------------

// The colours a picture uses, in display order, and each pixel's place among them.
std::vector<int> paletteOf(const Canvas& c) {
    std::vector<int> used;
    for (int v : c.pixels)
        if (std::find(used.begin(), used.end(), v) == used.end()) used.push_back(v);
    std::sort(used.begin(), used.end());
    return used;
}

void writePicture(std::ostream& out, const Canvas& c, std::string_view stem) {
    const std::vector<int> palette = paletteOf(c);
    char buf[16];
    out << "constexpr std::uint32_t k" << stem << "Palette[] = {";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(kVga[static_cast<std::size_t>(palette[i])]));
        out << (i ? ", " : "") << buf;
    }
    out << "};\n\nconstexpr std::string_view k" << stem << "Rows[] = {\n";
    const char* digits = "0123456789ABCDEF";
    for (int y = 0; y < c.height; ++y) {
        std::string row;
        for (int x = 0; x < c.width; ++x) {
            const auto index = std::find(palette.begin(), palette.end(), c.at(x, y)) - palette.begin();
            row += digits[index];
        }
        out << "    \"" << row << "\",\n";
    }
    out << "};\n\n";
}

bool writePreview(const Canvas& c, const std::string& path, int scale) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << c.width * scale << ' ' << c.height * scale << "\n255\n";
    for (int y = 0; y < c.height * scale; ++y)
        for (int x = 0; x < c.width * scale; ++x) {
            const std::uint32_t v = kVga[static_cast<std::size_t>(c.at(x / scale, y / scale))];
            out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF)).put(static_cast<char>((v >> 16) & 0xFF));
        }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_pictures OUTPUT.cpp [PREVIEW-DIRECTORY]\n";
        return 2;
    }
    const Canvas picture = makeMainPicture();
    const Canvas icon = makeIcon();

    std::ofstream out(argv[1]);
    out << "// Made by tools/make_pictures.cpp; change the drawing there and run it again.\n\n"
           "#include \"resources/picture_data.h\"\n\n"
           "namespace kesto5 {\nnamespace {\n\n";
    writePicture(out, picture, "Main");
    writePicture(out, icon, "Icon");
    out << "}  // namespace\n\n"
           "constinit const PictureData kMainPictureData{"
        << picture.width << ", " << picture.height
        << ", kMainPalette, kMainRows};\n"
           "constinit const PictureData kProgramIconData{"
        << icon.width << ", " << icon.height << ", kIconPalette, kIconRows};\n\n}  // namespace kesto5\n";
    if (!out) {
        std::cerr << "make_pictures: cannot write " << argv[1] << '\n';
        return 1;
    }
    if (argc == 3) {
        const std::string dir = argv[2];
        if (!writePreview(picture, dir + "/bitmap_1.ppm", 4) || !writePreview(icon, dir + "/icon_cv.ppm", 12)) {
            std::cerr << "make_pictures: cannot write the previews in " << dir << '\n';
            return 1;
        }
    }
    return 0;
}
