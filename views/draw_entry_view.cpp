#include "views/draw_entry_view.h"

namespace kesto5 {

void paintDrawEntry(Session&, AnalysisWindow&, DrawingSurface&) {}

void drawEntryMouseDown(Session&, AnalysisWindow&, int, int, bool) {}

void drawEntryInternalDraw(Session&, AnalysisWindow&, int, DrawingSurface&) {}

}  // namespace kesto5
