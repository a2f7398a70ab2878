/*
 * Turns pixels into a complete PNG held in a string. RGB input is first scanned into palette
 * indices; when it has too many colours, the scan is dropped and the pixels are read again as
 * three-byte truecolour rows. Either way the rows carry a leading filter byte, go through zlib as
 * one block and are wrapped in chunks. A picture that already comes as palette entries skips the
 * scan and is checked for consistent sizes instead, and a framebuffer is passed on as a view of
 * its words.
 */
#include "graphics/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kesto5 {

namespace {

constexpr std::size_t kMaxPalette = 256;
constexpr std::uint8_t kColourTypeTruecolour = 2;
constexpr std::uint8_t kColourTypeIndexed = 3;

// PNG stores its integers most significant byte first, whatever the machine's order: 258 is
// appended as 0, 0, 1, 2.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length before them. An offset is kept
    // rather than a pointer because the appends may move the string's buffer.
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typeAt))));
}

// The colours in first-seen order and each pixel's index into them, with a row filter
// byte (0, none) leading every row.
struct IndexedPixels {
    // Three bytes an entry, R, G, B, so the colour of index i starts at byte 3 * i.
    std::string palette;
    std::vector<std::uint8_t> rows;
};

// A pixel's colour as 0xRRGGBB, one reader a layout.
struct ReadRgb {
    static constexpr std::size_t bytes = 3;
    static std::uint32_t at(const std::uint8_t* p) { return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]; }
};
struct ReadXrgb32 {
    static constexpr std::size_t bytes = 4;
    static std::uint32_t at(const std::uint8_t* p) {
        // Copying the bytes out avoids assuming that the pixel is aligned for a 32-bit read. The
        // mask drops the top byte, so words that differ only there count as one colour.
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word & 0xFFFFFF;
    }
};

// Nothing when the picture has more colours than fit a palette.
template <typename Read>
std::optional<IndexedPixels> indexPixels(const RgbPixels& pixels) {
    const std::size_t width = static_cast<std::size_t>(pixels.width);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    IndexedPixels indexed;
    indexed.rows.resize((width + 1) * static_cast<std::size_t>(pixels.height));
    std::uint8_t* out = indexed.rows.data();
    // Views paint long runs of one colour, so most pixels match the one before.
    std::uint32_t last = 0xFFFFFFFF;  // no colour
    // No reader returns more than 0xFFFFFF, so the first pixel cannot match `last` and this 0 is
    // replaced before it is used.
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < pixels.height; ++y) {
        *out++ = 0;
        const std::uint8_t* pixel = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (std::size_t x = 0; x < width; ++x, pixel += Read::bytes) {
            const std::uint32_t colour = Read::at(pixel);
            if (colour != last) {
                // The new index is the map's size before the insertion, so colours are numbered 0,
                // 1, 2 in step with the palette. The 257th would wrap to index 0, but the size
                // check below returns before that index is used.
                const auto [at, added] = indexOf.try_emplace(colour, static_cast<std::uint8_t>(indexOf.size()));
                if (added) {
                    if (indexOf.size() > kMaxPalette) return std::nullopt;
                    const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
                    indexed.palette.append(rgb, 3);
                }
                last = colour, lastIndex = at->second;
            }
            *out++ = lastIndex;
        }
    }
    return indexed;
}

// Each output row is its filter byte and three bytes a pixel; padding that the stride allows for
// in the source is left behind. A 2 x 2 picture allocates 7 * 2 + 1 = 15 bytes and returns 14.
std::vector<std::uint8_t> truecolourRows(const RgbPixels& pixels) {
    const std::size_t width = static_cast<std::size_t>(pixels.width), rowBytes = width * 3;
    // One byte to spare: a pixel from a word is written as four bytes, the last one
    // overwritten by the next pixel.
    std::vector<std::uint8_t> rows((rowBytes + 1) * static_cast<std::size_t>(pixels.height) + 1);
    std::uint8_t* out = rows.data();
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        *out++ = 0;
        if (pixels.layout == PixelLayout::rgb) {
            out = std::copy_n(row, rowBytes, out);
        } else if constexpr (std::endian::native == std::endian::little) {
            for (std::size_t x = 0; x < width; ++x, row += 4, out += 3) {
                // 0xFFRRGGBB to 0x00BBGGRR: the bytes R, G, B, 0 in memory.
                const std::uint32_t rgb0 = __builtin_bswap32(ReadXrgb32::at(row)) >> 8;
                // The fourth byte is a zero that lands on the next pixel's first byte or the next
                // row's filter byte, both written afterwards, so pixels must be written in rising
                // order. For the word 0xFF112233 the bytes stored are 11, 22, 33, 00 in
                // hexadecimal.
                std::memcpy(out, &rgb0, 4);
            }
        } else {
            for (std::size_t x = 0; x < width; ++x, row += 4) {
                const std::uint32_t colour = ReadXrgb32::at(row);
                *out++ = static_cast<std::uint8_t>(colour >> 16);
                *out++ = static_cast<std::uint8_t>(colour >> 8);
                *out++ = static_cast<std::uint8_t>(colour);
            }
        }
    }
    // The spare byte must go before compression, or the image data would be one byte longer than
    // the header's size implies.
    rows.pop_back();
    return rows;
}

// Fails when zlib cannot compress them (it is out of memory).
Outcome<std::string> deflateRows(std::span<const std::uint8_t> rows, int level) {
    // `size` goes in as the buffer's capacity and comes back as the bytes used, hence the resize
    // at the end. The bound covers the worst case, so data that does not shrink still fits.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, rows.data(), static_cast<uLong>(rows.size()),
                  level) != Z_OK)
        return Failure{"cannot encode the picture: zlib cannot compress it"};
    compressed.resize(size);
    return compressed;
}

// The chunks around pixel data already deflated.
std::string pngOf(int width, int height, std::uint8_t colourType, std::string_view palette, std::string_view opacity,
                  std::string_view idat) {
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, the colour type, then deflate, adaptive filtering and no interlace.
    const std::array<char, 5> rest{8, static_cast<char>(colourType), 0, 0, 0};
    header.append(rest.data(), rest.size());

    // The fixed signature that opens a PNG file; its first byte is above 127, and the line endings
    // in it reveal a transfer that altered them.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    // The order matters: a palette has to come before the opacities that refer to its entries, and
    // both before the image data.
    if (colourType == kColourTypeIndexed) putChunk(png, "PLTE", palette);
    if (!opacity.empty()) putChunk(png, "tRNS", opacity);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

Outcome<std::string> encodePng(const RgbPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0)
        return Failure{"cannot encode the picture: a PNG has at least one pixel"};
    const std::optional<IndexedPixels> indexed =
        pixels.layout == PixelLayout::rgb ? indexPixels<ReadRgb>(pixels) : indexPixels<ReadXrgb32>(pixels);
    const std::vector<std::uint8_t> truecolour = indexed ? std::vector<std::uint8_t>{} : truecolourRows(pixels);
    // Refers to one of the two buffers above without copying it, so both have to stay alive until
    // the rows are compressed.
    const std::vector<std::uint8_t>& rows = indexed ? indexed->rows : truecolour;
    const std::string idat = KESTO5_TRY(deflateRows(rows, Z_DEFAULT_COMPRESSION));
    return pngOf(pixels.width, pixels.height, indexed ? kColourTypeIndexed : kColourTypeTruecolour,
                 indexed ? std::string_view(indexed->palette) : std::string_view(), {}, idat);
}

Outcome<std::string> encodePng(const IndexedPicture& picture) {
    // The row data must match the size exactly: a 10 x 3 picture needs 11 * 3 = 33 bytes. The
    // opacities may be fewer than the colours but not more, since each belongs to the palette
    // entry at its position.
    if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty() || picture.palette.size() > kMaxPalette ||
        picture.opacity.size() > picture.palette.size() ||
        picture.rows.size() != static_cast<std::size_t>(picture.width + 1) * static_cast<std::size_t>(picture.height))
        return Failure{"cannot encode the picture: its palette or its rows are not a PNG's"};
    std::string palette;
    for (const std::uint32_t colour : picture.palette) {
        const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
        palette.append(rgb, 3);
    }
    const std::string idat = KESTO5_TRY(deflateRows(picture.rows, Z_DEFAULT_COMPRESSION));
    // A view of the caller's bytes, not a copy. With no opacities it is empty and the tRNS chunk
    // is left out.
    const std::string_view opacity(reinterpret_cast<const char*>(picture.opacity.data()), picture.opacity.size());
    return pngOf(picture.width, picture.height, kColourTypeIndexed, palette, opacity, idat);
}

Outcome<std::string> encodePng(const Framebuffer& framebuffer) {
    // The stride of four bytes a pixel takes the framebuffer's rows to follow each other without
    // gaps. The pixels are borrowed for the length of the call.
    return encodePng(RgbPixels{framebuffer.width(), framebuffer.height(),
                               reinterpret_cast<const std::uint8_t*>(framebuffer.words().data()),
                               static_cast<std::size_t>(framebuffer.width()) * 4, PixelLayout::xrgb32});
}

}  // namespace kesto5
