#include "views/overdue_chart_view.h"

namespace kesto5 {

void paintOverdueChart(Session&, AnalysisWindow&, DrawingSurface&) {}

}  // namespace kesto5
