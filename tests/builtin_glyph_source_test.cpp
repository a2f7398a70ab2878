#include "graphics/builtin_glyph_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/qt/qt_glyph_source.h"

namespace kesto5 {
namespace {

// The table made at build time is the font as the window draws it now.
TEST(BuiltInGlyphSource, EveryGlyphIsTheOneTheRealFontDraws) {
    std::string error;
    const std::unique_ptr<QtGlyphSource> real = QtGlyphSource::load(&error);
    ASSERT_TRUE(real) << error;
    const BuiltInGlyphSource built;
    EXPECT_EQ(built.cellHeight(), real->cellHeight());
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const Glyph& g = built.glyph(static_cast<std::uint8_t>(b));
        const Glyph& r = real->glyph(static_cast<std::uint8_t>(b));
        EXPECT_EQ(g.advance, r.advance);
        EXPECT_EQ(g.left, r.left);
        EXPECT_EQ(g.top, r.top);
        EXPECT_EQ(g.width, r.width);
        EXPECT_EQ(g.height, r.height);
        EXPECT_EQ(g.mask, r.mask);
    }
}

}  // namespace
}  // namespace kesto5
