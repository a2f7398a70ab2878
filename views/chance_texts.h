#pragma once

// Texts and axes the two views about chance share: a p-value told as how often fair
// draws do as much, a long sentence broken into lines, and a round step for an axis.

#include <string>
#include <string_view>
#include <vector>

namespace kesto5 {

// "78 times in 100", "once in 100", "once in 2,500", "less than once in 10,000".
std::string timesInWords(double p);


class DrawingSurface;

// The frame's right edge drawn again: the long texts of these views may reach into it in
// a wider font, and a repaint, which ends left of the edge, would leave it so.
void coverRightEdge(DrawingSurface& surface);

// The smallest of 1, 2, 5, 10, 20, 50, ... that cuts `range` into at most `parts` steps.
int axisStep(int range, int parts);

}  // namespace kesto5
