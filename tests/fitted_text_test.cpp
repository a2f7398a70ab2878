#include "views/fitted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/recording_surface.h"

namespace kesto5 {
namespace {

using Lines = std::vector<std::string>;

// The recording surface measures 8 pixels a character, so widths read as characters.
TEST(FittedText, LinesFitTheirWidthAndKeepTheWholeTextWhereTheyCan) {
    const RecordingSurface s;
    const struct {
        const char* text;
        int characters;
        std::size_t maxLines;
        Lines want;
    } cases[] = {
        {"one two three four", 9, 4, {"one two", "three", "four"}},
        {"one two three four", 9, 2, {"one two", "three..."}},
        {"one two", 20, 1, {"one two"}},
        {"", 9, 3, {}},
        // A word wider than a line goes on over the lines it needs, nothing of it lost.
        {"unbreakable", 4, 3, {"unbr", "eaka", "ble"}},
        {"unbreakable", 4, 2, {"unbr", "e..."}},
        {"cannot read /a/very/long/path here", 10, 5, {"cannot", "read", "/a/very/lo", "ng/path", "here"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.characters));
        const Lines lines = wrappedText(s, c.text, 8 * c.characters, c.maxLines);
        EXPECT_EQ(lines, c.want);
        for (const std::string& line : lines) EXPECT_LE(s.textWidth(line), 8 * c.characters) << line;
    }
    EXPECT_EQ(fittedText(s, "a label that is long", 80), "a label...");
    EXPECT_EQ(fittedText(s, "short", 80), "short");
}

}  // namespace
}  // namespace kesto5
