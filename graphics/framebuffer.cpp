#include "graphics/framebuffer.h"

#include <algorithm>
#include <cstddef>

namespace kesto5 {

Framebuffer::Framebuffer(int width, int height, Colour fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      // A grey (every window's background) is one byte value throughout: the buffer is
      // made filled, as one memset, rather than made and then filled.
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, fill.red()) {
    if (fill.green() != fill.red() || fill.blue() != fill.red()) this->fill(Rect{0, 0, width_, height_}, fill);
}

void Framebuffer::fill(const Rect& r, Colour c) {
    const Rect area = intersect(r, Rect{0, 0, width_, height_});
    if (area.empty()) return;
    // Paint the first row pixel by pixel, then copy it: clearing a whole window is the
    // commonest drawing of all.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    const std::size_t begin = static_cast<std::size_t>(area.left) * 3;
    const std::size_t length = static_cast<std::size_t>(area.width()) * 3;
    std::uint8_t* first = rgb_.data() + static_cast<std::size_t>(area.top) * rowBytes + begin;
    for (std::size_t i = 0; i < length; i += 3) {
        first[i] = c.red();
        first[i + 1] = c.green();
        first[i + 2] = c.blue();
    }
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::copy_n(first, length, rgb_.data() + static_cast<std::size_t>(y) * rowBytes + begin);
}

}  // namespace kesto5
