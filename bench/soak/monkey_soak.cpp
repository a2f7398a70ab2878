// The long run of the monkey: monkey_soak [STEPS] [SEED]. The same rules as the monkey
// test, on the built-in archive with a store of its own in a temporary directory.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tests/monkey_run.h"

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 19950917ULL;
    std::string dir = (std::filesystem::temp_directory_path() / "kesto5-monkey-soak-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    kesto5::test::MonkeyRun run(seed, kesto5::DrawArchive::builtIn(), dir);
    const std::string broken = run.run(steps);
    std::filesystem::remove_all(dir);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d steps in %.1f s: %d saves, %d restarts, %d draws at the end\n", steps, seconds, run.saves(),
                run.restarts(), run.drawCount());
    if (!broken.empty()) {
        std::printf("FAILED: %s\n", broken.c_str());
        return 1;
    }
    return 0;
}
