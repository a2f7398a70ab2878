#include "views/random_generator_view.h"

namespace kesto5 {

void paintRandomGenerator(Session&, AnalysisWindow&, DrawingSurface&) {}

}  // namespace kesto5
