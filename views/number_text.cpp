#include "views/number_text.h"

#include "views/drawing_surface.h"

namespace kesto5 {

std::string numberField(int n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), kFigureSpace);
    return digits;
}

std::string withFigureSpaces(std::string text) {
    for (char& c : text) {
        if (c != ' ') break;
        c = kFigureSpace;
    }
    return text;
}

}  // namespace kesto5
