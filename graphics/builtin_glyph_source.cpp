/*
 * Unpacks one scale's glyphs from the generated table into a byte a pixel when constructed, so
 * later look-ups only index an array.
 */
#include "graphics/builtin_glyph_source.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "graphics/builtin_glyph_table.h"

namespace kesto5 {

BuiltInGlyphSource::BuiltInGlyphSource(int scale) : scale_(scale) {
    if (scale < 1 || scale > kMaxScale) throw std::logic_error("no built-in glyphs of scale " + std::to_string(scale));
    const std::size_t set = static_cast<std::size_t>(scale - 1);
    for (std::size_t b = 0; b < glyphs_.size(); ++b) {
        const builtin_glyphs::Entry& e = builtin_glyphs::kGlyphs[set][b];
        Glyph& g = glyphs_[b];
        g.advance = e.advance, g.left = e.left, g.top = e.top, g.width = e.width, g.height = e.height;
        const std::size_t pixels = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
        const std::uint8_t* bits = builtin_glyphs::kMaskBits + e.maskByte;
        g.mask.resize(pixels);
        // Bits run on across rows without padding: pixel 10 is in byte 1, shifted down by 7 - 2 =
        // 5.
        for (std::size_t i = 0; i < pixels; ++i) g.mask[i] = (bits[i / 8] >> (7 - i % 8)) & 1;
    }
}

int BuiltInGlyphSource::cellHeight() const { return builtin_glyphs::kCellHeights[scale_ - 1]; }

}  // namespace kesto5
