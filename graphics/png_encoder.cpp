#include "graphics/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kesto5 {

namespace {

constexpr std::size_t kMaxPalette = 256;
constexpr std::uint8_t kColourTypeTruecolour = 2;
constexpr std::uint8_t kColourTypeIndexed = 3;

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typeAt))));
}

// The colours in first-seen order and each pixel's index into them, with a row filter
// byte (0, none) leading every row.
struct IndexedPixels {
    std::string palette;
    std::vector<std::uint8_t> rows;
};

// Nothing when the picture has more colours than fit a palette.
std::optional<IndexedPixels> indexPixels(const RgbPixels& pixels) {
    const std::size_t width = static_cast<std::size_t>(pixels.width);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    IndexedPixels indexed;
    indexed.rows.resize((width + 1) * static_cast<std::size_t>(pixels.height));
    std::uint8_t* out = indexed.rows.data();
    // Views paint long runs of one colour, so most pixels match the one before.
    std::uint32_t last = 0xFFFFFFFF;  // no colour
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < pixels.height; ++y) {
        *out++ = 0;
        const std::uint8_t* pixel = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (std::size_t x = 0; x < width; ++x, pixel += 3) {
            const std::uint32_t colour = std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
            if (colour != last) {
                const auto [at, added] = indexOf.try_emplace(colour, static_cast<std::uint8_t>(indexOf.size()));
                if (added) {
                    if (indexOf.size() > kMaxPalette) return std::nullopt;
                    indexed.palette.append(reinterpret_cast<const char*>(pixel), 3);
                }
                last = colour, lastIndex = at->second;
            }
            *out++ = lastIndex;
        }
    }
    return indexed;
}

std::vector<std::uint8_t> truecolourRows(const RgbPixels& pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 3;
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        rows.push_back(0);
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

// Fails when zlib cannot compress them (it is out of memory).
Outcome<std::string> deflateRows(const std::vector<std::uint8_t>& rows, int level) {
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, rows.data(), static_cast<uLong>(rows.size()),
                  level) != Z_OK)
        return Failure{"cannot encode the picture: zlib cannot compress it"};
    compressed.resize(size);
    return compressed;
}

}  // namespace

Outcome<std::string> encodePng(const RgbPixels& pixels, bool quick) {
    if (pixels.width <= 0 || pixels.height <= 0)
        return Failure{"cannot encode the picture: a PNG has at least one pixel"};
    const std::optional<IndexedPixels> indexed = indexPixels(pixels);
    const std::vector<std::uint8_t> truecolour = indexed ? std::vector<std::uint8_t>{} : truecolourRows(pixels);
    const Outcome<std::string> idat =
        deflateRows(indexed ? indexed->rows : truecolour, quick ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION);
    KESTO5_TRY(idat);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    putBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    // Bit depth 8, the colour type, then deflate, adaptive filtering and no interlace.
    const std::array<char, 5> rest{8, static_cast<char>(indexed ? kColourTypeIndexed : kColourTypeTruecolour), 0, 0, 0};
    header.append(rest.data(), rest.size());

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    if (indexed) putChunk(png, "PLTE", indexed->palette);
    putChunk(png, "IDAT", *idat);
    putChunk(png, "IEND", {});
    return png;
}

Outcome<std::string> encodePng(const Framebuffer& framebuffer, bool quick) {
    return encodePng(RgbPixels{framebuffer.width(), framebuffer.height(), framebuffer.rgb().data(),
                               static_cast<std::size_t>(framebuffer.width()) * 3},
                     quick);
}

}  // namespace kesto5
