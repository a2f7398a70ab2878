#pragma once

#include <cstdint>
#include <vector>

#include "views/colour.h"
#include "views/geometry.h"

namespace kesto5 {

// A window's client pixels, RGB, three bytes a pixel, row by row.
class Framebuffer {
public:
    explicit Framebuffer(int width = kClientWidth, int height = kClientHeight, Colour fill = colours::lightGrey);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);  // ignores points outside
    void fill(const Rect& r, Colour c);
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }
    friend bool operator==(const Framebuffer&, const Framebuffer&) = default;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace kesto5
