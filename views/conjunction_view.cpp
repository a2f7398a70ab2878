#include "views/conjunction_view.h"

namespace kesto5 {

void paintConjunctionAnalyzer(Session&, AnalysisWindow&, DrawingSurface&) {}

void conjunctionMouseDown(Session&, AnalysisWindow&, int, int, bool) {}

}  // namespace kesto5
