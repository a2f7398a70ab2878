#pragma once

#include <iosfwd>
#include <string>

#include "base/outcome.h"

namespace kesto5 {

// The whole text of the file a user named, "-" being the standard input: the descriptor
// `standardInputFd` where there is one (the program's own), else `standardInput`. A file
// larger than any archive could be (64 MiB) is refused, before it is read when its size
// can be told. A read that fails (a closed descriptor, a directory, an I/O error) is told
// with its reason.
Outcome<std::string> readInputFile(const std::string& path, std::istream& standardInput, int standardInputFd = -1);

}  // namespace kesto5
