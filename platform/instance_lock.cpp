#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kesto5 {

namespace {

constexpr const char* kLockFileName = "kesto5.lock";

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// /tmp is shared: the fallback directory must be ours, private, and not a link that
// someone else laid there for us.
bool usablePrivateDirectory(const std::string& dir, std::string* error) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = systemError("cannot create " + dir, errno);
        return false;
    }
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) {
        if (error) *error = systemError("cannot examine " + dir, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (error) *error = dir + " is not a private directory of this user";
        return false;
    }
    return true;
}

}  // namespace

std::string InstanceLock::lockFilePath(std::string* error) {
    // The runtime directory only counts when it is an absolute path, as its
    // definition requires.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + kLockFileName;
    const std::string dir = "/tmp/kesto5-" + std::to_string(geteuid());
    if (!usablePrivateDirectory(dir, error)) return {};
    return dir + "/" + kLockFileName;
}

InstanceLock::Attempt InstanceLock::acquire() {
    Attempt attempt;
    const std::string path = lockFilePath(&attempt.error);
    if (path.empty()) return attempt;

    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        attempt.error = systemError("cannot open " + path, errno);
        return attempt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        attempt.error = path + " is not a lock file of this user";
        close(fd);
        return attempt;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        if (e == EWOULDBLOCK) attempt.status = Status::heldElsewhere;
        else attempt.error = systemError("cannot lock " + path, e);
        return attempt;
    }
    attempt.status = Status::acquired;
    attempt.lock.emplace(InstanceLock(fd));
    return attempt;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Closing the file drops the lock. The file itself stays: removing it would let a
// third run lock a new file while a second still holds the old one.
InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace kesto5
