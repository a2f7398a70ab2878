#pragma once

#include <cstdint>
#include <vector>

namespace kesto5 {

// One character's bitmap within its cell: `mask` is width x height, 1 = ink, placed with
// its top-left corner at (left, top) relative to the cell's top-left corner.
struct Glyph {
    int advance = 0;  // cell width
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> mask;
};

// Where text pixels come from: the real font in the program, a fixed stand-in in tests.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Device pixels per client pixel that the glyphs are drawn for; cell heights and
    // advances are in device pixels.
    virtual int scale() const { return 1; }
    virtual int cellHeight() const = 0;
    // The glyph of a text byte (see kFigureSpace in drawing_surface.h).
    virtual const Glyph& glyph(std::uint8_t byte) const = 0;

    int textWidth(const char* text, int count) const;
};

}  // namespace kesto5
