#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/run_application.h"

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, told and exited with 1, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kesto5::CommandLineIo io{std::cin, std::cout, std::cerr, [argv](const kesto5::WindowOptions& options) {
                                       return kesto5::runApplication(argv[0], options);
                                   }};
    return kesto5::runCommandLine(args, io);
}
