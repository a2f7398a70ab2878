/*
 * Checks the two built-in pictures and the decoder that turns rows of hex digits and a palette
 * into pixels. The tests on mainPicture() and programIcon() look at size, colours, the larger
 * drawings and the see-through mask of the finished pictures. The decoding tests hand
 * decodePicture() tiny palettes and rows, so that each expected pixel can be worked out by hand.
 * Pixels and mask both lie row by row, pixel (x, y) at y * width + x.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/geometry.h"
#include "resources/picture_data.h"

namespace kesto5 {
namespace {

// The sixteen colours of a 16-colour display, with the views' half-intensity values.
constexpr std::array<std::uint32_t, 16> kSixteenColours{0x000000, 0x00007F, 0x007F00, 0x007F7F, 0x7F0000, 0x7F007F,
                                                       0x7F7F00, 0xC0C0C0, 0x7F7F7F, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                       0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

TEST(Pictures, SizesColoursAndBackground) {
    const struct {
        std::string_view name;
        const Picture& picture;
        int width, height;
    } cases[] = {
        {"BITMAP_1", mainPicture(), 221, 150},
        {"CV", programIcon(), 32, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Picture& p = c.picture;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(c.width * c.height));
        std::set<std::uint32_t> used;
        for (Colour px : p.pixels) used.insert(px.value);
        EXPECT_LE(used.size(), 16u);
        // A picture of one flat grey would pass every other check in this loop, so at least two
        // colours are asked for.
        EXPECT_GT(used.size(), 1u);
        for (std::uint32_t v : used)
            EXPECT_NE(std::find(kSixteenColours.begin(), kSixteenColours.end(), v), kSixteenColours.end()) << std::hex << v;
        // Light grey, the window's own background, fills most of the picture.
        const auto grey = std::count(p.pixels.begin(), p.pixels.end(), colours::lightGrey);
        // The bar is more than a quarter of the pixels, multiplied out to avoid rounding: of the
        // 221 x 150 = 33150 pixels of the main picture at least 8288 must be grey.
        EXPECT_GT(grey * 4, static_cast<long>(p.pixels.size())) << grey;
    }
    // An empty mask stands for a picture that is opaque throughout.
    EXPECT_TRUE(mainPicture().clear.empty());
}

// The larger drawings are the pictures at 2 and 3 times the size, drawn afresh: mostly
// the colours of the picture enlarged, but not made of whole s x s squares.
TEST(Pictures, LargerDrawingsAreThePicturesRedrawnAtThatSize) {
    for (const Picture* p : {&mainPicture(), &programIcon()}) {
        SCOPED_TRACE(p->width);
        // Scale 1 is the picture itself, so the list starts at scale 2 and has one entry fewer
        // than kMaxScale.
        ASSERT_EQ(p->larger.size(), static_cast<std::size_t>(kMaxScale - 1));
        for (std::size_t k = 0; k < p->larger.size(); ++k) {
            const int s = static_cast<int>(k) + 2;
            SCOPED_TRACE(s);
            const Picture& l = p->larger[k];
            // These three must hold before the loops below, which index the larger drawing by
            // them; hence ASSERT, which leaves the test.
            ASSERT_EQ(l.width, p->width * s);
            ASSERT_EQ(l.height, p->height * s);
            ASSERT_EQ(l.pixels.size(), static_cast<std::size_t>(l.width * l.height));
            // A larger drawing has a mask exactly when its picture has one, and then with one
            // entry a pixel.
            EXPECT_EQ(l.clear.size(), p->clear.empty() ? 0u : l.pixels.size());
            int agree = 0, mixedSquares = 0;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x) {
                    const Colour small = p->pixels[static_cast<std::size_t>(y * p->width + x)];
                    bool mixed = false;
                    for (int dy = 0; dy < s; ++dy)
                        for (int dx = 0; dx < s; ++dx) {
                            // Pixel (x, y) of the picture covers the square from (x * s, y * s).
                            // With s = 2, pixel (3, 1) and dx = 0, dy = 1 this reads column 6 of
                            // row 3.
                            const Colour big = l.pixels[static_cast<std::size_t>((y * s + dy) * l.width + x * s + dx)];
                            agree += big == small;
                            // Each pixel is held against the top left one of its square; a single
                            // difference marks the square as mixed.
                            mixed = mixed || big != l.pixels[static_cast<std::size_t>(y * s * l.width + x * s)];
                            EXPECT_NE(std::find(kSixteenColours.begin(), kSixteenColours.end(), big.value), kSixteenColours.end());
                        }
                    mixedSquares += mixed;
                }
            // More than 80 percent of the pixels must keep the colour they would have in a plain
            // enlargement.
            EXPECT_GT(agree * 10, static_cast<int>(l.pixels.size()) * 8) << "mostly the same picture";
            // A plain enlargement would have no mixed square at all.
            EXPECT_GT(mixedSquares, p->width) << "not enlarged pixels";
        }
    }
}

// The icon is a ball on a see-through square: the corners are clear, the ball and its
// rim are not, and the clear pixels show the window's grey where the icon is drawn opaque.
TEST(Pictures, IconIsSeeThroughAroundItsBall) {
    const Picture& icon = programIcon();
    ASSERT_EQ(icon.clear.size(), icon.pixels.size());
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * icon.width + x); };
    // Measured from (16, 16), the point (3, 3) is about 18 pixels away, while the rim points
    // tested below are 14 or 15 away, so it lies just outside the ball.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {3, 3}}) {
        EXPECT_TRUE(icon.clear[at(x, y)]) << x << "," << y;
        EXPECT_EQ(icon.pixels[at(x, y)], colours::lightGrey) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{16, 1}, {1, 16}, {30, 16}, {16, 30}}) {
        EXPECT_FALSE(icon.clear[at(x, y)]) << x << "," << y;
        EXPECT_EQ(icon.pixels[at(x, y)], colours::black) << x << "," << y;
    }
    EXPECT_FALSE(icon.clear[at(16, 16)]);
}

TEST(Pictures, DecodingMapsHexDigitsToThePalette) {
    constexpr std::uint32_t palette[] = {0x000000, 0x0000FF, 0xC0C0C0, 0x00FF00, 0x112233, 0x445566, 0x778899, 0x8899AA,
                                         0x99AABB, 0xAABBCC, 0xBBCCDD, 0xCCDDEE, 0xDDEEFF, 0xEEFF00, 0xFF0011, 0xFFFFFF};
    // Digits count in either case: "FaAB" means entries 15, 10, 10 and 11.
    constexpr std::string_view rows[] = {"012f", "FaAB"};
    const Picture p = decodePicture({4, 2, palette, rows});
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 2);
    const std::vector<std::uint32_t> expected{0x000000, 0x0000FF, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xBBCCDD, 0xBBCCDD, 0xCCDDEE};
    ASSERT_EQ(p.pixels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p.pixels[i].value, expected[i]) << i;
}

TEST(Pictures, DecodingMarksTheClearEntrysPixelsOnly) {
    constexpr std::uint32_t palette[] = {0xC0C0C0, 0x0000FF, 0xC0C0C0};
    // Entries 0 and 2 have the same grey, so the mask can only come out right if it follows the
    // index and not the colour. The stray 'x' stays opaque.
    constexpr std::string_view rows[] = {"012", "2x0"};
    const Picture p = decodePicture({3, 2, palette, rows, 2});
    EXPECT_EQ(p.clear, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(p.pixels[2], colours::lightGrey);
    // No clear entry, or one past the palette: every pixel opaque.
    EXPECT_TRUE(decodePicture({3, 2, palette, rows}).clear.empty());
    EXPECT_TRUE(decodePicture({3, 2, palette, rows, 3}).clear.empty());
}

TEST(Pictures, DamagedDataStillGivesAPictureOfTheStatedSize) {
    constexpr std::uint32_t palette[] = {0xC0C0C0, 0x0000FF};
    // A stray character, an index past the palette, a short row and a missing row.
    constexpr std::string_view rows[] = {"0x15", "1"};
    // Whatever cannot be looked up becomes 0. Row "0x15" gives entry 0, then 0 for 'x', entry 1,
    // and 0 for index 5 in a palette of two; row "1" gives one pixel and three zeros, and the
    // missing third row four zeros.
    const Picture p = decodePicture({4, 3, palette, rows});
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 3);
    ASSERT_EQ(p.pixels.size(), 12u);
    const std::vector<std::uint32_t> expected{0xC0C0C0, 0, 0x0000FF, 0, 0x0000FF, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p.pixels[i].value, expected[i]) << i;
    EXPECT_TRUE(decodePicture({0, 5, palette, rows}).pixels.empty());
    // A negative width comes back as 0 and is not passed on to the picture.
    EXPECT_EQ(decodePicture({-1, 5, palette, rows}).width, 0);
}

}  // namespace
}  // namespace kesto5
