/*
 * Words a probability in hundredths from 0.01 up and as a rounded "once in" below that, and finds
 * round axis steps by trial.
 */
#include "views/chance_texts.h"

#include <cmath>

#include "graphics/drawing_surface.h"

namespace kesto5 {

namespace {

// 2500 as "2,500".
std::string withThousands(long n) {
    std::string digits = std::to_string(n);
    // Going from the right keeps the positions still to come valid: 1234567 takes commas at 4,
    // then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

std::string timesInWords(double p) {
    if (p >= 0.01) {
        const long times = std::lround(100 * p);
        return times <= 1 ? "once in 100" : std::to_string(times) + " times in 100";
    }
    // Returning here also keeps a p of 0 out of the divisions below.
    if (p < 0.0001) return "less than once in 10,000";
    // Two figures are as many as a player reads: once in 434 becomes once in 430.
    long unit = 1;
    while (1 / p / static_cast<double>(unit) >= 100) unit *= 10;
    return "once in " + withThousands(std::lround(1 / p / static_cast<double>(unit)) * unit);
}

void coverRightEdge(DrawingSurface& surface) { surface.drawLine(636, 1, 636, 439, PenStyle::solid, 3, colours::red); }

int axisStep(int range, int parts) {
    if (parts < 1) parts = 1;
    // For range 39 in 5 parts, step 5 reaches only 25, so 10 is returned.
    for (int scale = 1;; scale *= 10)
        for (const int m : {1, 2, 5})
            if (m * scale * parts >= range) return m * scale;
}

}  // namespace kesto5
