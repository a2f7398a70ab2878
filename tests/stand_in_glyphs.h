#pragma once

#include <array>
#include <cstdint>

#include "graphics/drawing_surface.h"
#include "graphics/glyph_source.h"

namespace kesto5::test {

// Fixed glyphs for pixel tests, so that they do not depend on a font version: cells 16
// pixels high; digits, the figure space, the replacement mark and the other printable
// bytes 8 wide, the space 4 wide, any other byte a blank 4 wide. A printable glyph is a
// box of columns 1..6 and rows 2..13 of its cell, with row 7 (columns 1..6) showing the
// byte's low six bits as gaps, so that every byte's picture differs.
// Past the table it has one character, the shamrock U+2618, drawn as '&' is, so that a
// test can tell a character a font has past its table from one it lacks.
// At scale s every length and every pixel of that is s times larger.
class StandInGlyphs : public GlyphSource {
public:
    static constexpr int kCellHeight = 16;
    static constexpr int kWideAdvance = 8;
    static constexpr int kNarrowAdvance = 4;

    static constexpr bool printable(std::uint8_t byte) {
        return byte == static_cast<std::uint8_t>(kReplacementMark) ||
               (byte > 0x20 && byte != 0x7F && byte != 0xA0 && (byte < 0x80 || byte >= 0xA0));
    }

    static constexpr int advanceOf(std::uint8_t byte) {
        return printable(byte) || byte == static_cast<std::uint8_t>(kFigureSpace) ? kWideAdvance : kNarrowAdvance;
    }

    // Whether the glyph of `byte` inks pixel (x, y) of its cell.
    static constexpr bool ink(std::uint8_t byte, int x, int y) {
        if (!printable(byte) || x < 1 || x > 6 || y < 2 || y > 13) return false;
        return y != 7 || ((byte >> (x - 1)) & 1) == 0;
    }

    explicit StandInGlyphs(int scale = 1) : scale_(scale) {
        for (int b = 0; b < 256; ++b) {
            Glyph& g = glyphs_[static_cast<std::size_t>(b)];
            g.advance = advanceOf(static_cast<std::uint8_t>(b)) * scale;
            if (!printable(static_cast<std::uint8_t>(b))) continue;
            g.left = scale, g.top = 2 * scale, g.width = 6 * scale, g.height = 12 * scale;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.mask.push_back(ink(static_cast<std::uint8_t>(b), (x + g.left) / scale, (y + g.top) / scale) ? 1 : 0);
        }
    }

    int scale() const override { return scale_; }
    int cellHeight() const override { return kCellHeight * scale_; }
    const Glyph& glyph(std::uint8_t byte) const override { return glyphs_[byte]; }
    static constexpr char32_t kShamrock = U'\u2618';
    const Glyph* glyphOf(char32_t character) const override {
        return character == kShamrock ? &glyphs_['&'] : GlyphSource::glyphOf(character);
    }

private:
    int scale_;
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace kesto5::test
