// The desktop program as a process: one instance at a time, and a second start brings
// the first one's window forward.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_lock.h"
#include "platform/qt/instance_channel.h"

extern char** environ;

namespace kesto5 {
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

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A private runtime directory of the test's own, and the program started in it.
class Application : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kesto5-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        runtime_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override {
        for (const pid_t pid : running_) {
            int status = 0;
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        fs::remove_all(runtime_);
    }

    // Starts the program with no arguments; its standard error goes to `stderrFile`.
    pid_t start(const fs::path& stderrFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(KESTO5_BINARY), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, KESTO5_BINARY, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned == 0) running_.push_back(pid);
        return pid;
    }

    // Runs this process's event loop until `pid` ends, for at most a generous bound.
    // Returns its exit code, or -1 when it did not end by itself.
    int waitServing(pid_t pid) {
        for (int i = 0; i < 2000; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(running_, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    fs::path runtime_;
    std::vector<pid_t> running_;
};

TEST_F(Application, ASecondStartEndsAtOnceWhileOneRuns) {
    const pid_t first = start(runtime_ / "first.err");
    // Wait until the first run holds its lock, as the kernel's lock table shows, without
    // touching the lock ourselves.
    const fs::path lock = runtime_ / "kesto5.lock";
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        held = holdsFlock(first, lock);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(held) << "the first run never took the lock";

    // A second run that opened its window would be stopped by timeout, exit code 124.
    const fs::path secondErr = runtime_ / "second.err";
    const int second = std::system(("timeout 20 '" + std::string(KESTO5_BINARY) + "' 2>'" + secondErr.string() + "'").c_str());
    ASSERT_TRUE(WIFEXITED(second));
    EXPECT_EQ(WEXITSTATUS(second), 0);
    // It reached the first one: nothing to tell.
    EXPECT_EQ(contents(secondErr), "");
    // Still running: the second start did not take over or end the first.
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);
}

// The test plays the running program: it holds the lock and listens, over a socket file
// that a run which crashed left behind.
TEST_F(Application, ASecondStartAsksTheRunningOneToRaiseItsWindow) {
    Outcome<InstanceLock::Acquired> lock = InstanceLock::acquire(runtime_);
    ASSERT_TRUE(lock) << lock.error();
    ASSERT_TRUE(lock->lock.has_value());
    std::ofstream(raiseSocketPath(runtime_)) << "left behind";
    int raised = 0;
    Outcome<std::unique_ptr<RaiseListener>> listener =
        RaiseListener::listen(raiseSocketPath(runtime_), [&raised] { ++raised; });
    ASSERT_TRUE(listener.ok()) << listener.error();

    const pid_t second = start(runtime_ / "second.err");
    EXPECT_EQ(waitServing(second), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(contents(runtime_ / "second.err"), "");
}

TEST_F(Application, ASecondStartThatCannotReachTheFirstSaysSo) {
    const std::string path = raiseSocketPath(runtime_);
    const Status asked = askToRaise(path, std::chrono::milliseconds(0));
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.error().rfind("cannot reach it at " + path + ": ", 0), 0u) << asked.error();
}

// With no display the program says so in one line and ends, before the toolkit could
// abort it with lines of its own.
TEST_F(Application, WithoutADisplayTheProgramSaysSoAndEnds) {
    const struct {
        const char* display;  // null: unset
        const char* cause;
    } cases[] = {
        {nullptr, "DISPLAY is not set"},
        {"", "DISPLAY is not set"},
        {"no display", "DISPLAY 'no display' is not a display name"},
    };
    const char* saved = std::getenv("DISPLAY");
    const std::string savedDisplay = saved ? saved : "";
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        if (c.display) setenv("DISPLAY", c.display, 1);
        else unsetenv("DISPLAY");
        const fs::path err = runtime_ / "no-display.err";
        EXPECT_EQ(waitServing(start(err)), 1);
        EXPECT_EQ(contents(err), std::string("kesto5: cannot open a display: ") + c.cause +
                                     "; the subcommands (kesto5 --help) need none\n");
    }
    if (saved) setenv("DISPLAY", savedDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace kesto5
