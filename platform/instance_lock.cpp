#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kesto5 {

namespace {

constexpr const char* kLockFileName = "kesto5.lock";
// Rounds of looking again when the lock file's place changes under us.
constexpr int kRounds = 3;

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    return "not a regular file";
}

// Removes what stands where the lock file belongs. Only this user (or root) can put
// anything in the private directory, so it is ours to remove, never to follow or open.
// The directory's own lock keeps two starts from both removing: the second would take
// away the lock file that the first has just made and locked.
std::string clearPlace(const std::string& directory, const std::string& path, std::string& note) {
    const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return systemError("cannot open " + directory, errno);
    while (flock(dir, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const std::string error = systemError("cannot lock " + directory, errno);
        close(dir);
        return error;
    }
    std::string error;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const char* kind = kindOf(st.st_mode);
        if (S_ISDIR(st.st_mode)) error = path + " is a directory, not a lock file";
        else if (unlink(path.c_str()) != 0) error = systemError("cannot remove " + path + ", " + kind + ",", errno);
        else note = path + " was " + kind + ", not a lock file; made a new one";
    }
    close(dir);  // drops the directory's lock
    return error;
}

}  // namespace

std::string InstanceLock::lockFilePath(const std::string& directory) { return directory + "/" + kLockFileName; }

Outcome<InstanceLock::Acquired> InstanceLock::acquire(const std::string& directory) {
    std::string note;
    const std::string path = lockFilePath(directory);
    for (int round = 0; round < kRounds; ++round) {
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (std::string error = clearPlace(directory, path, note); !error.empty()) return Failure{error};
        }
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd < 0) {
            // Something other than a file took the place since we looked: look again.
            if (errno == ELOOP || errno == ENXIO || errno == EISDIR) continue;
            return Failure{systemError("cannot open " + path, errno)};
        }
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            close(fd);
            if (e == EWOULDBLOCK) return Acquired{std::nullopt, note};
            return Failure{systemError("cannot lock " + path, e)};
        }
        return Acquired{InstanceLock(fd), note};
    }
    return Failure{path + " keeps being replaced by something that is not a lock file"};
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
