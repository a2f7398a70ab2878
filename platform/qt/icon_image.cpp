/*
 * Turns the bytes of an embedded PNG into a QImage, by a short direct route where the file's form
 * allows it and through Qt's decoder otherwise. The direct route walks the chunks to gather size,
 * palette and zlib stream, unwraps the stored blocks into raw rows, then copies those rows into an
 * indexed image. Whatever it does not recognise at any stage yields nothing, which is the signal
 * to fall back.
 */
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/qt/icon_files.h"

namespace kesto5 {

namespace {

// Reads four bytes, highest first, as PNG stores its integers; the caller must ensure that at + 4
// lies within the bytes.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The image of a PNG file as make_pictures writes it, or nothing for any other.
std::optional<QImage> storedPaletteImage(std::string_view png) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!png.starts_with(kSignature)) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    QList<QRgb> colours;
    std::string zlib;
    for (std::size_t at = kSignature.size(); at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        // The loop condition guarantees 12 bytes for length, type and checksum, so this
        // subtraction cannot wrap, whereas adding a huge length to the position might.
        if (length > png.size() - at - 12) return std::nullopt;
        const std::string_view type = png.substr(at + 4, 4);
        const std::string_view data = png.substr(at + 8, length);
        at += 12 + length;
        if (type == "IHDR") {
            // 8-bit palette indices, no interlacing.
            if (length != 13 || data.substr(8) != std::string_view("\x08\x03\x00\x00\x00", 5)) return std::nullopt;
            width = bigEndian(data, 0);
            height = bigEndian(data, 4);
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 3 <= data.size(); i += 3)
                colours << qRgb(static_cast<unsigned char>(data[i]), static_cast<unsigned char>(data[i + 1]),
                                static_cast<unsigned char>(data[i + 2]));
        } else if (type == "tRNS") {
            // Alpha goes to the first palette entries, so the palette must already be read;
            // entries beyond the list keep the opaque alpha qRgb gave them.
            for (std::size_t i = 0; i < data.size() && i < static_cast<std::size_t>(colours.size()); ++i)
                colours[static_cast<qsizetype>(i)] =
                    (colours[static_cast<qsizetype>(i)] & 0xFFFFFF) | static_cast<QRgb>(static_cast<unsigned char>(data[i])) << 24;
        } else if (type == "IDAT") {
            zlib.append(data);
        } else if (type == "IEND") {
            break;
        }
    }
    // The limit also keeps the later int casts and the row size product well within range.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || colours.isEmpty()) return std::nullopt;
    // Stored deflate blocks after the two-byte zlib header: a block header byte, its
    // length and the length's complement, the bytes.
    std::string raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size()) return std::nullopt;
        const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(zlib[i])); };
        if ((byte(at) & 0x06) != 0) return std::nullopt;  // a compressed block
        last = (byte(at) & 1) != 0;
        const unsigned n = byte(at + 1) | byte(at + 2) << 8;
        // A length of 5 is stored as 05 00 FA FF: 0x0005 ^ 0xFFFA gives 0xFFFF. One block holds at
        // most 65535 bytes, so a 256 by 256 image, 65792 bytes with its filter bytes, needs
        // several.
        if ((n ^ (byte(at + 3) | byte(at + 4) << 8)) != 0xFFFF || at + 5 + n > zlib.size()) return std::nullopt;
        raw.append(zlib, at + 5, n);
        at += 5 + n;
    }
    // Each row: filter byte 0 (none), then one index a pixel.
    if (raw.size() != static_cast<std::size_t>(height) * (width + 1)) return std::nullopt;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(raw.data()) + static_cast<std::size_t>(y) * (width + 1);
        // An index past the palette would have no colour, so it rejects the image.
        if (row[0] != 0 || *std::max_element(row + 1, row + 1 + width) >= colours.size()) return std::nullopt;
        // Copied by row because QImage pads its scan lines to four bytes.
        std::copy(row + 1, row + 1 + width, image.scanLine(static_cast<int>(y)));
    }
    return image;
}

}  // namespace

QImage iconImage(const IconFile& file) {
    if (std::optional<QImage> image = storedPaletteImage(file.png)) return std::move(*image);
    return QImage::fromData(reinterpret_cast<const uchar*>(file.png.data()), static_cast<int>(file.png.size()), "PNG");
}

}  // namespace kesto5
