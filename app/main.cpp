#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/run_application.h"

int main(int argc, char** argv) {
    if (argc <= 1) return kesto5::runApplication(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kesto5::runCommandLine(args, std::cout, std::cerr);
}
