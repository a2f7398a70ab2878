#pragma once

#include "graphics/drawing_surface.h"

namespace kesto5 {

// BITMAP_1, the main window's picture: 221 x 150 pixels in 16 colours.
const Picture& mainPicture();
// The icon "CV": 32 x 32 pixels in 16 colours.
const Picture& programIcon();
// Both carry their drawings at 2 .. kMaxScale times the size in Picture::larger.

// The same pictures with only what a surface of `scale` copies of them, decoded when
// first asked for: what the program draws with.
const Picture& mainPictureForScale(int scale);
const Picture& programIconForScale(int scale);

}  // namespace kesto5
