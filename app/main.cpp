#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/run_application.h"

int main(int argc, char** argv) {
    if (argc <= 1) return kesto5::runApplication(argc, argv);
    // A reader that goes away is a failed write, told and exited with 1, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kesto5::runCommandLine(args, std::cout, std::cerr);
}
