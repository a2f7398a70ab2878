#pragma once

#include <string>

namespace kesto5 {

class DrawingSurface;

// n right-aligned in `width` characters, padded with figure spaces (a blank as wide as
// a digit) so that the field covers any longer number drawn there before.
std::string numberField(int n, int width);

// Turns the leading spaces of a right-aligned number text into figure spaces.
std::string withFigureSpaces(std::string text);

// Number n's label under the bar charts, in the current text colour: its two characters
// stacked at x = 15n + 35, tens at `top` above units 13 pixels lower (a blank tens cell
// below 10).
void drawStackedNumber(DrawingSurface& surface, int n, int top = 363);

}  // namespace kesto5
