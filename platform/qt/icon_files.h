#pragma once

#include <string_view>
#include <vector>

class QImage;

namespace kesto5 {

// The program's icon as the PNG files of the desktop's icon theme, one for each size
// it is drawn at (make_pictures --icons), smallest first; built into the window library.
struct IconFile {
    int size;               // width and height in pixels
    std::string_view png;
};
const std::vector<IconFile>& iconFiles();

// The picture of an icon file. make_pictures writes 8-bit palette images with their
// zlib stream stored, not compressed, so the pixels are read straight out of the file:
// Qt's PNG reader took more than the rest of the window's start-up before it shows.
// A file of any other form is read by Qt.
QImage iconImage(const IconFile& file);

}  // namespace kesto5
