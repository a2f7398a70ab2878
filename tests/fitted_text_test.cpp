#include "views/fitted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shown_text.h"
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

// The text with # for \u00C5, % for \u62BD, @ for \u2618 and $ for U+1F340: characters
// of two, three and four bytes.
std::string utf8(std::string_view pattern) {
    std::string text;
    for (char ch : pattern) {
        switch (ch) {
            case '#': text += "\xC3\x85"; break;
            case '%': text += "\xE6\x8A\xBD"; break;
            case '@': text += "\xE2\x98\x98"; break;
            case '$': text += "\xF0\x9F\x8D\x80"; break;
            default: text += ch;
        }
    }
    return text;
}

// A cut inside a character of several bytes would leave bytes that show as marks the
// text does not hold; a byte that is not UTF-8 is a character of its own, as drawn.
TEST(FittedText, CutsFallBetweenCharacters) {
    const RecordingSurface s;
    const struct {
        const char* text;
        int characters;
        std::size_t maxLines;
        Lines want;
    } cases[] = {
        {"#lesund %% @", 8, 2, {"#lesund", "%% @"}},
        {"#lesund %% @", 6, 1, {"#le..."}},
        {"@@@@@@", 4, 3, {"@@@@", "@@"}},
        {"%%%%%%", 5, 1, {"%%..."}},
        {"a$bc$de", 3, 3, {"a$b", "c$d", "e"}},
        {"\xE9\xE9\xE9\xE9\xE9", 4, 1, {"\xE9..."}},
    };
    for (const auto& c : cases) {
        const std::string text = utf8(c.text);
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.characters));
        Lines want;
        for (const std::string& line : c.want) want.push_back(utf8(line));
        const Lines lines = wrappedText(s, text, 8 * c.characters, c.maxLines);
        EXPECT_EQ(lines, want);
        for (const std::string& line : lines) {
            EXPECT_LE(s.textWidth(line), 8 * c.characters) << shownText(line);
            if (utf8Characters(text)) {
                EXPECT_TRUE(utf8Characters(line)) << shownText(line);
            }
        }
    }
}

}  // namespace
}  // namespace kesto5
