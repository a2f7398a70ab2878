/*
 * Implements both ends of a local stream socket through which a later start of the program asks
 * the running one to come forward. The running end binds and listens in RaiseSocket::open, then
 * gives the descriptor away with release. The asking end, askToRaise, connects with retries, sends
 * one request line and compares what comes back with kRaiseAnswer. Both build their address with
 * addressOf, so they refuse the same paths, and their failures name the path.
 */
#include "platform/raise_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

namespace kesto5 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSocketName = "kesto5.socket";
// Between taking the lock and listening the first run does nothing else, so a socket
// still missing after this long is gone.
constexpr std::chrono::milliseconds kFindPatience(300);
constexpr std::chrono::milliseconds kRetryPause(20);
constexpr int kBacklog = 8;

std::string systemError(int error) { return std::strerror(error); }

// Fails when the path does not fit a socket address.
bool addressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The closing null must fit as well, hence `>=`: where sun_path has 108 bytes, as on Linux,
    // 107 characters pass and 108 do not.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Rounded up, so that 0.4 ms left becomes a wait of 1 and not a poll that returns at once. A
// deadline already passed gives 0, because poll takes a negative timeout as no limit.
int milliseconds(Clock::duration d) {
    return static_cast<int>(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(d).count()));
}

// Repeats send, since one call may take only part of the bytes. MSG_NOSIGNAL turns a peer that
// hung up into an EPIPE failure instead of a SIGPIPE, which by default ends the process.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace

std::string raiseSocketPath(const std::string& runtimeDirectory) { return runtimeDirectory + "/" + kSocketName; }

Outcome<RaiseSocket> RaiseSocket::open(const std::string& path) {
    sockaddr_un address;
    if (!addressOf(path, address)) return Failure{"cannot listen at " + path + ": the path is too long for a socket"};
    RaiseSocket socket(FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)));
    if (!socket.fd_.valid()) return Failure{"cannot listen at " + path + ": " + systemError(errno)};
    // We hold the instance lock, so no one else listens here: what is in the way was
    // left by a run that ended.
    struct stat st {};
    // bind refuses a path that exists, so a leftover must go first. lstat looks at a link itself,
    // so the link is removed and not its target; a directory stays, and bind then fails.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    if (::bind(socket.fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.fd_.get(), kBacklog) != 0)
        return Failure{"cannot listen at " + path + ": " + systemError(errno)};
    return socket;
}

int RaiseSocket::release() { return fd_.release(); }

std::optional<uid_t> peerUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

Status askToRaise(const std::string& socketPath, const ActivationRequest& request, std::chrono::milliseconds patience) {
    const std::string where = " at " + socketPath;
    sockaddr_un address;
    if (!addressOf(socketPath, address)) return Failure{"cannot reach it" + where + ": the path is too long for a socket"};
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + patience;
    // With the default patience of 5 s the search for a listener ends after 300 ms; a patience of
    // 100 ms ends it after 100.
    const Clock::time_point findDeadline = start + std::min(patience, kFindPatience);

    FileDescriptor fd;
    for (;;) {
        fd = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.valid()) return Failure{"cannot reach it" + where + ": " + systemError(errno)};
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        // Saved before the descriptor is closed, since closing may change errno.
        const int error = errno;
        fd.reset();
        const bool notThere = error == ENOENT || error == ECONNREFUSED;
        if (!notThere && error != EAGAIN && error != EINTR) return Failure{"cannot reach it" + where + ": " + systemError(error)};
        if (Clock::now() >= findDeadline) {
            if (error == ENOENT) return Failure{"cannot reach it: its socket " + socketPath + " is gone"};
            if (error == ECONNREFUSED) return Failure{"cannot reach it: no one listens" + where};
            return Failure{"cannot reach it" + where + ": " + systemError(error)};
        }
        std::this_thread::sleep_for(kRetryPause);
    }

    std::string answer;
    if (!sendAll(fd.get(), raiseRequestLine(request))) return Failure{"cannot ask it" + where + ": " + systemError(errno)};
    const std::string_view expected = kRaiseAnswer;
    // A stream may split the answer, say into "rai" and "sed\n", so pieces are gathered until a
    // line end. The size test also stops the reading once more than the 7 bytes of kRaiseAnswer
    // are in, whatever they are.
    while (answer.find('\n') == std::string::npos && answer.size() <= expected.size()) {
        pollfd waiting{fd.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, milliseconds(deadline - Clock::now()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return Failure{"it did not answer" + where + " in time"};
        char buffer[64];
        const ssize_t got = ready < 0 ? -1 : ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{"it did not answer" + where + ": " + systemError(errno)};
        if (got == 0) return Failure{"it closed the connection" + where + " without an answer"};
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    if (answer != expected) return Failure{"it gave an answer that is not ours" + where};
    return {};
}

}  // namespace kesto5
