#include "views/main_window_view.h"

#include "resources/pictures.h"

namespace kesto5 {

void paintMainWindow(Session&, AnalysisWindow&, DrawingSurface& surface) {
    surface.copyPicture(kPictureX, kPictureY, mainPicture());
}

}  // namespace kesto5
