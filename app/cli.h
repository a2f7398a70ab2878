#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kesto5 {

// Runs the command line (without the program name); returns the exit code.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kesto5
