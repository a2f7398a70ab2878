#include "views/patterns_view.h"

namespace kesto5 {

void paintPatterns(Session&, AnalysisWindow&, DrawingSurface&) {}

void patternsMouseDown(Session&, AnalysisWindow&, int, int, bool) {}

void patternsInternalDraw(Session&, AnalysisWindow&, int, DrawingSurface&) {}

}  // namespace kesto5
