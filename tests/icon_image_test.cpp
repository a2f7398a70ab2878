// Every icon file is a palette picture of its size, see-through in its corner and drawn
// in its middle.

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "platform/qt/icon_files.h"

namespace kesto5 {
namespace {

TEST(IconImage, EveryIconFileIsASeeThroughPalettePictureOfItsSize) {
    ASSERT_FALSE(iconFiles().empty());
    for (const IconFile& file : iconFiles()) {
        SCOPED_TRACE(file.size);
        const QImage read = iconImage(file);
        EXPECT_EQ(read.format(), QImage::Format_Indexed8);
        EXPECT_EQ(read.size(), QSize(file.size, file.size));
        EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(read.pixel(file.size / 2, file.size / 2)), 255);
    }
}

}  // namespace
}  // namespace kesto5
