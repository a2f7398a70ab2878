#include "views/frequency_chart_view.h"

namespace kesto5 {

void paintFrequencyChart(Session&, AnalysisWindow&, DrawingSurface&) {}

}  // namespace kesto5
