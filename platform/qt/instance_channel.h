#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/file_descriptor.h"
#include "base/outcome.h"
#include "platform/activation_request.h"
#include "platform/raise_socket.h"

class QSocketNotifier;

namespace kesto5 {

// The running program's end of the socket a second start speaks through
// (raise_socket.h): it serves the requests in the event loop.
class RaiseListener {
public:
    using Raise = std::function<void(const ActivationRequest&)>;

    // Serves `socket`; `raise` runs, in the event loop, for every request of this user
    // that is one of ours. Needs the application object.
    static Outcome<std::unique_ptr<RaiseListener>> listen(RaiseSocket socket, Raise raise);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

private:
    class Peer;

    RaiseListener(FileDescriptor socket, Raise raise);
    void acceptAll();

    FileDescriptor socket_;
    // Kept free for the moment the program has no descriptor left: a start that waits
    // is then taken in and closed, rather than left waiting while its notifier fires
    // again and again.
    FileDescriptor spare_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::set<Peer*> peers_;  // the connections being served, owned here
    Raise raise_;
};

}  // namespace kesto5
