#include "graphics/builtin_glyph_source.h"

#include <cstddef>

#include "graphics/builtin_glyph_table.h"

namespace kesto5 {

BuiltInGlyphSource::BuiltInGlyphSource() {
    for (std::size_t b = 0; b < glyphs_.size(); ++b) {
        const builtin_glyphs::Entry& e = builtin_glyphs::kGlyphs[b];
        Glyph& g = glyphs_[b];
        g.advance = e.advance, g.left = e.left, g.top = e.top, g.width = e.width, g.height = e.height;
        const std::size_t pixels = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
        const std::uint8_t* bits = builtin_glyphs::kMaskBits + e.maskByte;
        g.mask.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) g.mask[i] = (bits[i / 8] >> (7 - i % 8)) & 1;
    }
}

int BuiltInGlyphSource::cellHeight() const { return builtin_glyphs::kCellHeight; }

}  // namespace kesto5
