#include "app/cli.h"

#include <ostream>

namespace kesto5 {

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)err;
    if (!args.empty() && args[0] == "--version") {
        out << "kesto5 " << KESTO5_VERSION << "\n";
        return 0;
    }
    out << "usage: kesto5 [--help | --version]\n";
    return 0;
}

}  // namespace kesto5
