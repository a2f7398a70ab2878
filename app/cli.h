#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "archive/draw_archive.h"

namespace kesto5 {

// Exit codes: 0 done, 1 a file or the saved draws could not be read or written, 2 a bad
// command line or bad rows in an imported file.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What the window is asked to open on.
struct WindowOptions {
    bool builtinOnly = false;  // the built-in archive alone, saving off
    std::string dataDir;       // where the saved draws are; empty for the default place
};

// What a command line may use besides its arguments.
struct CommandLineIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Opens the window and returns the program's exit code; the command line asks for
    // it when it holds no subcommand.
    std::function<int(const WindowOptions&)> openWindow;
    // The descriptor behind `in` where there is one, so that a closed or unreadable
    // standard input is told as such; -1 for a stream alone.
    int inFd = -1;
};

// Runs the command line (without the program name) on the built-in archive with the
// user's saved draws; returns the exit code.
int runCommandLine(const std::vector<std::string>& args, const CommandLineIo& io);
// The same with another archive in place of the built-in one.
int runCommandLine(const DrawArchive& base, const std::vector<std::string>& args, const CommandLineIo& io);

// The text `kesto5 --help` prints.
std::string usageText();

}  // namespace kesto5
