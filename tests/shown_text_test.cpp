#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace kesto5 {
namespace {

// Each character as its code point, a byte that starts no well-formed sequence as none,
// one byte on: a cut sequence, an overlong form, a surrogate, a value past U+10FFFF.
TEST(ShownText, NextCharacterDecodesWellFormedUtf8Only) {
    using Characters = std::vector<std::optional<char32_t>>;
    const struct {
        std::string_view text;
        Characters want;
    } cases[] = {
        {"Az", {U'A', U'z'}},
        {"\xC3\x85le \xE6\x8A\xBD \xE2\x98\x98", {U'Å', U'l', U'e', U' ', U'抽', U' ', U'☘'}},
        {"\xF0\x9F\x8D\x80", {U'\U0001F340'}},
        {"\xE2\x98", {std::nullopt, std::nullopt}},
        {"\xC0\xAF", {std::nullopt, std::nullopt}},
        {"\xED\xA0\x80", {std::nullopt, std::nullopt, std::nullopt}},
        {"\xF4\x90\x80\x80", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"\xFFx", {std::nullopt, U'x'}},
    };
    for (const auto& c : cases) {
        Characters got;
        for (std::size_t at = 0; at < c.text.size();) got.push_back(nextCharacter(c.text, at));
        EXPECT_EQ(got, c.want) << shownText(c.text);
    }
}

}  // namespace
}  // namespace kesto5
