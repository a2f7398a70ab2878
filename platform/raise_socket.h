#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "base/file_descriptor.h"
#include "base/outcome.h"
#include "platform/activation_request.h"

namespace kesto5 {

// How a second start of the program reaches the first: a local socket next to the
// instance lock in the private runtime directory. The first makes it the moment it
// holds the lock, before the toolkit starts, so that a second start finds it there
// at once; where it is missing while the lock is held, it was removed.
std::string raiseSocketPath(const std::string& runtimeDirectory);

class RaiseSocket {
public:
    // Listens at `path`, in place of whatever a run that ended left there. Only the
    // holder of the instance lock may call it.
    static Outcome<RaiseSocket> open(const std::string& path);

    // Hands the listening descriptor over to whoever serves it, who closes it.
    int release();

private:
    explicit RaiseSocket(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

// The user of the process at the other end of a connected local socket; nothing when
// the kernel cannot tell.
std::optional<uid_t> peerUser(int fd);

// The running program's answer once it has done what was asked.
inline constexpr const char* kRaiseAnswer = "raised\n";

// Asks the run that listens at `socketPath` to bring its window forward with the
// tokens of `request`, and waits up to `patience` for its answer: it may have taken
// its lock and not yet have started its event loop. A socket that is not there, or
// that no one listens on, is looked for again only briefly, since it is made right
// after the lock.
Status askToRaise(const std::string& socketPath, const ActivationRequest& request,
                  std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace kesto5
