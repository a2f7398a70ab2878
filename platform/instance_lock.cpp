#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/file_descriptor.h"

namespace kesto5 {

namespace {

constexpr const char* kLockFileName = "kesto5.lock";
// Rounds of looking again when the lock file's place changes under us.
constexpr int kRounds = 3;

Failure systemError(const std::string& what, int error) { return {what + ": " + std::strerror(error)}; }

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
// away the lock file that the first has just made and locked. Gives what was put right.
Outcome<std::string> clearPlace(const std::string& directory, const std::string& path) {
    const FileDescriptor dir(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return systemError("cannot open " + directory, errno);
    while (flock(dir.get(), LOCK_EX) != 0)
        if (errno != EINTR) return systemError("cannot lock " + directory, errno);
    // Closing the directory drops its lock.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::string();
    const char* kind = kindOf(st.st_mode);
    if (S_ISDIR(st.st_mode)) return Failure{path + " is a directory, not a lock file"};
    if (unlink(path.c_str()) != 0) return systemError("cannot remove " + path + ", " + kind + ",", errno);
    return path + " was " + kind + ", not a lock file; made a new one";
}

}  // namespace

std::string InstanceLock::lockFilePath(const std::string& directory) { return directory + "/" + kLockFileName; }

Outcome<InstanceLock::Acquired> InstanceLock::acquire(const std::string& directory) {
    std::string note;
    const std::string path = lockFilePath(directory);
    for (int round = 0; round < kRounds; ++round) {
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::string cleared = KESTO5_TRY(clearPlace(directory, path));
            if (!cleared.empty()) note = std::move(cleared);
        }
        FileDescriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
        if (!fd.valid()) {
            // Something other than a file took the place since we looked: look again.
            if (errno == ELOOP || errno == ENXIO || errno == EISDIR) continue;
            return systemError("cannot open " + path, errno);
        }
        if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return Acquired{std::nullopt, note};
            return systemError("cannot lock " + path, errno);
        }
        return Acquired{InstanceLock(std::move(fd)), note};
    }
    return Failure{path + " keeps being replaced by something that is not a lock file"};
}

}  // namespace kesto5
