#pragma once

#include "graphics/drawing_surface.h"

namespace kesto5 {

// Takes every drawing and keeps none of it: for a window that runs its paint (which may
// change what the program holds) while nobody will look at its pixels.
class DroppingSurface : public DrawingSurface {
public:
    explicit DroppingSurface(int scale) : scale_(scale) {}
    void drawLine(int, int, int, int, PenStyle, int, Colour) override {}
    void drawFrame(int, int, int, int, int, Colour) override {}
    void drawFilledBox(int, int, int, int, int, Colour) override {}
    void setTextColour(Colour) override {}
    void setBackgroundColour(Colour) override {}
    void drawText(int, int, std::string_view, int) override {}
    // Nothing is drawn, so everything fits.
    int textWidth(std::string_view) const override { return 0; }
    void copyPicture(int, int, const Picture&) override {}
    int scale() const override { return scale_; }
    void selectPen(PenStyle, int, Colour) override {}
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}

private:
    int scale_;
};

}  // namespace kesto5
