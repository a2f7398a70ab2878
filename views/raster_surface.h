#pragma once

#include "views/drawing_surface.h"
#include "views/framebuffer.h"
#include "views/geometry.h"
#include "views/glyph_source.h"

namespace kesto5 {

// Draws into a framebuffer; nothing outside `clip` changes. A new surface starts with
// black text on a white background and a black one-pixel solid pen at (0, 0).
class RasterSurface : public DrawingSurface {
public:
    RasterSurface(Framebuffer& target, const Rect& clip, const GlyphSource& glyphs);

    void drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) override;
    void drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) override;
    void drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) override;
    void setTextColour(Colour colour) override;
    void setBackgroundColour(Colour colour) override;
    void drawText(int x, int y, std::string_view text, int count) override;
    void copyPicture(int x, int y, const Picture& picture) override;
    void selectPen(PenStyle style, int width, Colour colour) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    using DrawingSurface::drawText;

private:
    Framebuffer& target_;
    Rect clip_;
    const GlyphSource& glyphs_;
    Colour text_ = colours::black;
    Colour background_ = colours::white;
    Pen pen_{};
    int x_ = 0, y_ = 0;
};

}  // namespace kesto5
