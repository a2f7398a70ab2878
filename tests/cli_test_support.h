#pragma once

// Running the command line in the test's own process, as the CLI tests share it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "archive/draw_archive.h"

namespace kesto5::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// `args` as the command line gets them after the program's name, `input` on its standard
// input. No subcommand may open the window: one that does fails the test and exits 99, a
// code the program never uses.
inline CliResult runCli(const std::vector<std::string>& args, const std::string& input = "",
                        const DrawArchive& archive = DrawArchive::builtIn()) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const CommandLineIo io{in, out, err, [](const WindowOptions&) {
                               ADD_FAILURE() << "the window opened";
                               return 99;
                           }};
    const int code = runCommandLine(archive, args, io);
    return {code, out.str(), err.str()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace kesto5::test
