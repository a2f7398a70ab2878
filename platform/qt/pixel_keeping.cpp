#include "platform/qt/pixel_keeping.h"

#include "graphics/dropping_surface.h"
#include "graphics/glyph_source.h"
#include "graphics/raster_surface.h"
#include "platform/qt/window_stack.h"

namespace kesto5 {

void PixelKeeping::give(Page& page) const {
    // A window passed on the way to a picture gets its pixels only if it is kept.
    if (keep_) page.framebuffer = clientPixels();
    else page.pixelsDropped = true;
}

bool PixelKeeping::drawInto(Page& page, const Rect& area, const std::function<void(DrawingSurface&)>& draw) const {
    if (!keep_) {
        page.pixelsDropped = true;
        DroppingSurface surface(glyphs_->scale());
        draw(surface);
        return false;
    }
    if (page.pixelsDropped) {
        page.pixelsDropped = false;
        page.framebuffer = clientPixels();
    }
    RasterSurface surface(page.framebuffer, area, *glyphs_);
    draw(surface);
    return true;
}

Framebuffer PixelKeeping::clientPixels() const {
    return Framebuffer(kClientWidth * glyphs_->scale(), kClientHeight * glyphs_->scale());
}

}  // namespace kesto5
