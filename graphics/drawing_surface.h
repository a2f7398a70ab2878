#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/colour.h"

namespace kesto5 {

enum class PenStyle : int { solid = 0, dash = 1, dot = 2 };

struct Pen {
    PenStyle style = PenStyle::solid;
    int width = 1;
    Colour colour = colours::black;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A stored picture, pixels row by row from the top left. An icon marks its see-through
// pixels in `clear` (empty when every pixel is opaque); copyPicture copies every pixel,
// as a picture is copied onto a window, so only a host showing the icon uses the marks.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    std::vector<bool> clear{};
    // The picture drawn afresh at 2, 3 ... times its size (larger[k] at k + 2 times), for
    // surfaces of that scale; a scale without one shows each pixel as a square.
    std::vector<Picture> larger{};
};

// Text is UTF-8, plus two bytes of ASCII's controls: kFigureSpace, a blank exactly as
// wide as a digit, for padding number fields so that a shorter number covers a longer
// one, and kReplacementMark, the font's mark for a character it cannot show. The mark is
// also what a character the font lacks and a byte that is not UTF-8 are drawn as.
inline constexpr char kFigureSpace = '\x07';
inline constexpr char kReplacementMark = '\x1A';

// The drawing operations every picture of the program is made of.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // A one-pixel line leaves out its end point; the current pen is kept.
    virtual void drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) = 0;
    // Four solid lines round the corners, so every corner is closed.
    virtual void drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) = 0;
    // Light-grey interior with an outline along columns left and right - 1, rows top and bottom - 1.
    virtual void drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) = 0;
    virtual void setTextColour(Colour colour) = 0;
    virtual void setBackgroundColour(Colour colour) = 0;
    // The first `count` characters of `text` (not bytes, so that a count never splits
    // one), each cell filled with the background first.
    virtual void drawText(int x, int y, std::string_view text, int count) = 0;
    // How wide drawText draws `text`, in client pixels: what a view measures a text it
    // must fit in a box by.
    virtual int textWidth(std::string_view text) const = 0;
    virtual void copyPicture(int x, int y, const Picture& picture) = 0;
    // Device pixels a client pixel: which of a picture's drawings copyPicture copies.
    virtual int scale() const { return 1; }
    virtual void selectPen(PenStyle style, int width, Colour colour) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;

    // The whole text (it has no more characters than bytes).
    void drawText(int x, int y, std::string_view text) { drawText(x, y, text, static_cast<int>(text.size())); }
};

}  // namespace kesto5
