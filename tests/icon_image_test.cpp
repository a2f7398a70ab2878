// The icon files read without Qt's PNG reader give Qt's pictures, pixel for pixel.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <string>

#include "platform/qt/icon_files.h"

namespace kesto5 {
namespace {

QImage qtsReading(std::string_view png) {
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(IconImage, EveryIconFileReadsAsQtReadsIt) {
    ASSERT_FALSE(iconFiles().empty());
    for (const IconFile& file : iconFiles()) {
        SCOPED_TRACE(file.size);
        const QImage read = iconImage(file);
        EXPECT_EQ(read.format(), QImage::Format_Indexed8) << "read by Qt, not straight out of the file";
        EXPECT_EQ(read.size(), QSize(file.size, file.size));
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), qtsReading(file.png));
    }
}

// A file of another form, or a damaged one, is left to Qt: a compressed PNG reads as Qt
// reads it, and cut short it is no picture rather than a wrong one.
TEST(IconImage, OtherOrDamagedFilesAreLeftToQt) {
    QImage drawn(5, 3, QImage::Format_ARGB32);
    drawn.fill(qRgba(10, 200, 30, 128));
    drawn.setPixel(1, 1, qRgba(255, 0, 0, 255));
    QByteArray compressed;
    {
        QBuffer buffer(&compressed);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(drawn.save(&buffer, "PNG"));
    }
    const std::string png(compressed.constData(), static_cast<std::size_t>(compressed.size()));
    EXPECT_EQ(iconImage(IconFile{5, png}).convertToFormat(QImage::Format_ARGB32), drawn);

    const std::string_view ours = iconFiles().back().png;
    for (const std::size_t keep : {std::size_t{8}, std::size_t{40}, ours.size() / 2, ours.size() - 13}) {
        SCOPED_TRACE(keep);
        const std::string cut(ours.substr(0, keep));
        EXPECT_EQ(iconImage(IconFile{iconFiles().back().size, cut}).convertToFormat(QImage::Format_ARGB32), qtsReading(cut));
    }
}

}  // namespace
}  // namespace kesto5
