#include "graphics/framebuffer.h"

#include <algorithm>
#include <cstddef>

namespace kesto5 {

Framebuffer::Framebuffer(int width, int height, Colour fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      words_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    // Made zero and then filled: the zeroing is one memset, and the fill copies its
    // first row, where filling as the vector is made stores word by word.
    this->fill(Rect{0, 0, width_, height_}, fill);
}

void Framebuffer::fill(const Rect& r, Colour c) {
    const Rect area = intersect(r, Rect{0, 0, width_, height_});
    if (area.empty()) return;
    // Paint the first row pixel by pixel, then copy it: clearing a whole window is the
    // commonest drawing of all, and the C library copies faster than a loop stores.
    const std::size_t length = static_cast<std::size_t>(area.width());
    std::uint32_t* first = words_.data() + index(area.left, area.top);
    std::fill_n(first, length, wordOf(c));
    for (int y = area.top + 1; y < area.bottom; ++y) std::copy_n(first, length, words_.data() + index(area.left, y));
}

}  // namespace kesto5
