/*
 * Encodes framebuffers with encodePng and checks the bytes two ways: header fields, palette and
 * closing chunk are read at their offsets, and the whole file goes through Qt's PNG reader and
 * must come back as the same pixels. Small builders make pictures with a known number of colours,
 * because that number decides which colour type the tests expect. Two cases are real views drawn
 * in a headless session. Raw rows with padding must give the same bytes as the framebuffer they
 * were copied from, and a picture without pixels must give an error.
 */
#include "graphics/png_encoder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/render_scenario.h"
#include "stand_in_glyphs.h"

namespace kesto5 {
namespace {

// What a standard decoder makes of the bytes, as a framebuffer.
Framebuffer decoded(const std::string& png) {
    // Bytes that Qt cannot read give a null image of size 0 by 0; the loops then do nothing and an
    // empty framebuffer comes back, which differs from the picture that was encoded.
    const QImage image =
        QImage::fromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG").convertToFormat(QImage::Format_RGB888);
    Framebuffer fb(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            fb.setPixel(x, y, Colour::fromRgb(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                                              static_cast<std::uint8_t>(qBlue(p))));
        }
    return fb;
}

std::uint32_t bigEndianAt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed. The
    // bytes 00 00 00 0D give 13.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

// A framebuffer of `count` different colours, one a pixel from the top left, the rest
// of it the first colour again.
Colour colourNumber(int i) {
    // The low byte goes to red and the next one to green, so numbers up to 65535 give different
    // colours: 256 is red 0, green 1.
    return Colour::fromRgb(static_cast<std::uint8_t>(i & 0xFF), static_cast<std::uint8_t>(i >> 8), 0x40);
}
Framebuffer ofColours(int width, int height, int count) {
    Framebuffer fb(width, height, colourNumber(0));
    for (int i = 0; i < count; ++i) fb.setPixel(i % width, i / width, colourNumber(i));
    return fb;
}

// Every other pixel of its middle row black, the rest of colours of their own.
Framebuffer dottedLine() {
    // Row 4 holds colours 160 to 199. Black replaces 20 of them, which leaves 280 and black: 281
    // colours, too many for a palette.
    Framebuffer fb = ofColours(40, 9, 300);
    for (int x = 0; x < fb.width(); x += 2) fb.setPixel(x, 4, colours::black);
    return fb;
}

Framebuffer viewPicture(const char* view) {
    test::StandInGlyphs glyphs;
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host(glyphs);
    Session session(host, archive, TimeOfDay{9, 0, 0, 0});
    reachView(session, host, RenderRequest{view});
    return host.topFramebuffer();
}

TEST(PngEncoder, DecodesToTheSamePixels) {
    // colourType is the header's field: 3 means palette indices, 2 means RGB samples. A palette
    // holds at most 256 entries, so 256 and 257 colours stand on either side of the limit. The
    // widest rows take 11000 * 3 = 33000 bytes, more than deflate's 32768.
    const struct {
        const char* name;
        Framebuffer fb;
        std::uint8_t colourType;
    } cases[] = {
        {"frequency view", viewPicture("frequency"), 3},
        {"trend view", viewPicture("trend"), 3},
        {"one pixel", Framebuffer(1, 1, colours::navy), 3},
        {"a full palette", ofColours(40, 9, 256), 3},
        {"one colour too many", ofColours(40, 9, 257), 2},
        {"every pixel its own colour", ofColours(61, 43, 61 * 43), 2},
        {"a dotted line", dottedLine(), 2},
        // The row above lies beyond the reach of a deflate distance.
        {"rows wider than deflate's window", ofColours(11000, 3, 300), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome<std::string> encoded = encodePng(c.fb);
        ASSERT_TRUE(encoded) << encoded.error();
        const std::string& png = *encoded;
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(bigEndianAt(png, 8), 13u);
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(bigEndianAt(png, 16), static_cast<std::uint32_t>(c.fb.width()));
        EXPECT_EQ(bigEndianAt(png, 20), static_cast<std::uint32_t>(c.fb.height()));
        EXPECT_EQ(png[24], 8) << "bit depth";
        EXPECT_EQ(static_cast<std::uint8_t>(png[25]), c.colourType);
        // The closing chunk: no data, and the CRC of "IEND".
        EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
        EXPECT_TRUE(decoded(png) == c.fb);
    }
}

TEST(PngEncoder, ThePaletteHoldsTheColoursInTheOrderTheyAppear) {
    Framebuffer fb(4, 3, colours::lightGrey);
    fb.setPixel(3, 0, colours::red);
    fb.setPixel(0, 1, colours::navy);
    fb.setPixel(2, 2, colours::red);
    const std::string png = encodePng(fb).value();
    // Signature 8, IHDR's length, type and CRC 12, its data 13: PLTE's length is at 33, its type
    // at 37 and its colours at 41, provided it follows IHDR directly.
    const std::size_t plte = 8 + 12 + 13;
    ASSERT_EQ(png.substr(plte + 4, 4), "PLTE");
    // Three colours of three bytes; the second red pixel adds no entry.
    EXPECT_EQ(bigEndianAt(png, plte), 9u);
    EXPECT_EQ(png.substr(plte + 8, 9), std::string("\xC0\xC0\xC0\xFF\x00\x00\x00\x00\x7F", 9));
}

// An image of another library pads its rows; only the pixels may reach the file.
TEST(PngEncoder, RowsWithPaddingGiveTheBytesOfTheirPixels) {
    // 12 colours fit a palette, 300 do not, so both colour types are tried.
    for (const Framebuffer& fb : {ofColours(7, 5, 12), ofColours(40, 9, 300)}) {
        const std::size_t rowBytes = static_cast<std::size_t>(fb.width()) * 3, stride = rowBytes + 5;
        // A padding byte taken for a pixel would bring 0xEE into the picture and break the
        // comparisons below.
        std::vector<std::uint8_t> padded(stride * static_cast<std::size_t>(fb.height()), 0xEE);
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x) {
                const Colour c = fb.pixel(x, y);
                std::uint8_t* at = padded.data() + stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
                at[0] = c.red(), at[1] = c.green(), at[2] = c.blue();
            }
        // The same pixels as Qt's RGB32 words, 0xFFRRGGBB, in padded rows.
        const std::size_t wordStride = static_cast<std::size_t>(fb.width()) * 4 + 8;
        std::vector<std::uint8_t> words(wordStride * static_cast<std::size_t>(fb.height()), 0xEE);
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x) {
                const Colour c = fb.pixel(x, y);
                const std::uint32_t word = 0xFF000000u | std::uint32_t{c.red()} << 16 | std::uint32_t{c.green()} << 8 | c.blue();
                // memcpy stores the word in the machine's own byte order: blue, green, red, 0xFF
                // on a little-endian one.
                std::memcpy(words.data() + wordStride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 4, &word, 4);
            }
        for (const RgbPixels& pixels : {RgbPixels{fb.width(), fb.height(), padded.data(), stride},
                                        RgbPixels{fb.width(), fb.height(), words.data(), wordStride, PixelLayout::xrgb32}}) {
            const Outcome<std::string> viaRows = encodePng(pixels);
            ASSERT_TRUE(viaRows) << viaRows.error();
            EXPECT_EQ(*viaRows, encodePng(fb).value());
            EXPECT_TRUE(decoded(*viaRows) == fb);
        }
    }
}

TEST(PngEncoder, AFramebufferWithoutPixelsHasNoPng) {
    for (const Framebuffer& empty : {Framebuffer(0, 10), Framebuffer(10, 0)}) {
        const Outcome<std::string> png = encodePng(empty);
        ASSERT_FALSE(png);
        EXPECT_EQ(png.error(), "cannot encode the picture: a PNG has at least one pixel");
    }
}

}  // namespace
}  // namespace kesto5
