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
#include "platform/raise_socket.h"
#include "store/draw_store.h"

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

    // Starts the program with `arguments` (none: the default store); its standard error
    // goes to `stderrFile`.
    pid_t start(const fs::path& stderrFile, std::vector<std::string> arguments = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(KESTO5_BINARY)};
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, KESTO5_BINARY, &actions, nullptr, argv.data(), environ);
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
TEST_F(Application, ASecondStartAsksTheRunningOneToRaiseItsWindowWithItsToken) {
    Outcome<InstanceLock::Acquired> lock = InstanceLock::acquire(runtime_);
    ASSERT_TRUE(lock) << lock.error();
    ASSERT_TRUE(lock->lock.has_value());
    std::ofstream(raiseSocketPath(runtime_)) << "left behind";
    Outcome<RaiseSocket> socket = RaiseSocket::open(raiseSocketPath(runtime_));
    ASSERT_TRUE(socket.ok()) << socket.error();
    std::vector<ActivationRequest> raised;
    Outcome<std::unique_ptr<RaiseListener>> listener = RaiseListener::listen(
        std::move(*socket), [&raised](const ActivationRequest& request) { raised.push_back(request); });
    ASSERT_TRUE(listener.ok()) << listener.error();

    setenv("XDG_ACTIVATION_TOKEN", "launcher-token-1", 1);
    const pid_t second = start(runtime_ / "second.err");
    unsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(waitServing(second), 0);
    EXPECT_EQ(raised, (std::vector<ActivationRequest>{ActivationRequest{"launcher-token-1", ""}}));
    EXPECT_EQ(contents(runtime_ / "second.err"), "");
}

// The running program's socket was removed under it: the second start says so at once.
TEST_F(Application, ASecondStartThatCannotReachTheFirstSaysSoInOneLine) {
    Outcome<InstanceLock::Acquired> lock = InstanceLock::acquire(runtime_);
    ASSERT_TRUE(lock) << lock.error();
    ASSERT_TRUE(lock->lock.has_value());
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(waitServing(start(runtime_ / "second.err")), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1));
    EXPECT_EQ(contents(runtime_ / "second.err"), "kesto5: another instance is running, but cannot reach it: its socket " +
                                                     raiseSocketPath(runtime_) + " is gone\n");
}

// A FIFO where SQLite keeps the store's journal would hold any open of it; the window
// says so at its start, as every subcommand does, and runs on the built-in draws.
TEST_F(Application, AFifoBesideTheStoreIsToldAtTheStart) {
    const fs::path data = runtime_ / "data";
    fs::create_directories(data);
    ASSERT_TRUE(DrawStore(data.string()).save(529, makeDraw(1, 2, 3, 4, 5, 6)));
    ASSERT_EQ(mkfifo((data / "draws.sqlite-journal").c_str(), 0600), 0);
    const fs::path err = runtime_ / "fifo.err";
    const pid_t pid = start(err, {"--data-dir", data.string()});
    const std::string line = "kesto5: " + (data / "draws.sqlite").string() + ": beside it lies " +
                             (data / "draws.sqlite-journal").string() + ", which is not a regular file\n";
    // A generous bound: the line comes as the window starts.
    for (int i = 0; i < 2000 && contents(err).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(contents(err), line);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the window runs on without the store";
}

// With no display the program says so in one line and ends, before the toolkit could
// abort it with lines of its own: no X server, and a Wayland compositor that is gone.
TEST_F(Application, WithoutADisplayTheProgramSaysSoAndEnds) {
    const std::string gone = (runtime_ / "wayland-gone").string();
    // Where Qt's Wayland platform is not installed, that is the reason instead.
    const std::string noCompositor = "no Wayland compositor answers at WAYLAND_DISPLAY '" + gone + "'";
    const std::string noPlugin = "Qt's Wayland platform is not installed (package qt6-wayland)";
    const struct {
        const char* display;  // null: unset
        bool wayland;         // WAYLAND_DISPLAY names a socket no one listens on
        std::string cause;
    } cases[] = {
        {nullptr, false, "DISPLAY is not set"},
        {"", false, "DISPLAY is not set"},
        {"no display", false, "DISPLAY 'no display' is not a display name"},
        {nullptr, true, "WAYLAND, and DISPLAY is not set"},
        {"no display", true, "WAYLAND, and DISPLAY 'no display' is not a display name"},
    };
    const char* saved = std::getenv("DISPLAY");
    const std::string savedDisplay = saved ? saved : "";
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("XDG_SESSION_TYPE");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(unset)") + (c.wayland ? " with Wayland" : ""));
        if (c.display) setenv("DISPLAY", c.display, 1);
        else unsetenv("DISPLAY");
        if (c.wayland) setenv("WAYLAND_DISPLAY", gone.c_str(), 1);
        else unsetenv("WAYLAND_DISPLAY");
        const fs::path err = runtime_ / "no-display.err";
        EXPECT_EQ(waitServing(start(err)), 1);
        auto line = [&](const std::string& wayland) {
            std::string cause = c.cause;
            if (c.wayland) cause.replace(0, 7, wayland);
            return "kesto5: cannot open a display: " + cause + "; the subcommands (kesto5 --help) need none\n";
        };
        const std::string said = contents(err);
        EXPECT_TRUE(said == line(noCompositor) || said == line(noPlugin)) << said;
    }
    unsetenv("WAYLAND_DISPLAY");
    if (saved) setenv("DISPLAY", savedDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace kesto5
