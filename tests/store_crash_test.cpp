#include <gtest/gtest.h>

#include <filesystem>

#include "store_crash_trials.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

int threadCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory() ? 1 : 0;
    return n;
}

// A process killed at any moment of a save loses no save it had confirmed, and leaves a
// sound store that loads. The longer run is bench/soak/store_crash_soak.
TEST(StoreCrash, KilledSavesLoseNothingConfirmed) {
    // A child forked from a process with other threads might find the allocator locked by
    // one of them; ctest runs each test in a process of its own, with the one thread.
    if (threadCount() != 1) GTEST_SKIP() << "run this test in a process of its own (as ctest does)";
    test::TempDir tmp;
    const test::CrashTrialsReport report = test::runCrashTrials(tmp / "kesto5", 300, 20240917, 12000);
    EXPECT_EQ(report.failure, "");
    EXPECT_EQ(report.trials, 300);
    // Kills must have landed inside saves, and saves must have been confirmed before
    // them, or the trials proved nothing. How many saves a trial confirms depends on how
    // busy the machine is, so only their presence is asked.
    EXPECT_GT(report.interruptedSaves, 0);
    EXPECT_GT(report.confirmedSaves, 0);
}

}  // namespace
}  // namespace kesto5
