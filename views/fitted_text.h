#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesto5 {

class DrawingSurface;

// `text` as it fits in `width` client pixels on `surface`: whole when it fits, otherwise
// cut between two of its UTF-8 characters and ended with "..." so that the cut shows.
std::string fittedText(const DrawingSurface& surface, std::string_view text, int width);

// `text` broken at blanks into lines that fit in `width` client pixels (a longer word,
// such as a file's path, goes on over the lines it needs, cut between characters); at
// most `maxLines`, the last fitted with "..." when the text goes on.
std::vector<std::string> wrappedText(const DrawingSurface& surface, std::string_view text, int width, std::size_t maxLines);

}  // namespace kesto5
