#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/outcome.h"
#include "graphics/glyph_source.h"

namespace kesto5 {

// The program's text font, DejaVu Sans Condensed Bold at 12 pixels in 16-pixel cells
// (baseline 13 rows down, 3 rows below it), no antialiasing, full hinting, loaded from
// the font file so that a user's own font settings cannot change the pixels. At scale s
// the same font is drawn at 12 * s pixels, hinted for that size, in 16 * s-pixel cells
// that are s times as wide as those at 12 pixels, so that every text covers s times
// its area at scale 1. Call
// usePrivateFontConfiguration() (font_setup.h) before the application object exists.
// Needs a QGuiApplication.
class QtGlyphSource : public GlyphSource {
public:
    static constexpr int kPixelSize = 12;
    static constexpr int kCellHeight = 16;

    // Loads the font for a scale of 1 .. kMaxScale, or says why it cannot.
    static Outcome<std::unique_ptr<QtGlyphSource>> load(int scale = 1);

    int scale() const override { return scale_; }
    int cellHeight() const override { return kCellHeight * scale_; }
    const Glyph& glyph(std::uint8_t byte) const override { return glyphs_[byte]; }

    // The font's own line, as its metrics give it, and where its baseline sits in a cell.
    int fontAscent() const { return fontAscent_; }
    int fontDescent() const { return fontDescent_; }
    int baseline() const { return baseline_; }

private:
    QtGlyphSource() = default;
    int scale_ = 1;
    int fontAscent_ = 0, fontDescent_ = 0, baseline_ = 0;
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace kesto5
