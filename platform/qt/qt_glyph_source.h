#pragma once

#include <array>
#include <memory>

#include "views/glyph_source.h"

namespace kesto5 {

// The program's text font, DejaVu Sans Condensed Bold at 14 pixels: 16-pixel cells,
// no antialiasing, full hinting, loaded from the font file so that a user's own font
// settings cannot change the pixels. Needs a QGuiApplication.
class QtGlyphSource : public GlyphSource {
public:
    // Loads the font; returns nullptr (and says why in `error`) when it cannot.
    static std::unique_ptr<QtGlyphSource> load(std::string* error = nullptr);

    int cellHeight() const override { return cellHeight_; }
    const Glyph& glyph(std::uint8_t byte) const override { return glyphs_[byte]; }

private:
    QtGlyphSource() = default;
    int cellHeight_ = 16;
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace kesto5
