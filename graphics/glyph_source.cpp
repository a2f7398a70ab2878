/*
 * Walks UTF-8 text glyph by glyph, for drawing or for measuring, and passes characters from 256 up
 * to a second source that is made on first need.
 */
#include "graphics/glyph_source.h"

#include <optional>

#include "base/shown_text.h"
#include "graphics/drawing_surface.h"

namespace kesto5 {

const Glyph& GlyphSource::glyphAt(std::string_view text, std::size_t& at) const {
    const std::optional<char32_t> character = nextCharacter(text, at);
    const Glyph* g = character ? glyphOf(*character) : nullptr;
    return g != nullptr ? *g : glyph(static_cast<std::uint8_t>(kReplacementMark));
}

int GlyphSource::textWidth(std::string_view text, std::size_t count) const {
    int w = 0;
    for (std::size_t at = 0, n = 0; at < text.size() && n < count; ++n) w += glyphAt(text, at).advance;
    return w;
}

const Glyph* ExtendedGlyphSource::glyphOf(char32_t character) const {
    if (character < 256) return table_->glyphOf(character);
    // Threads asking at once wait for one construction. A null result is kept, while a maker that
    // throws leaves the flag unset, so the next call tries again.
    std::call_once(made_, [this] {
        if (makeRest_) rest_ = makeRest_();
    });
    if (rest_ != nullptr) return rest_->glyphOf(character);
    return table_->glyphOf(character);
}

}  // namespace kesto5
