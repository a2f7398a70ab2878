#pragma once

#include <iosfwd>
#include <string>

#include "base/outcome.h"

namespace kesto5 {

// The whole text of the file a user named, "-" being `standardInput`. A file larger
// than any archive could be (64 MiB) is refused rather than read without end.
Outcome<std::string> readInputFile(const std::string& path, std::istream& standardInput);

}  // namespace kesto5
