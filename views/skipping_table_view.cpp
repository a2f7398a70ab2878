#include "views/skipping_table_view.h"

namespace kesto5 {

void paintSkippingTable(Session&, AnalysisWindow&, DrawingSurface&) {}

void skippingTableInternalDraw(Session&, AnalysisWindow&, int, DrawingSurface&) {}

}  // namespace kesto5
