#include "views/main_window_view.h"

#include "resources/pictures.h"

namespace kesto5 {

void paintMainWindow(Session&, AnalysisWindow&, DrawingSurface& surface) {
    // Only the drawing for the surface's scale is decoded, when it is first shown.
    surface.copyPicture(kPictureX, kPictureY, mainPictureForScale(surface.scale()));
}

}  // namespace kesto5
