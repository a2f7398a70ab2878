#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/colour.h"
#include "graphics/geometry.h"

namespace kesto5 {

// A window's client pixels, row by row, a pixel a 32-bit word 0xFFRRGGBB in the
// machine's byte order: what Qt's RGB32 images hold, so that a window is shown without
// converting its pixels.
class Framebuffer {
public:
    explicit Framebuffer(int width = kClientWidth, int height = kClientHeight, Colour fill = colours::lightGrey);

    int width() const { return width_; }
    int height() const { return height_; }
    // Inline: every drawn pixel passes through here.
    Colour pixel(int x, int y) const {
        const std::uint32_t w = words_[index(x, y)];
        return Colour::fromRgb(static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8),
                               static_cast<std::uint8_t>(w));
    }
    void setPixel(int x, int y, Colour c) {  // ignores points outside
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        words_[index(x, y)] = wordOf(c);
    }
    void fill(const Rect& r, Colour c);
    const std::vector<std::uint32_t>& words() const { return words_; }
    friend bool operator==(const Framebuffer&, const Framebuffer&) = default;

    static constexpr std::uint32_t wordOf(Colour c) {
        return 0xFF000000u | static_cast<std::uint32_t>(c.red()) << 16 | static_cast<std::uint32_t>(c.green()) << 8 | c.blue();
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_, height_;
    std::vector<std::uint32_t> words_;
};

}  // namespace kesto5
