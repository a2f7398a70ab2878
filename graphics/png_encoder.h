#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/outcome.h"
#include "graphics/framebuffer.h"

namespace kesto5 {

// How a pixel of RgbPixels is laid out: three bytes R, G, B; or one 32-bit word
// 0xFFRRGGBB in the machine's byte order, as Qt's RGB32 images hold them.
enum class PixelLayout { rgb, xrgb32 };

// Rows of 8-bit RGB, a pixel as `layout` says, each row `stride` bytes after the one
// before: a framebuffer's pixels, or an image's that another library drew.
struct RgbPixels {
    int width = 0;
    int height = 0;
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
    PixelLayout layout = PixelLayout::rgb;
};

// The pixels as a PNG file's bytes. A picture of at most 256 colours (every view)
// is written with a palette of its colours in the order they first appear, row by row,
// one byte a pixel; any other as 8-bit RGB. The same pixels always give the same bytes.
// Fails when there is no PNG for it (no pixels at all) or zlib runs out of memory.
Outcome<std::string> encodePng(const RgbPixels& pixels);
Outcome<std::string> encodePng(const Framebuffer& framebuffer);

// A picture of palette entries as a PNG file's bytes: `palette` the colours 0xRRGGBB,
// `opacity` the alpha of the first entries (none: all opaque), `rows` each row's filter
// byte (0) and then an entry a pixel.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> palette;
    std::span<const std::uint8_t> opacity;
    std::span<const std::uint8_t> rows;
};
Outcome<std::string> encodePng(const IndexedPicture& picture);

}  // namespace kesto5
