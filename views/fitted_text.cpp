#include "views/fitted_text.h"

#include <algorithm>
#include <cstddef>

#include "base/shown_text.h"
#include "graphics/drawing_surface.h"

namespace kesto5 {

namespace {

// Where each character of UTF-8 `text` ends: the places it may be cut at, so that no
// cut leaves half a character to show as a mark the text does not hold.
std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size();) {
        nextCharacter(text, at);
        ends.push_back(at);
    }
    return ends;
}

}  // namespace

std::string fittedText(const DrawingSurface& surface, std::string_view text, int width) {
    if (surface.textWidth(text) <= width) return std::string(text);
    constexpr std::string_view kCut = "...";
    const std::vector<std::size_t> ends = characterEnds(text);
    std::size_t characters = ends.size();
    while (characters > 0 && surface.textWidth(text.substr(0, ends[characters - 1])) + surface.textWidth(kCut) > width)
        --characters;
    std::string_view kept = text.substr(0, characters == 0 ? 0 : ends[characters - 1]);
    // A cut just after a word reads as the word's end; the dots go against the text.
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + std::string(kCut);
}

std::vector<std::string> wrappedText(const DrawingSurface& surface, std::string_view text, int width, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string line;
    // Ends the line; false once the lines are all taken, the last cut with the rest of
    // the text that did not fit, from `rest` on (after a blank, or within a word).
    const auto endLine = [&](std::size_t rest, std::string_view joint) {
        lines.push_back(std::move(line));
        line.clear();
        if (lines.size() < maxLines || rest >= text.size()) return true;
        lines.back() = fittedText(surface, lines.back() + std::string(joint) + std::string(text.substr(rest)), width);
        return false;
    };
    for (std::size_t at = 0; at < text.size() && maxLines > 0;) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, blank - at);
        if (!line.empty() && surface.textWidth(line + ' ' + std::string(word)) > width && !endLine(at, " ")) return lines;
        if (line.empty() && surface.textWidth(word) > width) {
            // As much of a word too long for any line as fits; the rest goes on below.
            const std::vector<std::size_t> ends = characterEnds(word);
            std::size_t characters = ends.size();
            while (characters > 1 && surface.textWidth(word.substr(0, ends[characters - 1])) > width) --characters;
            const std::size_t fits = characters == 0 ? 0 : ends[characters - 1];
            line = word.substr(0, fits);
            at += fits;
            if (!endLine(at, "")) return lines;
            continue;
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = blank + 1;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace kesto5
