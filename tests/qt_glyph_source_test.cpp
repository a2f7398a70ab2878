/*
 * Loads the real font through QtGlyphSource and checks what the views rely on: cell metrics, digit
 * widths, ink that stays inside its cell, and blanks or a visible mark where there is no
 * character. Characters past the 256 byte glyphs are asked for with glyphOf, and the window's own
 * glyph source is compared with the font and with the built-in table by the pixels each one inks.
 * The last test needs no font: it changes environment variables, lets usePrivateFontConfiguration
 * write its file, and reads that file back. Those variables belong to the whole process, so guards
 * restore them.
 */
#include "platform/qt/qt_glyph_source.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/window_glyphs.h"
#include "platform/qt/font_setup.h"
#include "graphics/builtin_glyph_source.h"
#include "graphics/drawing_surface.h"
#include "graphics/framebuffer.h"
#include "graphics/raster_surface.h"

namespace kesto5 {
namespace {

// The real font, on the offscreen platform; the tests' main makes the application.
class QtGlyphSourceTest : public ::testing::Test {
protected:
    // A failed load is recorded here with its error and gives a null pointer. EXPECT does not stop
    // the test, so callers must assert the pointer before they use it.
    static std::unique_ptr<QtGlyphSource> loadFont(int scale = 1) {
        Outcome<std::unique_ptr<QtGlyphSource>> font = QtGlyphSource::load(scale);
        EXPECT_TRUE(font) << font.error();
        return font ? std::move(*font) : nullptr;
    }
};

int width(const GlyphSource& font, std::string_view text) { return font.textWidth(text); }

bool hasInk(const Glyph& g) {
    for (std::uint8_t m : g.mask)
        if (m) return true;
    return false;
}

TEST_F(QtGlyphSourceTest, CellsAndAdvancesSuitTheLayouts) {
    const auto font = loadFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->cellHeight(), 16);
    EXPECT_EQ(font->fontAscent(), 11);
    EXPECT_EQ(font->fontDescent(), 3);
    // With the baseline at 13, an ascent of 11 starts at row 2 and a descent of 3 ends at 13 + 3 =
    // 16, the cell's height.
    EXPECT_EQ(font->baseline(), 13);

    const int digit = font->glyph('0').advance;
    EXPECT_EQ(digit, 8);
    for (char d = '0'; d <= '9'; ++d) {
        const Glyph& g = font->glyph(static_cast<std::uint8_t>(d));
        EXPECT_EQ(g.advance, digit) << d;
        // Digits stand in the cell's top 13 rows: labels are stacked 13 rows apart.
        EXPECT_TRUE(hasInk(g)) << d;
        EXPECT_LE(g.top + g.height, 13) << d;
    }
    // A blank as wide as a digit can hold a missing digit's place without shifting a column of
    // numbers.
    EXPECT_EQ(font->glyph(static_cast<std::uint8_t>(kFigureSpace)).advance, digit);
    EXPECT_FALSE(hasInk(font->glyph(static_cast<std::uint8_t>(kFigureSpace))));
    // Two spaces fill one digit's place: 4 pixels each against 8.
    EXPECT_EQ(font->glyph(' ').advance * 2, digit);
    EXPECT_TRUE(hasInk(font->glyph(static_cast<std::uint8_t>(kReplacementMark)))) << "a character the font lacks shows";

    // The tightest fixed text of the views: the regression factor stands 75 pixels on.
    EXPECT_LE(width(*font, "Reg.Factor="), 75);
}

TEST_F(QtGlyphSourceTest, GlyphsStayInTheirCells) {
    const auto font = loadFont();
    ASSERT_TRUE(font);
    const Glyph& m = font->glyph('M');
    EXPECT_TRUE(hasInk(m));
    EXPECT_GE(m.left, 0);
    // Ink past the advance would run into the next character. This is checked for M alone; the
    // loop below checks heights and mask sizes for all bytes.
    EXPECT_LE(m.left + m.width, m.advance);
    // The counter is an int because a std::uint8_t wraps from 255 to 0 and would never reach 256.
    for (int b = 0; b < 256; ++b) {
        const Glyph& g = font->glyph(static_cast<std::uint8_t>(b));
        SCOPED_TRACE(b);
        // The mask has one entry a pixel, row after row without padding, so pixel (x, y) is at y *
        // width + x.
        EXPECT_EQ(g.mask.size(), static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, font->cellHeight());
        EXPECT_GT(g.advance, 0);
    }
}

TEST_F(QtGlyphSourceTest, TheDotsOfIAndJStandApartFromTheirStems) {
    const auto font = loadFont();
    ASSERT_TRUE(font);
    for (std::uint8_t ch : {std::uint8_t{'i'}, std::uint8_t{'j'}}) {
        const Glyph& g = font->glyph(ch);
        bool blankRow = false;
        // Looks for a row without ink within the glyph's box, and stops at the first: the gap
        // between dot and stem.
        for (int y = 0; y < g.height && !blankRow; ++y) {
            bool ink = false;
            for (int x = 0; x < g.width; ++x) ink = ink || g.mask[static_cast<std::size_t>(y * g.width + x)];
            blankRow = !ink;
        }
        EXPECT_TRUE(blankRow) << ch;
    }
    // An i whose dot ran into its stem could pass for an l.
    EXPECT_NE(font->glyph('i').mask, font->glyph('l').mask);
}

TEST_F(QtGlyphSourceTest, BytesMapToLatin1AndTheRestAreBlanks) {
    const auto font = loadFont();
    ASSERT_TRUE(font);
    const int space = font->glyph(' ').advance;
    // Samples from the two control ranges, 0x00 to 0x1F and 0x7F to 0x9F. 0x1A is left out: the
    // window test below draws it as the visible mark.
    for (int b : {0x00, 0x01, 0x1F, 0x7F, 0x80, 0x9F}) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(hasInk(font->glyph(static_cast<std::uint8_t>(b))));
        EXPECT_EQ(font->glyph(static_cast<std::uint8_t>(b)).advance, space);
    }
    for (int b : {0x41, 0x7A, 0x7E, 0xC9, 0xE9, 0xFF}) EXPECT_TRUE(hasInk(font->glyph(static_cast<std::uint8_t>(b)))) << b;
    // 0xA0 is Latin-1's no-break space, which has a character but no ink.
    EXPECT_FALSE(hasInk(font->glyph(0xA0)));
    // An accented capital keeps its accent inside the cell, above the plain letter's ink.
    EXPECT_LT(font->glyph(0xC9).top, font->glyph('E').top);
}

// The pixels `text` inks, drawn alone at the top-left corner.
std::set<std::pair<int, int>> inkOf(const GlyphSource& glyphs, std::string_view text) {
    // The frame and cellHeight() are in device pixels, while the surface's rectangle is in
    // unscaled ones, hence the division by s. The points returned are device pixels, so two sets
    // compare only at the same scale.
    const int s = glyphs.scale();
    Framebuffer frame(60 * s, glyphs.cellHeight(), colours::white);
    RasterSurface surface(frame, Rect{0, 0, 60, glyphs.cellHeight() / s}, glyphs);
    surface.drawText(0, 0, text);
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) == colours::black) ink.insert({x, y});
    return ink;
}

// A ticket's label such as "\u00C5lesund \u62BD\u5956 \u2618": the font has the
// first and last letters, not the ideographs.
TEST_F(QtGlyphSourceTest, TheWindowDrawsEveryCharacterTheFontHasAndMarksTheRest) {
    const std::string_view kRing = "\xC3\x85", kShamrock = "\xE2\x98\x98", kIdeograph = "\xE6\x8A\xBD";
    for (int scale = 1; scale <= kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        const auto font = loadFont(scale);
        ASSERT_TRUE(font);
        const std::unique_ptr<GlyphSource> window = windowGlyphs(scale);
        const auto mark = inkOf(*window, "\x1A");
        // Were the mark blank, a character drawn as nothing would pass for a marked one.
        ASSERT_FALSE(mark.empty());
        for (std::string_view letter : {kRing, kShamrock}) {
            const auto ink = inkOf(*window, letter);
            EXPECT_FALSE(ink.empty());
            EXPECT_NE(ink, mark);
            EXPECT_EQ(ink, inkOf(*font, letter));
        }
        EXPECT_EQ(inkOf(*window, kIdeograph), mark);
        // The three UTF-8 bytes must count as one character, not as three.
        EXPECT_EQ(window->textWidth(kShamrock), font->glyphOf(U'\u2618')->advance);

        // Without the font, as `kesto5 render` draws, the table is all there is.
        const BuiltInGlyphSource builtIn(scale);
        EXPECT_EQ(inkOf(builtIn, kRing), inkOf(*font, kRing));
        EXPECT_EQ(inkOf(builtIn, kShamrock), mark);
    }
}

// Drawn once and kept, in cells as the table's glyphs are.
TEST_F(QtGlyphSourceTest, CharactersPastTheTableAreDrawnOnceAndStayInTheirCells) {
    const auto font = loadFont(2), small = loadFont(1);
    ASSERT_TRUE(font && small);
    for (char32_t ch : {U'\u2618', U'\u20AC', U'\u0141', U'\u2713', U'\u2605'}) {
        SCOPED_TRACE(static_cast<unsigned>(ch));
        const Glyph* g = font->glyphOf(ch);
        ASSERT_NE(g, nullptr);
        // The same address shows that the second request found the kept glyph instead of drawing
        // another.
        EXPECT_EQ(font->glyphOf(ch), g);
        EXPECT_TRUE(hasInk(*g));
        EXPECT_EQ(g->mask.size(), static_cast<std::size_t>(g->width) * static_cast<std::size_t>(g->height));
        EXPECT_GE(g->top, 0);
        EXPECT_LE(g->top + g->height, font->cellHeight());
        EXPECT_GT(g->advance, 0);
        ASSERT_NE(small->glyphOf(ch), nullptr);
        // Doubling must be exact: an advance of 9 at scale 1 has to be 18 here, where a font
        // measured at twice the size might round to 17 or 19.
        EXPECT_EQ(g->advance, 2 * small->glyphOf(ch)->advance) << "cells as the views were laid out, twice as wide";
    }
    EXPECT_EQ(font->glyphOf(U'\u62BD'), nullptr);
    // This one lies past U+FFFF, so UTF-16 needs two units for it.
    EXPECT_EQ(font->glyphOf(U'\U0001F340'), nullptr);
}

TEST_F(QtGlyphSourceTest, RenderingIsTheSameOnEveryLoad) {
    const auto first = loadFont(), second = loadFont();
    ASSERT_TRUE(first && second);
    for (int b = 0; b < 256; ++b) {
        const Glyph& a = first->glyph(static_cast<std::uint8_t>(b));
        const Glyph& c = second->glyph(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(a.advance == c.advance && a.left == c.left && a.top == c.top && a.width == c.width &&
                    a.height == c.height && a.mask == c.mask)
            << "byte " << b;
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, since getenv's pointer may not outlive a
        // change to the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the callers pass literals.
    const char* name_;
    // Empty when the variable was not set, so that the destructor unsets it rather than leaving it
    // set to an empty value.
    std::optional<std::string> old_;
};

std::string fileText(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string, and the searches for expected text
    // then fail.
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FontSetup, PointsFontconfigAtAConfigurationOfOnlyTheDejaVuFonts) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directories.
    const fs::path cache = fs::temp_directory_path() / ("kesto5-font-setup-test-" + std::to_string(::getpid()));
    // usePrivateFontConfiguration changes this variable itself; the guard spans both blocks so
    // that the value from before the test returns at the end.
    const ScopedVariable keepConfiguration("FONTCONFIG_FILE", "");
    {
        const ScopedVariable xdg("XDG_CACHE_HOME", cache.string());
        ASSERT_TRUE(usePrivateFontConfiguration());
        const fs::path file = std::getenv("FONTCONFIG_FILE");
        EXPECT_EQ(file, cache / "kesto5" / "fontconfig" / "fonts.conf");
        const std::string text = fileText(file);
        EXPECT_NE(text.find(std::string("<dir>") + kFontDirectory + "</dir>"), std::string::npos) << text;
        // An include could bring in fonts from other configuration files.
        EXPECT_EQ(text.find("<include"), std::string::npos) << text;
        // The search starts one past the first match, so it can find only a second directory.
        EXPECT_EQ(text.find("<dir>", text.find("<dir>") + 1), std::string::npos) << "one font directory only";

        // A second start finds the same file and leaves it as it is.
        ASSERT_TRUE(usePrivateFontConfiguration());
        EXPECT_EQ(fs::path(std::getenv("FONTCONFIG_FILE")), file);
        EXPECT_EQ(fileText(file), text);
    }
    {
        // No usable cache directory: a fresh directory of its own in the temporary one.
        const ScopedVariable xdg("XDG_CACHE_HOME", "/dev/null/cache");
        // /dev/null is not a directory, so nothing can be created beneath it, whatever rights the
        // user has.
        ASSERT_TRUE(usePrivateFontConfiguration());
        const fs::path file = std::getenv("FONTCONFIG_FILE");
        EXPECT_EQ(file.parent_path().parent_path(), fs::temp_directory_path());
        // rfind with position 0 matches at the start of the name alone, so this tests for a
        // prefix.
        EXPECT_EQ(file.parent_path().filename().string().rfind("kesto5-fontconfig-", 0), 0u) << file;
        EXPECT_NE(fileText(file).find(kFontDirectory), std::string::npos);
        // This directory lies outside cache, so the removal at the end would miss it.
        fs::remove_all(file.parent_path());
    }
    fs::remove_all(cache);
}

}  // namespace
}  // namespace kesto5
