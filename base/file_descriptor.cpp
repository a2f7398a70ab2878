/*
 * Keeps one owner per descriptor by setting the old holder to -1 whenever the number is handed on
 * or closed, and writes whole buffers through a raw descriptor.
 */
#include "base/file_descriptor.h"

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
    // release() empties the owner before the close, so a failed close is not tried again by the
    // destructor.
    return ::close(release()) == 0;
}

void FileDescriptor::reset() noexcept {
    if (fd_ >= 0) ::close(release());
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
