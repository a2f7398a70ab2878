#include "archive/draw_archive.h"

#include <gtest/gtest.h>

namespace kesto5 {
namespace {

TEST(DrawArchive, BuiltInLoads) {
    const DrawArchive& a = DrawArchive::builtIn();
    EXPECT_EQ(a.drawCount(), 529);
}

}  // namespace
}  // namespace kesto5
