#pragma once

#include <array>

#include "graphics/glyph_source.h"

namespace kesto5 {

// The program's text font as it was drawn when the program was built (see
// QtGlyphSource), at each scale 1 .. kMaxScale, so that a picture can be drawn without
// loading any font. Past its table it has no glyphs: those characters show as the
// replacement mark.
class BuiltInGlyphSource : public GlyphSource {
public:
    explicit BuiltInGlyphSource(int scale = 1);

    int scale() const override { return scale_; }
    int cellHeight() const override;
    const Glyph& glyph(std::uint8_t byte) const override { return glyphs_[byte]; }

private:
    int scale_;
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace kesto5
