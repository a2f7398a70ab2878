#include "views/trend_graph_view.h"

namespace kesto5 {

void paintTrendGraph(Session&, AnalysisWindow&, DrawingSurface&) {}

}  // namespace kesto5
