#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "archive/draw_archive.h"

namespace kesto5 {

// Exit codes: 0 done, 1 a file could not be read or written, 2 bad command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line (without the program name) on the built-in archive;
// returns the exit code.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on another archive.
int runCommandLine(const DrawArchive& archive, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

// The text `kesto5 --help` prints.
std::string usageText();

}  // namespace kesto5
