#include "views/random_generator_view.h"

#include <array>
#include <cstdint>
#include <utility>

namespace kesto5 {

namespace {

// Row pattern p has a dot for each binary 1 of p + 1, the leftmost dot the highest bit.
constexpr std::array<std::uint8_t, 7> kRowPatterns{1, 2, 3, 4, 5, 6, 7};

// For each digit 0..9 the row patterns of its seven rows, top first.
constexpr std::array<std::array<std::uint8_t, 7>, 10> kDigitRows{{
    {6, 4, 4, 4, 4, 4, 6},
    {1, 1, 1, 1, 1, 1, 1},
    {6, 4, 0, 1, 3, 3, 6},
    {6, 4, 0, 2, 0, 4, 6},
    {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6},
    {6, 4, 3, 3, 6, 4, 6},
    {6, 0, 0, 1, 1, 3, 3},
    {6, 4, 6, 1, 6, 4, 6},
    {6, 4, 6, 0, 0, 4, 6},
}};

constexpr int kGlyphRows = 7;
constexpr int kGlyphColumns = 3;

bool hasDot(int digit, int row, int column) {
    const int pattern = kRowPatterns[kDigitRows[static_cast<std::size_t>(digit)][static_cast<std::size_t>(row)]];
    return (pattern >> (kGlyphColumns - 1 - column) & 1) != 0;
}

struct BoxColours {
    Colour border;
    Colour digits;
};

// By place in ascending order; the smallest number stands top left.
constexpr std::array<BoxColours, 5> kBoxColours{{
    {colours::yellow, colours::blue},
    {colours::green, colours::orange},
    {colours::cyan, colours::magenta},
    {colours::magenta, colours::yellow},
    {colours::red, colours::green},
}};

// One dot: a 10 x 20 block of vertical lines with the current pen, left edge x - 3.
void drawDot(DrawingSurface& s, int x, int top) {
    for (int column = x - 3; column <= x + 6; ++column) {
        s.moveTo(column, top);
        s.lineTo(column, top + 20);
    }
}

}  // namespace

void paintRandomGenerator(Session& session, AnalysisWindow&, DrawingSurface& s) {
    std::array<std::uint8_t, 5>& pick = session.state().randomPick;

    s.drawFrame(1, 1, 636, 438, 3, colours::magenta);

    // The pick stays sorted once shown, so the next paint and a reopened view agree.
    for (std::size_t i = 0; i < pick.size() - 1; ++i)
        for (std::size_t j = i + 1; j < pick.size(); ++j)
            if (pick[i] > pick[j]) std::swap(pick[i], pick[j]);

    for (int j = 0; j < static_cast<int>(pick.size()); ++j) {
        const int p = pick[static_cast<std::size_t>(j)];
        const int yOff = j % 2 == 0 ? 0 : 198;
        const BoxColours& c = kBoxColours[static_cast<std::size_t>(j)];
        s.selectPen(PenStyle::solid, 1, c.digits);
        s.drawFilledBox(120 * j + 18, yOff + 10, 120 * j + 140, yOff + 180, 5, c.border);
        const int tens = p >= 10 ? p / 10 : -1;  // a one-digit number has no tens glyph
        const int units = p % 10;
        for (int k = 0; k < kGlyphRows; ++k)
            for (int l = 0; l < kGlyphColumns; ++l) {
                const int top = 19 * k + 28 + yOff;
                if (tens >= 0 && hasDot(tens, k, l)) drawDot(s, 120 * j + 10 * l + 47, top);
                if (hasDot(units, k, l)) drawDot(s, 120 * j + 10 * l + 90, top);
            }
    }
}

}  // namespace kesto5
