/*
 * Reads a whole input into one string, or returns a failure that names the input and the reason.
 * Named files and a standard input with a descriptor end in the same read loop; a bare stream has
 * its own. Both loops apply the same size limit.
 */
#include "app/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

#include "base/file_descriptor.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace {

// 64 * 2^20 = 67108864 bytes; the checks use >, so an input of exactly this size is accepted.
constexpr std::size_t kMaxInput = 64u << 20;
constexpr const char* kTooLarge = "it is larger than 64 MiB";

Failure cannotRead(const std::string& path, const std::string& reason) {
    return {"cannot read " + (path == "-" ? std::string("the standard input") : shownPath(path)) + ": " + reason};
}

// Reads `fd` to its end.
Outcome<std::string> readDescriptor(const std::string& path, int fd) {
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return cannotRead(path, std::strerror(errno));
    // Only a regular file's st_size tells its length; a pipe goes straight to the loop.
    if (S_ISREG(info.st_mode)) {
        if (static_cast<unsigned long long>(info.st_size) > kMaxInput) return cannotRead(path, kTooLarge);
        text.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(path, std::strerror(errno));
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, since a pipe gives no size beforehand and a file may grow
        // after fstat; text exceeds the limit by at most one buffer.
        if (text.size() > kMaxInput) return cannotRead(path, kTooLarge);
    }
}

}  // namespace

Outcome<std::string> readInputFile(const std::string& path, std::istream& standardInput, int standardInputFd) {
    if (path == "-") {
        if (standardInputFd >= 0) return readDescriptor(path, standardInputFd);
        std::string text;
        char buffer[65536];
        // A short last block makes read() fail yet leaves its bytes in the buffer: of 70000 bytes,
        // the second pass gets 4464, kept through gcount().
        while (standardInput.read(buffer, sizeof buffer) || standardInput.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(standardInput.gcount()));
            if (text.size() > kMaxInput) return cannotRead(path, kTooLarge);
        }
        if (standardInput.bad()) return cannotRead(path, "a read failed");
        return text;
    }
    if (path.empty()) return Failure{"cannot read '': the file name is empty"};
    // A FIFO that no program writes to would hold the open forever; opened without
    // waiting, it reads as empty. A pipe or a device named on purpose is then waited on.
    struct stat info {};
    const FileDescriptor fd = openWithoutWaiting(path.c_str(), O_RDONLY, info);
    if (!fd.valid()) return cannotRead(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return cannotRead(path, std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode) && !waitForData(fd.get())) return cannotRead(path, std::strerror(errno));
    return readDescriptor(path, fd.get());
}

}  // namespace kesto5
