#include "app/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

#include "base/file_descriptor.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace {

constexpr std::size_t kMaxInput = 64u << 20;

Failure cannotRead(const std::string& path, const std::string& reason) {
    return {"cannot read " + (path == "-" ? std::string("the standard input") : shownPath(path)) + ": " + reason};
}

}  // namespace

Outcome<std::string> readInputFile(const std::string& path, std::istream& standardInput) {
    std::string text;
    char buffer[65536];
    if (path == "-") {
        while (standardInput.read(buffer, sizeof buffer) || standardInput.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(standardInput.gcount()));
            if (text.size() > kMaxInput) return cannotRead(path, "it is larger than 64 MiB");
        }
        if (standardInput.bad()) return cannotRead(path, "a read failed");
        return text;
    }
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return cannotRead(path, std::strerror(errno));
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(path, std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxInput) return cannotRead(path, "it is larger than 64 MiB");
    }
    return text;
}

}  // namespace kesto5
