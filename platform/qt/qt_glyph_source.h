#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/outcome.h"
#include "graphics/glyph_source.h"

namespace kesto5 {

// The program's text font, DejaVu Sans Condensed Bold at 12 pixels in 16-pixel cells
// (baseline 13 rows down, 3 rows below it), no antialiasing, full hinting, loaded from
// the font file so that a user's own font settings cannot change the pixels. At scale s
// the same font is drawn at 12 * s pixels, hinted for that size, in 16 * s-pixel cells
// that are s times as wide as those at 12 pixels, so that every text covers s times
// its area at scale 1. A character past the 256 of the table is drawn the same way the
// first time it is asked for, when the font has it, and kept. Call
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
    const Glyph* glyphOf(char32_t character) const override;
    ~QtGlyphSource() override;

    // The font's own line, as its metrics give it, and where its baseline sits in a cell.
    int fontAscent() const { return fontAscent_; }
    int fontDescent() const { return fontDescent_; }
    int baseline() const { return baseline_; }

private:
    struct Font;
    QtGlyphSource();
    int scale_ = 1;
    int fontAscent_ = 0, fontDescent_ = 0, baseline_ = 0;
    std::array<Glyph, 256> glyphs_{};
    std::unique_ptr<const Font> font_;
    // The characters past the table drawn so far, none for one the font lacks; kept
    // behind the lock since a const source may be asked from any thread.
    mutable std::mutex drawnLock_;
    mutable std::unordered_map<char32_t, std::optional<Glyph>> drawn_;
};

}  // namespace kesto5
