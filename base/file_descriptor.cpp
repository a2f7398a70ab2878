/*
 * A descriptor leaves its owner only through release(), which empties fd_ before the number is
 * handed on or closed, so one owner cannot close it twice. The free functions report failure
 * through errno.
 */
#include "base/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kesto5 {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDescriptor::close() noexcept {
    if (fd_ < 0) return true;
    // The number is forgotten even when the close fails: the system may already have given it to
    // another file, which a second close would hit.
    return ::close(release()) == 0;
}

void FileDescriptor::reset() noexcept {
    if (fd_ >= 0) ::close(release());
}

FileDescriptor openWithoutWaiting(const char* path, int flags, struct stat& info) {
    FileDescriptor fd(::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.valid() && ::fstat(fd.get(), &info) != 0) {
        // The close inside reset() may overwrite errno, and the caller needs the one from fstat.
        const int error = errno;
        fd.reset();
        errno = error;
    }
    return fd;
}

bool waitForData(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace kesto5
