#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kesto5 {

// `kesto5 render VIEW --output FILE.png [options]`: a window's client area as a PNG,
// drawn through the headless host with the real font. Needs no display.
int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kesto5
