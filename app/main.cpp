#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/gui_library.h"

int main(int argc, char** argv) {
    if (argc <= 1) {
        // Only the window needs Qt; the command line starts without it.
        std::string error;
        const kesto5::GuiEntry* gui = kesto5::loadGuiLibrary(error);
        if (gui == nullptr) {
            std::cerr << "kesto5: " << error << '\n';
            return kesto5::kExitFailure;
        }
        return gui->runApplication(argc, argv);
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kesto5::runCommandLine(args, std::cout, std::cerr);
}
