// The long run of the store's crash trials: store_crash_soak [TRIALS] [SEED]. Each
// thousand trials start on a new store in a temporary directory of their own, so the
// store never reaches the archive's limit.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tests/store_crash_trials.h"

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 5000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 19970227ULL;
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-crash-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int done = 0, confirmed = 0, interrupted = 0;
    std::string failure;
    for (int round = 0; done < trials && failure.empty(); ++round) {
        const std::string dir = pattern + "/round" + std::to_string(round);
        const kesto5::test::CrashTrialsReport r =
            kesto5::test::runCrashTrials(dir, std::min(1000, trials - done), seed + static_cast<unsigned long long>(round), 12000);
        done += r.trials;
        confirmed += r.confirmedSaves;
        interrupted += r.interruptedSaves;
        failure = r.failure;
        std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(pattern);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d trials in %.1f s: %d confirmed saves, %d kills inside a save\n", done, seconds, confirmed, interrupted);
    if (!failure.empty()) {
        std::printf("FAILED: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
