#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/drawing_surface.h"

namespace kesto5 {

// A surface that draws nothing and writes down every call, one readable line each, such
// as `drawLine(38, 357, 630, 357, solid, 3, dark green)` or `drawText(50, 363, " 1", 1)`.
// Tests use it where a picture cannot say what they ask: that a command draws nothing at
// all, or the exact path of a line that runs outside the window.
class RecordingSurface : public DrawingSurface {
public:
    void drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) override;
    void drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) override;
    void drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) override;
    void setTextColour(Colour colour) override;
    void setBackgroundColour(Colour colour) override;
    // Records the text as given, all of it, with the count as given.
    void drawText(int x, int y, std::string_view text, int count) override;
    // Without glyphs to measure by, every character as wide as a digit.
    int textWidth(std::string_view text) const override;
    // Records the picture's size only.
    void copyPicture(int x, int y, const Picture& picture) override;
    void selectPen(PenStyle style, int width, Colour colour) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    using DrawingSurface::drawText;

    const std::vector<std::string>& calls() const { return calls_; }
    // The calls, one per line, each line ended by a newline.
    std::string toString() const;
    void clear() { calls_.clear(); }

    friend bool operator==(const RecordingSurface& a, const RecordingSurface& b) { return a.calls_ == b.calls_; }

private:
    std::vector<std::string> calls_;
};

std::ostream& operator<<(std::ostream& out, const RecordingSurface& surface);

// The words the records use: a colour's name from the colour table (or "white", or
// 0xBBGGRR in hex), a pen style's name (or its number), and a text in double quotes, its
// characters past ASCII as they are and the controls and the bytes that are not UTF-8
// written \xNN a byte (so kFigureSpace reads \x07).
std::string colourName(Colour colour);
std::string penStyleName(PenStyle style);
std::string quotedText(std::string_view text);

}  // namespace kesto5
