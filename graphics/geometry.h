#pragma once

namespace kesto5 {

inline constexpr int kClientWidth = 638;
// Pictures are drawn at a whole scale of the client area, 1 .. kMaxScale device pixels
// a client pixel each way.
inline constexpr int kMaxScale = 3;
inline constexpr int kClientHeight = 440;

// A rectangle of client pixels; right and bottom are excluded.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kClientRect{0, 0, kClientWidth, kClientHeight};
// The area a selection change repaints: everything above the buttons.
inline constexpr Rect kRepaintRect{3, 3, 637, 394};

constexpr Rect intersect(const Rect& a, const Rect& b) {
    Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
           a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.empty()) r = Rect{};
    return r;
}

// `r` in device pixels of a picture drawn `scale` times the client size.
constexpr Rect scaled(const Rect& r, int scale) {
    return Rect{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

constexpr Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
                a.bottom > b.bottom ? a.bottom : b.bottom};
}

}  // namespace kesto5
