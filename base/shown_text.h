#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kesto5 {

// A text from outside (an argument, a file name) as a message may show it: always one
// line of valid UTF-8. Control characters become \n, \t, \r or \xNN (\uNNNN for the C1
// controls, the zero-width characters and the controls of text direction), bytes that
// are not UTF-8 become \xNN, a backslash becomes \\, and after `limit` characters the
// rest is cut and "..." marks the cut.
std::string shownText(std::string_view text, std::size_t limit = 60);

// A file name in a message: escaped the same way, cut only past the longest path the
// system takes, since the user needs all of it to find the file.
inline std::string shownPath(std::string_view path) { return shownText(path, 4096); }

// The same between single quotes, as an argument is quoted in a message.
std::string quoted(std::string_view text);

// The character of UTF-8 `text` at `at`, and `at` moved past it: its code point when it
// is well-formed, none for a byte that starts no well-formed sequence (`at` then moves
// one byte on).
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at);

// How many characters well-formed UTF-8 text holds; none for anything else.
std::optional<std::size_t> utf8Characters(std::string_view text);

}  // namespace kesto5
