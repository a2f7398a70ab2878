// The desktop program as a process: one instance at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(Application, ASecondStartEndsAtOnceWhileOneRuns) {
    const fs::path runtime = fs::temp_directory_path() / ("kesto5-app-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    char* argv[] = {const_cast<char*>(KESTO5_BINARY), nullptr};
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, KESTO5_BINARY, nullptr, nullptr, argv, environ), 0);
    // The first run holds the lock once its lock file exists and is locked; wait for it.
    const fs::path lock = runtime / "kesto5.lock";
    for (int i = 0; i < 200 && !fs::exists(lock); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(lock));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // A second run that opened its window would be stopped by timeout, exit code 124.
    const int second = std::system(("timeout 20 '" + std::string(KESTO5_BINARY) + "' 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(second));
    EXPECT_EQ(WEXITSTATUS(second), 0);
    // Still running: the second start did not take over or end the first.
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);

    kill(first, SIGTERM);
    waitpid(first, &status, 0);
    fs::remove_all(runtime);
}

}  // namespace
