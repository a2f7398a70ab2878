#include "views/fitted_text.h"

#include "graphics/drawing_surface.h"

namespace kesto5 {

std::string fittedText(const DrawingSurface& surface, std::string_view text, int width) {
    if (surface.textWidth(text) <= width) return std::string(text);
    constexpr std::string_view kCut = "...";
    std::string_view kept = text;
    while (!kept.empty() && surface.textWidth(kept) + surface.textWidth(kCut) > width) kept.remove_suffix(1);
    // A cut just after a word reads as the word's end; the dots go against the text.
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + std::string(kCut);
}

}  // namespace kesto5
