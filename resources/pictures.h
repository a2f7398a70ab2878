#pragma once

#include "graphics/drawing_surface.h"

namespace kesto5 {

// BITMAP_1, the main window's picture: 221 x 150 pixels in 16 colours.
const Picture& mainPicture();
// The icon "CV": 32 x 32 pixels in 16 colours.
const Picture& programIcon();
// Both carry their drawings at 2 .. kMaxScale times the size in Picture::larger.

}  // namespace kesto5
