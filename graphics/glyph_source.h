#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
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
    // The glyph of a code point below 256 (see kFigureSpace in drawing_surface.h): the
    // table every source has.
    virtual const Glyph& glyph(std::uint8_t byte) const = 0;
    // The glyph of any code point, or none for a character the source cannot show; past
    // the table a source has none unless it says otherwise. The glyph stays as long as
    // the source.
    virtual const Glyph* glyphOf(char32_t character) const {
        return character < 256 ? &glyph(static_cast<std::uint8_t>(character)) : nullptr;
    }

    // The glyph drawn for the character of UTF-8 `text` at `at`, with `at` moved past it:
    // the replacement mark for a character the source cannot show and for a byte that
    // starts no character.
    const Glyph& glyphAt(std::string_view text, std::size_t& at) const;
    // How wide the first `count` characters of UTF-8 `text` are, in device pixels.
    int textWidth(std::string_view text, std::size_t count = static_cast<std::size_t>(-1)) const;
};

// The glyphs of one source, and past its table those of a second source made when such a
// character is first drawn: a font that takes long to load is then loaded only for a text
// that needs it. A second source that cannot be made leaves those characters to the
// first, which most likely shows the replacement mark.
class ExtendedGlyphSource : public GlyphSource {
public:
    using MakeSource = std::function<std::unique_ptr<GlyphSource>()>;
    ExtendedGlyphSource(std::unique_ptr<GlyphSource> table, MakeSource makeRest)
        : table_(std::move(table)), makeRest_(std::move(makeRest)) {}

    int scale() const override { return table_->scale(); }
    int cellHeight() const override { return table_->cellHeight(); }
    const Glyph& glyph(std::uint8_t byte) const override { return table_->glyph(byte); }
    const Glyph* glyphOf(char32_t character) const override;

private:
    std::unique_ptr<GlyphSource> table_;
    MakeSource makeRest_;
    mutable std::once_flag made_;
    mutable std::unique_ptr<GlyphSource> rest_;
};

}  // namespace kesto5
