/*
 * Pads numbers to a fixed width and draws the charts' two-character labels.
 */
#include "views/number_text.h"

#include "graphics/drawing_surface.h"

namespace kesto5 {

std::string numberField(int n, int width) {
    std::string digits = std::to_string(n);
    // Longer text is never cut: 123 in width 2 stays 123.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), kFigureSpace);
    return digits;
}

void drawStackedNumber(DrawingSurface& surface, int n, int top) {
    const std::string label = numberField(n, 2);
    surface.drawText(15 * n + 35, top, std::string_view(label).substr(0, 1), 1);
    surface.drawText(15 * n + 35, top + 13, std::string_view(label).substr(1, 1), 1);
}

std::string withFigureSpaces(std::string text) {
    for (char& c : text) {
        // Stops at the first other character, so spaces further in stay.
        if (c != ' ') break;
        c = kFigureSpace;
    }
    return text;
}

}  // namespace kesto5
