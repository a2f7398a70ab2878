/*
 * Compares the glyph table built into the program with the same font loaded through Qt, byte by
 * byte and scale by scale, on metrics and mask alike.
 */
#include "graphics/builtin_glyph_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/geometry.h"
#include "platform/qt/qt_glyph_source.h"

namespace kesto5 {
namespace {

// The table made at build time is the font as the window draws it now, at every scale.
TEST(BuiltInGlyphSource, EveryGlyphIsTheOneTheRealFontDraws) {
    for (int scale = 1; scale <= kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        const Outcome<std::unique_ptr<QtGlyphSource>> real = QtGlyphSource::load(scale);
        ASSERT_TRUE(real) << real.error();
        const BuiltInGlyphSource built(scale);
        EXPECT_EQ(built.scale(), scale);
        EXPECT_EQ(built.cellHeight(), (*real)->cellHeight());
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // not end; the cast to a byte is exact for 0..255.
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(b);
            const Glyph& g = built.glyph(static_cast<std::uint8_t>(b));
            const Glyph& r = (*real)->glyph(static_cast<std::uint8_t>(b));
            EXPECT_EQ(g.advance, r.advance);
            EXPECT_EQ(g.left, r.left);
            EXPECT_EQ(g.top, r.top);
            EXPECT_EQ(g.width, r.width);
            EXPECT_EQ(g.height, r.height);
            EXPECT_EQ(g.mask, r.mask);
        }
    }
}

}  // namespace
}  // namespace kesto5
