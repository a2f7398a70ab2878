#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "app/options.h"
#include "archive/draw_archive.h"
#include "store/draw_store.h"

namespace kesto5 {

// `kesto5 render VIEW --output FILE.png [options]`: a window's client area as a PNG,
// drawn through the headless host with the real font. Needs no display.
// `parsed` holds the render subcommand's arguments, the view as its operand; the picture
// never lands on `storeFiles` (see writeOutputFile). `store`, where there is one, is
// where a view that shows the tickets reads them; the picture writes nothing there.
int runRender(const DrawArchive& archive, DrawStore* store, const ParsedArguments& parsed,
              std::span<const std::string> storeFiles, std::ostream& out, std::ostream& err);

}  // namespace kesto5
