/*
 * Puts chances into words, breaks long texts into lines, redraws the frame's right edge and picks
 * round axis steps. The functions share no state and can be called in any order, except that the
 * edge must be drawn after the texts it covers.
 */
#include "views/chance_texts.h"

#include <cmath>

#include "graphics/drawing_surface.h"

namespace kesto5 {

namespace {

// 2500 as "2,500".
std::string withThousands(long n) {
    std::string digits = std::to_string(n);
    // Works from the right so the places still to come do not shift: 1234567 becomes 1234,567,
    // then 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

std::string timesInWords(double p) {
    if (p >= 0.01) {
        const long times = std::lround(100 * p);
        return times <= 1 ? "once in 100" : std::to_string(times) + " times in 100";
    }
    // Also catches 0, which must not reach the division below.
    if (p < 0.0001) return "less than once in 10,000";
    // Two figures are as many as a player reads: once in 434 becomes once in 430.
    long unit = 1;
    while (1 / p / static_cast<double>(unit) >= 100) unit *= 10;
    return "once in " + withThousands(std::lround(1 / p / static_cast<double>(unit)) * unit);
}

std::vector<std::string> wrappedLines(std::string_view text, std::size_t width, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::string_view word = text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
        at = blank == std::string_view::npos ? text.size() : blank + 1;
        if (word.empty()) continue;
        // An empty line takes any word, so one longer than the width still gets placed.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > maxLines && maxLines > 0) {
        lines.resize(maxLines);
        std::string& last = lines.back();
        // Drops whole words until the 4 characters of " ..." fit.
        while (!last.empty() && last.size() + 4 > width) {
            const std::size_t blank = last.rfind(' ');
            last.resize(blank == std::string::npos ? 0 : blank);
        }
        last += " ...";
    }
    return lines;
}

void coverRightEdge(DrawingSurface& surface) { surface.drawLine(636, 1, 636, 439, PenStyle::solid, 3, colours::red); }

int axisStep(int range, int parts) {
    if (parts < 1) parts = 1;
    // For a range of 38 in 4 parts, 1, 2 and 5 reach only 4, 8 and 20; 10 reaches 40 and is
    // returned.
    for (int scale = 1;; scale *= 10)
        for (const int m : {1, 2, 5})
            if (m * scale * parts >= range) return m * scale;
}

}  // namespace kesto5
