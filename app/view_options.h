#pragma once

#include <string_view>

#include "app/options.h"
#include "app/render_scenario.h"
#include "archive/draw_archive.h"
#include "base/outcome.h"
#include "views/view_description.h"

namespace kesto5 {

// How a subcommand names its views in a message: by their render names ("the trend
// view") or by their report names ("trend").
enum class ViewNaming { views, reports };

// The choices --window, --bonus, --number, --date, --click and --seed make for `view`,
// the same way for `render` and `report`: each must be one the view offers, within its
// range. A choice not given stays empty; the request's view is the view's render name.
Outcome<RenderRequest> bindViewOptions(const ViewDescription& view, ViewNaming naming, const DrawArchive& archive,
                                       const ParsedArguments& parsed);

}  // namespace kesto5
