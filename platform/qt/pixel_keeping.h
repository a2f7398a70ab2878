#pragma once

#include <functional>

#include "graphics/framebuffer.h"
#include "graphics/geometry.h"

namespace kesto5 {

class DrawingSurface;
class GlyphSource;
struct Page;

// Whether the windows keep their pixels. The framed render passes windows on the way to
// its picture whose pixels nobody sees: their paints still run, since they may change
// what the program holds, on a surface that drops what they draw.
class PixelKeeping {
public:
    explicit PixelKeeping(const GlyphSource& glyphs) : glyphs_(&glyphs) {}

    bool keeps() const { return keep_; }
    // Draws with `glyphs`, and at their scale, from now on.
    void useGlyphs(const GlyphSource& glyphs) { glyphs_ = &glyphs; }
    void setKeeps(bool keep) { keep_ = keep; }
    // A new window's pixels, light grey; none while pixels are not kept.
    void give(Page& page) const;
    // Draws into the page's pixels, made anew (grey) where they were dropped; while
    // pixels are not kept, through a surface that drops them, and says so by returning
    // false.
    bool drawInto(Page& page, const Rect& area, const std::function<void(DrawingSurface&)>& draw) const;

private:
    Framebuffer clientPixels() const;  // at the glyphs' scale

    const GlyphSource* glyphs_;
    bool keep_ = true;
};

}  // namespace kesto5
