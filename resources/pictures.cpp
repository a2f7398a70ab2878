#include "resources/pictures.h"

#include <cstddef>
#include <span>

#include "resources/picture_data.h"

namespace kesto5 {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Picture decodePicture(const PictureData& data) {
    Picture p;
    if (data.width <= 0 || data.height <= 0) return p;
    p.width = data.width;
    p.height = data.height;
    p.pixels.assign(static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height), colours::black);
    const bool seeThrough = data.clearEntry >= 0 && static_cast<std::size_t>(data.clearEntry) < data.palette.size();
    if (seeThrough) p.clear.assign(p.pixels.size(), false);
    const std::size_t w = static_cast<std::size_t>(data.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(data.height) && y < data.rows.size(); ++y) {
        const std::string_view row = data.rows[y];
        for (std::size_t x = 0; x < w && x < row.size(); ++x) {
            const int index = hexValue(row[x]);
            if (index >= 0 && static_cast<std::size_t>(index) < data.palette.size()) {
                p.pixels[y * w + x] = Colour{data.palette[static_cast<std::size_t>(index)]};
                if (seeThrough && index == data.clearEntry) p.clear[y * w + x] = true;
            }
        }
    }
    return p;
}

namespace {

Picture withLarger(const PictureData& data, std::span<const PictureData> larger) {
    Picture p = decodePicture(data);
    for (const PictureData& l : larger) p.larger.push_back(decodePicture(l));
    return p;
}

}  // namespace

const Picture& mainPicture() {
    static const Picture picture = withLarger(kMainPictureData, kMainPictureLarger);
    return picture;
}

const Picture& programIcon() {
    static const Picture picture = withLarger(kProgramIconData, kProgramIconLarger);
    return picture;
}

}  // namespace kesto5
