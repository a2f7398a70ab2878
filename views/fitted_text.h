#pragma once

#include <string>
#include <string_view>

namespace kesto5 {

class DrawingSurface;

// `text` as it fits in `width` client pixels on `surface`: whole when it fits, otherwise
// cut and ended with "..." so that the cut shows.
std::string fittedText(const DrawingSurface& surface, std::string_view text, int width);

}  // namespace kesto5
