#include "views/regression_view.h"

namespace kesto5 {

void paintRegressionAnalyzer(Session&, AnalysisWindow&, DrawingSurface&) {}

}  // namespace kesto5
