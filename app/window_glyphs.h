#pragma once

#include <memory>

#include "graphics/builtin_glyph_source.h"
#include "graphics/glyph_source.h"
#include "platform/qt/qt_glyph_source.h"

namespace kesto5 {

// The window's text at a scale: the font as it was drawn at build time, and the
// characters past its table from the font itself, loaded only when a text holds one (a
// ticket's label, say), since loading it costs more than the whole start before the
// first paint. Needs the QGuiApplication for as long as the glyphs are drawn.
inline std::unique_ptr<GlyphSource> windowGlyphs(int scale) {
    return std::make_unique<ExtendedGlyphSource>(
        std::make_unique<BuiltInGlyphSource>(scale), [scale]() -> std::unique_ptr<GlyphSource> {
            Outcome<std::unique_ptr<QtGlyphSource>> font = QtGlyphSource::load(scale);
            if (!font) return nullptr;
            return std::move(*font);
        });
}

}  // namespace kesto5
