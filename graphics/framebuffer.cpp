#include "graphics/framebuffer.h"

#include <algorithm>
#include <cstddef>

namespace kesto5 {

Framebuffer::Framebuffer(int width, int height, Colour fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      words_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), wordOf(fill)) {}

void Framebuffer::fill(const Rect& r, Colour c) {
    const Rect area = intersect(r, Rect{0, 0, width_, height_});
    if (area.empty()) return;
    const std::uint32_t word = wordOf(c);
    const std::size_t length = static_cast<std::size_t>(area.width());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(words_.data() + index(area.left, y), length, word);
}

}  // namespace kesto5
