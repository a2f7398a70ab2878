#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/colour.h"
#include "graphics/geometry.h"

namespace kesto5 {

// A window's client pixels, RGB, three bytes a pixel, row by row.
class Framebuffer {
public:
    explicit Framebuffer(int width = kClientWidth, int height = kClientHeight, Colour fill = colours::lightGrey);

    int width() const { return width_; }
    int height() const { return height_; }
    // Inline: every drawn pixel passes through here.
    Colour pixel(int x, int y) const {
        const std::size_t i = index(x, y);
        return Colour::fromRgb(rgb_[i], rgb_[i + 1], rgb_[i + 2]);
    }
    void setPixel(int x, int y, Colour c) {  // ignores points outside
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        const std::size_t i = index(x, y);
        rgb_[i] = c.red();
        rgb_[i + 1] = c.green();
        rgb_[i + 2] = c.blue();
    }
    void fill(const Rect& r, Colour c);
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }
    friend bool operator==(const Framebuffer&, const Framebuffer&) = default;

private:
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    }

    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace kesto5
