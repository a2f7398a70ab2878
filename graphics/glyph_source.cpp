/*
 * Sums cell widths, reading bytes as unsigned so Latin-1 stays within 0-255.
 */
#include "graphics/glyph_source.h"

namespace kesto5 {

int GlyphSource::textWidth(const char* text, int count) const {
    int w = 0;
    for (int i = 0; i < count; ++i) w += glyph(static_cast<std::uint8_t>(text[i])).advance;
    return w;
}

}  // namespace kesto5
