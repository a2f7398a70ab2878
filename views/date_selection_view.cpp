#include "views/date_selection_view.h"

namespace kesto5 {

void paintDateSelection(Session&, AnalysisWindow&, DrawingSurface&) {}

void dateSelectionInternalDraw(Session&, AnalysisWindow&, int, DrawingSurface&) {}

}  // namespace kesto5
