#pragma once

#include <string>

namespace kesto5 {

// n right-aligned in `width` characters, padded with figure spaces (a blank as wide as
// a digit) so that the field covers any longer number drawn there before.
std::string numberField(int n, int width);

// Turns the leading spaces of a right-aligned number text into figure spaces.
std::string withFigureSpaces(std::string text);

}  // namespace kesto5
