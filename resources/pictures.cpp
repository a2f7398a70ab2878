#include "resources/pictures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "resources/picture_data.h"

namespace kesto5 {
namespace {

// The palette entry of each byte of a row, or -1 for a byte that is no hex digit: one
// look-up a pixel, so that drawing the picture costs little more than copying it.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
    return values;
}();

}  // namespace

Picture decodePicture(const PictureData& data) {
    Picture p;
    if (data.width <= 0 || data.height <= 0) return p;
    p.width = data.width;
    p.height = data.height;
    const std::size_t w = static_cast<std::size_t>(data.width);
    p.pixels.assign(w * static_cast<std::size_t>(data.height), colours::black);
    const bool seeThrough = data.clearEntry >= 0 && static_cast<std::size_t>(data.clearEntry) < data.palette.size();
    if (seeThrough) p.clear.assign(p.pixels.size(), false);
    // Every one of the sixteen indices, black past the palette.
    std::array<Colour, 16> colourOf{};
    colourOf.fill(colours::black);
    for (std::size_t i = 0; i < colourOf.size() && i < data.palette.size(); ++i) colourOf[i] = Colour{data.palette[i]};
    for (std::size_t y = 0; y < static_cast<std::size_t>(data.height) && y < data.rows.size(); ++y) {
        const std::string_view row = data.rows[y];
        Colour* out = p.pixels.data() + y * w;
        const std::size_t n = row.size() < w ? row.size() : w;
        for (std::size_t x = 0; x < n; ++x) {
            const int index = kHexValues[static_cast<unsigned char>(row[x])];
            if (index >= 0) out[x] = colourOf[static_cast<std::size_t>(index)];
        }
        if (!seeThrough) continue;
        for (std::size_t x = 0; x < n; ++x) {
            const int index = kHexValues[static_cast<unsigned char>(row[x])];
            if (index == data.clearEntry) p.clear[y * w + x] = true;
        }
    }
    return p;
}

namespace {

// The picture with what a surface of `scale` copies of it: its own pixels at scale 1,
// the one drawing for that scale otherwise (Picture::larger keeps the places of the
// others, empty). Made when first asked for, so that a start that never shows a
// picture, or shows it at one scale, decodes no more than that.
Picture forScale(const PictureData& data, std::span<const PictureData> larger, int scale) {
    if (scale < 2 || static_cast<std::size_t>(scale - 2) >= larger.size()) return decodePicture(data);
    Picture p;
    p.width = data.width;
    p.height = data.height;
    p.larger.resize(static_cast<std::size_t>(scale - 1));
    p.larger.back() = decodePicture(larger[static_cast<std::size_t>(scale - 2)]);
    return p;
}

Picture withLarger(const PictureData& data, std::span<const PictureData> larger) {
    Picture p = decodePicture(data);
    for (const PictureData& l : larger) p.larger.push_back(decodePicture(l));
    return p;
}

const Picture& pictureFor(const PictureData& data, std::span<const PictureData> larger, int scale,
                          std::array<std::optional<Picture>, kMaxScale>& made) {
    const std::size_t k = static_cast<std::size_t>(scale < 1 ? 0 : scale > kMaxScale ? kMaxScale - 1 : scale - 1);
    if (!made[k]) made[k] = forScale(data, larger, static_cast<int>(k) + 1);
    return *made[k];
}

}  // namespace

const Picture& mainPicture() {
    static const Picture picture = withLarger(kMainPictureData, kMainPictureLarger);
    return picture;
}

const Picture& mainPictureForScale(int scale) {
    static std::array<std::optional<Picture>, kMaxScale> made;
    return pictureFor(kMainPictureData, kMainPictureLarger, scale, made);
}

const Picture& programIcon() {
    static const Picture picture = withLarger(kProgramIconData, kProgramIconLarger);
    return picture;
}

const Picture& programIconForScale(int scale) {
    static std::array<std::optional<Picture>, kMaxScale> made;
    return pictureFor(kProgramIconData, kProgramIconLarger, scale, made);
}

}  // namespace kesto5
