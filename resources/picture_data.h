#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/drawing_surface.h"
#include "graphics/geometry.h"

namespace kesto5 {

// A stored picture as the program keeps it: a palette of at most 16 colours
// (0x00BBGGRR) and one text per row, top row first, one hex digit per pixel naming its
// palette entry. An icon may name one entry see-through; its colour is what the pixels
// show where the picture is drawn opaque. tools/make_pictures.cpp writes
// the data in this form, in every build.
struct PictureData {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> palette;
    std::span<const std::string_view> rows;
    int clearEntry = -1;  // the see-through palette entry, or -1 for none
};

extern const PictureData kMainPictureData;   // BITMAP_1
extern const PictureData kProgramIconData;   // the icon "CV"
// The same pictures drawn afresh at 2 .. kMaxScale times their size, in that order.
extern const PictureData kMainPictureLarger[kMaxScale - 1];
extern const PictureData kProgramIconLarger[kMaxScale - 1];

// The pixels of `data`. A pixel that is not a hex digit, names no palette entry or lies
// beyond a short row or a missing row comes out black, so a damaged table still gives a
// picture of the stated size.
Picture decodePicture(const PictureData& data);

}  // namespace kesto5
