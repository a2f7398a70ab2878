#pragma once

#include "views/analysis_window.h"
#include "graphics/drawing_surface.h"

namespace kesto5 {

// What a view draws and how it answers the mouse and the internal drawing commands.
// A missing routine means the view does not have it.
struct ViewRoutines {
    void (*paint)(Session& session, AnalysisWindow& window, DrawingSurface& surface) = nullptr;
    void (*mouseDown)(Session& session, AnalysisWindow& window, int x, int y, bool rightButton) = nullptr;
    // The internal drawing commands, drawn at once on a surface over the whole client area.
    void (*internalDraw)(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface) = nullptr;
};

const ViewRoutines& viewRoutinesOf(int viewState);

}  // namespace kesto5
