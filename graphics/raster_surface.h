#pragma once

#include "graphics/drawing_surface.h"
#include "graphics/framebuffer.h"
#include "graphics/geometry.h"
#include "graphics/glyph_source.h"

namespace kesto5 {

// Draws into a framebuffer; nothing outside `clip` (nor outside the framebuffer) changes.
// A new surface starts with black text on a white background and a black one-pixel solid
// pen at (0, 0).
//
// The surface draws at the scale s of its glyph source (1, 2 or 3): coordinates, `clip`
// included, stay client pixels, and each client pixel is s x s pixels of the framebuffer.
// The rules below are those of scale 1; at scale s they read:
// - A one-pixel line is stepped as below between the points (s * x, s * y), one device
//   pixel a step, and each step colours s pixels across the line (the rows or columns
//   m .. m + s - 1 from the stepped pixel m), so a level or upright line is exactly the
//   s-fold of its scale-1 pixels and a slanted one a band s pixels thick.
// - Dots and dashes are s times longer: dotted pens colour s pixels and skip s, dashed
//   ones colour 18 * s and skip 6 * s, counted in steps.
// - A pen of width w >= 2 is the band of width w * s round the path through the points
//   s * (x + c, y + c), with c = 1/2 for odd w and 0 for even w, pixel centres half a
//   pixel right and down: level and upright bands are the s-fold of their scale-1 rows
//   and columns; round ends differ at their edges only.
// - Filled boxes fill and outline the s-fold of their scale-1 rectangles (wide outlines
//   as wide pens).
// - Text cells are s * 16 high and as wide as the glyphs' advances at that scale; ink
//   comes from the glyph source, drawn for the size, not enlarged.
// - copyPicture copies the picture's rendition for the scale (Picture::larger) or, when
//   it has none, each of its pixels as an s x s square.
//
// Pixel rules:
// - One-pixel lines (width 0 or 1) step along the longer axis, one pixel a step, from the
//   start point up to but not including the end point, so a line of n = max(|dx|, |dy|)
//   steps colours n pixels. At step i the other coordinate is the start's plus
//   i * d / n rounded to the nearest pixel, exact halves rounded away from the start. The
//   rule reads the same in all eight octants, measured from the start point.
// - Dotted pens colour one pixel and skip one, dashed pens colour 18 and skip 6, counted
//   along the line from its start; the skipped pixels take the background colour. Each
//   drawLine starts its pattern afresh; consecutive lineTo calls continue it.
// - Pens of width w >= 2 are solid whatever their style: a band with round ends, the
//   pixels whose centre lies less than w / 2 from the segment. For odd w a pixel's centre
//   is its own coordinate, for even w it is half a pixel right and down, so a horizontal
//   line at row y covers rows y - 1 .. y + 1 for width 3 and rows y - 1 .. y for width 2.
//   The round ends cover both end points.
// - drawFilledBox paints columns left + 1 .. right - 2 of rows top + 1 .. bottom - 2 light
//   grey, then the outline: the border pixels of the rectangle for width 1, otherwise the
//   band of that width round the path through the four corners (left, top) and
//   (right - 1, bottom - 1). An empty rectangle (right <= left or bottom <= top) draws
//   nothing.
// - drawText fills the cells of the whole text with the background colour, then paints
//   the glyphs' ink in the text colour; ink stays within the text's own cells.
// - drawLine and drawFrame move the current position to the last point they visit, as
//   their moveTo and lineTo would.
// Coordinates beyond +-32767 are taken as +-32767.
class RasterSurface : public DrawingSurface {
public:
    RasterSurface(Framebuffer& target, const Rect& clip, const GlyphSource& glyphs);

    void drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) override;
    void drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) override;
    void drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) override;
    void setTextColour(Colour colour) override;
    void setBackgroundColour(Colour colour) override;
    void drawText(int x, int y, std::string_view text, int count) override;
    int textWidth(std::string_view text) const override;
    void copyPicture(int x, int y, const Picture& picture) override;
    void selectPen(PenStyle style, int width, Colour colour) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    using DrawingSurface::drawText;

    // In client pixels, as given, cut to the framebuffer.
    const Rect& clip() const { return clip_; }
    int scale() const override { return scale_; }

private:
    // Fills the device pixels of `r` that lie in the clip.
    void fill(const Rect& r, Colour c);
    // Draws from (x1, y1) to (x2, y2) (client pixels) with `pen`; `phase` is the pattern
    // position of the first device step and comes back as the position after the last.
    void stroke(const Pen& pen, int x1, int y1, int x2, int y2, int& phase);
    void thinLine(int x1, int y1, int x2, int y2, PenStyle style, Colour colour, int& phase);
    void wideLine(int x1, int y1, int x2, int y2, int width, Colour colour);

    Framebuffer& target_;
    const GlyphSource& glyphs_;
    int scale_;
    Rect clip_;        // client pixels
    Rect deviceClip_;  // framebuffer pixels
    Colour text_ = colours::black;
    Colour background_ = colours::white;
    Pen pen_{};
    int x_ = 0, y_ = 0;
    int phase_ = 0;  // where the current pen's pattern stands for the next lineTo, in device steps
};

}  // namespace kesto5
