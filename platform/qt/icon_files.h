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

// The picture of an icon file, as Qt reads it.
QImage iconImage(const IconFile& file);

}  // namespace kesto5
