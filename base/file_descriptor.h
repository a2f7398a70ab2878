#pragma once

#include <sys/stat.h>

#include <string_view>

namespace kesto5 {

// The one owner of an open file or socket: closed when the owner goes, handed on only
// by moving, so that no path of a function, early returns included, leaks one.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor up to a caller that closes it some other way.
    int release() noexcept;
    // Closes now; false (with errno) when the close reports a late write error, which
    // a writer must not ignore.
    bool close() noexcept;
    // Closes now, for a descriptor whose close has nothing left to report.
    void reset() noexcept;

private:
    int fd_ = -1;
};

// Opens `path` with `flags` so that the open itself never waits, as it would on a FIFO
// without a partner or on some devices, and tells in `info` what was opened, for the
// caller to refuse a kind of file before reading. Invalid (with errno) when the open or
// the look fails. The descriptor does not block until `waitForData` is called on it.
FileDescriptor openWithoutWaiting(const char* path, int flags, struct stat& info);

// Makes reads and writes on `fd` wait again, for a pipe or a device the user named on
// purpose; false (with errno) when that cannot be set.
bool waitForData(int fd);

// Writes all of `content`, going on after a short write or a signal; false (with errno)
// when a write fails.
bool writeAll(int fd, std::string_view content);

}  // namespace kesto5
