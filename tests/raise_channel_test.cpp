// The socket through which a second start asks the running program to come forward:
// the tokens reach the running one, and nothing else gets an answer.

#include "platform/qt/instance_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kesto5 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr uid_t kNobody = 65534;

// Connects to `path`, sends `bytes` and returns all it is sent back until the other end
// closes; "(no connection)" when it cannot connect. Blocks; for a thread of its own.
std::string exchange(const std::string& path, const std::string& bytes, bool closeAfterSending) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "(no connection)";
    }
    const timeval patience{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (!bytes.empty()) (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (closeAfterSending) ::shutdown(fd, SHUT_WR);
    std::string got;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) got += "(still open)";
    ::close(fd);
    return got;
}

class RaiseChannel : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kesto5-channel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = raiseSocketPath(dir_);
    }
    void TearDown() override {
        listener_.reset();
        fs::remove_all(dir_);
    }

    void listen() {
        Outcome<RaiseSocket> socket = RaiseSocket::open(path_);
        ASSERT_TRUE(socket.ok()) << socket.error();
        Outcome<std::unique_ptr<RaiseListener>> listener =
            RaiseListener::listen(std::move(*socket), [this](const ActivationRequest& r) { raised_.push_back(r); });
        ASSERT_TRUE(listener.ok()) << listener.error();
        listener_ = std::move(*listener);
    }

    // Runs `peer` on a thread of its own while this thread's event loop serves it.
    template <typename Peer>
    auto served(Peer peer) {
        auto result = std::async(std::launch::async, peer);
        const auto bound = std::chrono::steady_clock::now() + 15s;
        while (result.wait_for(5ms) != std::future_status::ready && std::chrono::steady_clock::now() < bound)
            QCoreApplication::processEvents();
        return result.get();
    }

    fs::path dir_;
    std::string path_;
    std::unique_ptr<RaiseListener> listener_;
    std::vector<ActivationRequest> raised_;
};

TEST_F(RaiseChannel, TheTokensOfTheSecondStartReachTheRunningOne) {
    listen();
    const ActivationRequest request{"token-of-the-compositor", "launcher-1_TIME77"};
    const Status asked = served([&] { return askToRaise(path_, request); });
    ASSERT_TRUE(asked.ok()) << asked.error();
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_EQ(raised_.front(), request);
    // And a start that was given none.
    ASSERT_TRUE(served([&] { return askToRaise(path_, {}); }).ok());
    ASSERT_EQ(raised_.size(), 2u);
    EXPECT_EQ(raised_.back(), ActivationRequest{});
}

// Nothing that is not a request of ours is answered or raises the window; the
// connection is closed, also on a peer that says nothing at all.
TEST_F(RaiseChannel, WhatIsNotOneOfOurRequestsGetsNoAnswer) {
    listen();
    const struct {
        const char* what;
        std::string bytes;
        bool close;
    } cases[] = {
        {"empty, then closed", "", true},
        {"a line end alone", "\n", false},
        {"binary", "\x00\x01\x02raise\xff\n"s, false},
        {"an unknown field", "raise DISPLAY=:0\n", false},
        {"too long with a line end", "raise XDG_ACTIVATION_TOKEN=" + std::string(2000, 'a') + "\n", false},
        {"too long without one", std::string(4096, 'r'), false},
        {"silent", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(served([&] { return exchange(path_, c.bytes, c.close); }), "");
    }
    EXPECT_TRUE(raised_.empty());
    // The listener still serves a good request after all that.
    EXPECT_EQ(served([&] { return exchange(path_, "raise\n", false); }), kRaiseAnswer);
    EXPECT_EQ(raised_.size(), 1u);
}

// Another user who can reach the socket is still refused: the running program asks the
// kernel who is at the other end.
TEST_F(RaiseChannel, AnotherUsersRequestGetsNoAnswer) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
    listen();
    ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        const std::string got = exchange(path_, "raise\n", false);
        ::_exit(got.empty() ? 0 : got == "(no connection)" ? 2 : 1);
    }
    const int status = served([child] {
        int s = 0;
        ::waitpid(child, &s, 0);
        return s;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it was answered; 2: it could not connect; 3: it could not change user";
    EXPECT_TRUE(raised_.empty());
}

TEST_F(RaiseChannel, ASocketThatIsGoneIsToldWithinASecond) {
    Outcome<RaiseSocket> socket = RaiseSocket::open(path_);
    ASSERT_TRUE(socket.ok()) << socket.error();
    ASSERT_EQ(::unlink(path_.c_str()), 0);
    const auto start = std::chrono::steady_clock::now();
    const Status asked = askToRaise(path_, {});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.error(), "cannot reach it: its socket " + path_ + " is gone");
}

// A program that has used up its descriptors cannot serve a second start: the start is
// closed at once (it then says so), not left waiting while the program spins on it.
TEST_F(RaiseChannel, AtTheDescriptorLimitAWaitingStartIsClosed) {
    listen();
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(peer, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> taken;
    for (int fd; (fd = ::dup(peer)) >= 0;) taken.push_back(fd);
    ASSERT_EQ(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    char byte = 0;
    ssize_t got = -1;
    const auto bound = std::chrono::steady_clock::now() + 10s;
    while (got != 0 && std::chrono::steady_clock::now() < bound) {
        QCoreApplication::processEvents();
        got = ::recv(peer, &byte, 1, MSG_DONTWAIT);
    }
    for (const int fd : taken) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ::close(peer);
    EXPECT_EQ(got, 0) << "the waiting start was neither served nor closed";
    // With descriptors free again, a start is served as before.
    EXPECT_EQ(served([&] { return exchange(path_, "raise\n", false); }), kRaiseAnswer);
}

TEST_F(RaiseChannel, OpeningTakesThePlaceOfWhatARunThatEndedLeft) {
    { std::ofstream(path_) << "left behind"; }
    listen();
    EXPECT_EQ(served([&] { return exchange(path_, "raise\n", false); }), kRaiseAnswer);
}

}  // namespace
}  // namespace kesto5
