// The one whole scale of the window, from Qt's factor and the screen's work area.

#include <gtest/gtest.h>

#include "platform/qt/whole_scale.h"

namespace kesto5 {
namespace {

TEST(WholeScale, RoundsTheFactorAndFitsTheWorkArea) {
    const struct {
        double factor;
        int width, height;
        int scale;
    } cases[] = {
        {1.0, 1920, 1080, 1}, {1.25, 1920, 1080, 1}, {1.5, 1920, 1080, 2}, {1.75, 1920, 1080, 2},
        {2.0, 1920, 1080, 2}, {2.5, 3840, 2160, 3}, {3.0, 3840, 2160, 3}, {4.0, 3840, 2160, 3},  // no larger font
        {0.5, 1920, 1080, 1},  // never below one device pixel a pixel
        // The client area, 638 x 459 a scale, within the work area: 1276 x 918 at 2.
        {2.0, 1024, 768, 1}, {2.0, 1276, 918, 2}, {2.0, 1275, 918, 1}, {2.0, 1276, 917, 1},
        {3.0, 2560, 1440, 3}, {3.0, 1920, 1200, 2}, {3.0, 800, 600, 1}, {1.0, 640, 400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(wholeScaleFor(c.factor, c.width, c.height), c.scale);
    }
}

}  // namespace
}  // namespace kesto5
