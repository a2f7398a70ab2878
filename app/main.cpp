#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/gui_library.h"

namespace {

// Memory that runs out where nothing catches it, in the window's event loop say, is
// still one line and exit 1 rather than an abort.
[[noreturn]] void endUncaught() {
    bool outOfMemory = false;
    try {
        if (const std::exception_ptr uncaught = std::current_exception()) std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
    }
    static constexpr char kOutOfMemory[] = "kesto5: out of memory\n";
    if (outOfMemory) {
        (void)!::write(STDERR_FILENO, kOutOfMemory, sizeof kOutOfMemory - 1);
        ::_exit(kesto5::kExitFailure);
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(endUncaught);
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
