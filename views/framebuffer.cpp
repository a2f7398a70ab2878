/*
 * Keeps a window's picture in one flat byte array and clips writes to its edges, so callers may
 * draw past them.
 */
#include "views/framebuffer.h"

#include <cstddef>

namespace kesto5 {

Framebuffer::Framebuffer(int width, int height, Colour fill)
    : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    this->fill(Rect{0, 0, width, height}, fill);
}

// Unlike setPixel, this does not check its point, which must lie inside the picture. In a picture
// 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
Colour Framebuffer::pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return Colour::fromRgb(rgb_[i], rgb_[i + 1], rgb_[i + 2]);
}

void Framebuffer::setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    rgb_[i] = c.red();
    rgb_[i + 1] = c.green();
    rgb_[i + 2] = c.blue();
}

// Right and bottom are exclusive.
void Framebuffer::fill(const Rect& r, Colour c) {
    const Rect area = intersect(r, Rect{0, 0, width_, height_});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) setPixel(x, y, c);
}

}  // namespace kesto5
