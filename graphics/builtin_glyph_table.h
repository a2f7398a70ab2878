#pragma once

#include <cstdint>

#include "graphics/geometry.h"

// The text font's glyphs as tools/make_glyphs draws them at build time, one set for each
// scale 1 .. kMaxScale (set k for scale k + 1); the table itself is generated into the
// build tree.
namespace kesto5::builtin_glyphs {

struct Entry {
    std::int8_t advance, left, top, width, height;
    // Where the glyph's mask starts in kMaskBits: width x height bits, row by row, the
    // first pixel in the byte's highest bit.
    std::uint32_t maskByte;
};

extern const int kCellHeights[kMaxScale];
extern const Entry kGlyphs[kMaxScale][256];
extern const std::uint8_t kMaskBits[];

}  // namespace kesto5::builtin_glyphs
