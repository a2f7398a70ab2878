#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/file_descriptor.h"
#include "base/outcome.h"

namespace kesto5 {

// Tells that another run of the program is going on: a lock on the file kesto5.lock in
// the private runtime directory (see runtime_directory.h), held for as long as the
// InstanceLock lives. The kernel drops the lock when the process ends, so a run that
// crashed never keeps the next one from starting.
class InstanceLock {
public:
    struct Acquired;

    // The lock, or that another run holds it; fails when the lock file cannot be had
    // at all, and the program then runs without telling a second start.
    static Outcome<Acquired> acquire(const std::string& directory);
    static std::string lockFilePath(const std::string& directory);

    // The open lock file, for checking how it is held.
    int descriptor() const { return fd_.get(); }

private:
    // Closing the file drops the lock. The file itself stays: removing it would let a
    // third run lock a new file while a second still holds the old one.
    explicit InstanceLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

struct InstanceLock::Acquired {
    std::optional<InstanceLock> lock;  // empty when another run holds it
    std::string note;                  // what had to be put right on the way, if anything
};

}  // namespace kesto5
