#include "views/fitted_text.h"

#include <algorithm>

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

std::vector<std::string> wrappedText(const DrawingSurface& surface, std::string_view text, int width, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size() && lines.size() < maxLines;) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, blank - at);
        if (!line.empty() && surface.textWidth(line + ' ' + std::string(word)) > width) {
            lines.push_back(std::move(line));
            line.clear();
            if (lines.size() == maxLines) {
                // What did not fit goes on the last line, cut.
                lines.back() = fittedText(surface, std::string(lines.back()) + ' ' + std::string(text.substr(at)), width);
                return lines;
            }
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = blank + 1;
    }
    if (!line.empty()) {
        if (lines.size() < maxLines) lines.push_back(fittedText(surface, line, width));
    }
    return lines;
}

}  // namespace kesto5
