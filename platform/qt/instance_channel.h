#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/outcome.h"
#include "platform/activation_request.h"
#include "platform/raise_socket.h"

class QLocalServer;
class QLocalSocket;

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
    explicit RaiseListener(Raise raise);
    void serve(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    Raise raise_;
};

}  // namespace kesto5
