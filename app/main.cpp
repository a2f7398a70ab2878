#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/gui_library.h"

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, told and exited with 1, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kesto5::CommandLineIo io{std::cin, std::cout, std::cerr, [argv](const kesto5::WindowOptions& options) {
                                       // Only the window needs Qt; the command line starts without it.
                                       const kesto5::Outcome<const kesto5::GuiEntry*> gui = kesto5::loadGuiLibrary();
                                       if (!gui) {
                                           std::cerr << "kesto5: " << gui.error() << '\n';
                                           return kesto5::kExitFailure;
                                       }
                                       return (*gui)->runApplication(argv[0], options);
                                   },
                                   STDIN_FILENO};
    return kesto5::runCommandLine(args, io);
}
