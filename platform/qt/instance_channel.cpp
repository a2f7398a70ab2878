#include "platform/qt/instance_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

namespace kesto5 {

namespace {

// A peer that has sent no whole request by then is dropped, so that a stuck or idle
// one never holds a connection for the rest of the run.
constexpr int kRequestPatienceMilliseconds = 2000;

}  // namespace

// One connection, until it has sent a line or has been dropped. Served on the plain
// socket, without Qt's network library: loading that library and the nine below it cost
// the window's start more than all of this.
class RaiseListener::Peer : public QObject {
public:
    Peer(RaiseListener& listener, FileDescriptor fd, uid_t user)
        : listener_(listener), fd_(std::move(fd)), user_(user), notifier_(fd_.get(), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readable(); });
        patience_.setSingleShot(true);
        QObject::connect(&patience_, &QTimer::timeout, this, [this] { end(); });
        patience_.start(kRequestPatienceMilliseconds);
    }

    // Closed at once and deleted once control is back in the event loop: it may be in
    // the middle of its own notifier's signal.
    void end() {
        notifier_.setEnabled(false);
        patience_.stop();
        fd_.reset();
        listener_.peers_.erase(this);
        deleteLater();
    }

private:
    void readable() {
        char buffer[512];
        for (;;) {
            const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
            if (n > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
                if (received_.size() > kLongestRaiseRequest) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            end();  // closed by the peer, or failed, before a whole line
            return;
        }
        const std::size_t lineEnd = received_.find('\n');
        if (lineEnd == std::string::npos) {
            if (received_.size() >= kLongestRaiseRequest) end();
            return;
        }
        // A line of at most kLongestRaiseRequest bytes, its end included; a longer one is
        // cut there and refused for it.
        const std::string_view line = std::string_view(received_).substr(0, std::min(lineEnd + 1, kLongestRaiseRequest));
        const Outcome<ActivationRequest> request = parseRaiseRequest(line, user_, ::geteuid());
        if (request) {
            listener_.raise_(*request);
            (void)!::send(fd_.get(), kRaiseAnswer, std::char_traits<char>::length(kRaiseAnswer), MSG_NOSIGNAL);
        }
        end();
    }

    RaiseListener& listener_;
    FileDescriptor fd_;
    uid_t user_;
    std::string received_;
    QSocketNotifier notifier_;
    QTimer patience_;
};

RaiseListener::RaiseListener(FileDescriptor socket, Raise raise)
    : socket_(std::move(socket)), spare_(::fcntl(socket_.get(), F_DUPFD_CLOEXEC, 0)), raise_(std::move(raise)) {}

RaiseListener::~RaiseListener() {
    // The peers that are left; those that ended are deleted by the event loop.
    for (Peer* peer : std::set<Peer*>(peers_)) delete peer;
}

Outcome<std::unique_ptr<RaiseListener>> RaiseListener::listen(RaiseSocket socket, Raise raise) {
    std::unique_ptr<RaiseListener> listener(new RaiseListener(FileDescriptor(socket.release()), std::move(raise)));
    if (!listener->socket_.valid()) return Failure{"cannot serve its socket: it is not open"};
    listener->notifier_ = std::make_unique<QSocketNotifier>(listener->socket_.get(), QSocketNotifier::Read);
    RaiseListener* self = listener.get();
    QObject::connect(self->notifier_.get(), &QSocketNotifier::activated, self->notifier_.get(), [self] { self->acceptAll(); });
    return listener;
}

void RaiseListener::acceptAll() {
    for (;;) {
        FileDescriptor peer(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!peer.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if ((errno == EMFILE || errno == ENFILE) && spare_.valid()) {
                // No descriptor is left to serve it: the spare one takes it in to close
                // it. The kernel says so whether or not one waits, so none taken ends it.
                spare_.reset();
                FileDescriptor taken(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
                const bool tookOne = taken.valid();
                taken.reset();
                spare_ = FileDescriptor(::fcntl(socket_.get(), F_DUPFD_CLOEXEC, 0));
                if (tookOne) continue;
            }
            return;  // none waiting (the socket does not block), or none can be taken now
        }
        // Only this user's processes are served; one the kernel cannot name is not.
        const std::optional<uid_t> sender = peerUser(peer.get());
        if (!sender) continue;
        peers_.insert(new Peer(*this, std::move(peer), *sender));
    }
}

}  // namespace kesto5
