// The desktop program as a process: one instance at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Whether process `pid` holds a flock on `file`, from /proc/locks
// ("1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF").
bool holdsFlock(pid_t pid, const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, device;
        long owner = 0;
        if (!(fields >> number >> kind >> advisory >> mode >> owner >> device) || kind != "FLOCK") continue;
        const std::size_t colon = device.rfind(':');
        if (owner == pid && colon != std::string::npos &&
            std::stoull(device.substr(colon + 1)) == static_cast<unsigned long long>(st.st_ino))
            return true;
    }
    return false;
}

TEST(Application, ASecondStartEndsAtOnceWhileOneRuns) {
    const fs::path runtime = fs::temp_directory_path() / ("kesto5-app-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    char* argv[] = {const_cast<char*>(KESTO5_BINARY), nullptr};
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, KESTO5_BINARY, nullptr, nullptr, argv, environ), 0);
    // However the test ends, the first run ends with it.
    struct Stop {
        pid_t pid;
        fs::path dir;
        ~Stop() {
            int status = 0;
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            fs::remove_all(dir);
        }
    } stop{first, runtime};
    // Wait until the first run holds its lock, as the kernel's lock table shows, without
    // touching the lock ourselves.
    const fs::path lock = runtime / "kesto5.lock";
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        held = holdsFlock(first, lock);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(held) << "the first run never took the lock";

    // A second run that opened its window would be stopped by timeout, exit code 124.
    const int second = std::system(("timeout 20 '" + std::string(KESTO5_BINARY) + "' 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(second));
    EXPECT_EQ(WEXITSTATUS(second), 0);
    // Still running: the second start did not take over or end the first.
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);
}

}  // namespace
