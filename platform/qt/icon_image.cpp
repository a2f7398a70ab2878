/*
 * Decodes PNG bytes held in memory; undecodable data gives a null image.
 */
#include <QImage>

#include "platform/qt/icon_files.h"

namespace kesto5 {

QImage iconImage(const IconFile& file) {
    return QImage::fromData(reinterpret_cast<const uchar*>(file.png.data()), static_cast<int>(file.png.size()), "PNG");
}

}  // namespace kesto5
