#pragma once

#include <cstdint>

// The text font's glyphs as tools/make_glyphs draws them at build time; the table itself
// is generated into the build tree.
namespace kesto5::builtin_glyphs {

struct Entry {
    std::int8_t advance, left, top, width, height;
    // Where the glyph's mask starts in kMaskBits: width x height bits, row by row, the
    // first pixel in the byte's highest bit.
    std::uint16_t maskByte;
};

extern const int kCellHeight;
extern const Entry kGlyphs[256];
extern const std::uint8_t kMaskBits[];

}  // namespace kesto5::builtin_glyphs
