#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/outcome.h"

class QLocalServer;
class QLocalSocket;

namespace kesto5 {

// How a second start of the program reaches the first: a local socket next to the
// instance lock in the private runtime directory. The first listens once it holds the
// lock; the second asks it to bring its window forward and ends.
std::string raiseSocketPath(const std::string& runtimeDirectory);

class RaiseListener {
public:
    // Starts listening at `socketPath`; `raise` runs, in the event loop, for every start
    // that asks. Only the holder of the instance lock may call it: it removes whatever a
    // run that ended left at that path.
    static Outcome<std::unique_ptr<RaiseListener>> listen(const std::string& socketPath, std::function<void()> raise);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

private:
    explicit RaiseListener(std::function<void()> raise);
    void serve(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    std::function<void()> raise_;
};

// Asks the run that listens at `socketPath` to raise its window and waits for its
// answer. The run may have taken its lock and not yet be listening, so a missing
// listener is tried again until `patience` runs out. Needs a QCoreApplication.
Status askToRaise(const std::string& socketPath, std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace kesto5
