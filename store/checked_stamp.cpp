#include "store/checked_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_descriptor.h"

namespace kesto5 {

namespace {

// The file system's change times can be as coarse as two seconds (and a clock tick on
// others): a file must have been still for longer than that before its check is noted.
constexpr std::int64_t kQuietSeconds = 3;
constexpr std::size_t kHeaderBytes = 100;

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::string textOf(const FileStamp& s) {
    char text[256];
    std::snprintf(text, sizeof text, "%llu %llu %llu %lld %lld %lld %lld %lu %lu %lu\n",
                  static_cast<unsigned long long>(s.device), static_cast<unsigned long long>(s.inode),
                  static_cast<unsigned long long>(s.size), static_cast<long long>(s.modifiedSeconds),
                  static_cast<long long>(s.modifiedNanoseconds), static_cast<long long>(s.changedSeconds),
                  static_cast<long long>(s.changedNanoseconds), static_cast<unsigned long>(s.changeCounter),
                  static_cast<unsigned long>(s.pageCount), static_cast<unsigned long>(s.validFor));
    return text;
}

bool makePrivateDirectories(const std::string& dir) {
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        if (end != dir.size() && dir[end] != '/') continue;
        if (::mkdir(dir.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::optional<FileStamp> stampOf(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    unsigned char header[kHeaderBytes] = {};
    const bool read =
        ::fstat(fd.get(), &info) == 0 && ::read(fd.get(), header, sizeof header) == static_cast<ssize_t>(sizeof header);
    if (!read) return std::nullopt;
    FileStamp s;
    s.device = info.st_dev, s.inode = info.st_ino, s.size = static_cast<std::uint64_t>(info.st_size);
    s.modifiedSeconds = info.st_mtim.tv_sec, s.modifiedNanoseconds = info.st_mtim.tv_nsec;
    s.changedSeconds = info.st_ctim.tv_sec, s.changedNanoseconds = info.st_ctim.tv_nsec;
    s.changeCounter = bigEndian32(header + 24), s.pageCount = bigEndian32(header + 28), s.validFor = bigEndian32(header + 92);
    return s;
}

CheckedStamps CheckedStamps::userCache() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
        return CheckedStamps(std::string(xdg) + "/kesto5/checked-stores");
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return CheckedStamps(std::string(home) + "/.cache/kesto5/checked-stores");
    return CheckedStamps("");
}

std::string CheckedStamps::noteFile(const std::string& path) const {
    // Named by a hash of the store's path; the note holds the file's identity, so two
    // paths that share a name can only cost a check.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(hash));
    return directory_ + name;
}

bool CheckedStamps::vouchFor(const std::string& path, const FileStamp& stamp) const {
    if (directory_.empty()) return false;
    const FileDescriptor fd(::open(noteFile(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    char text[256];
    const ssize_t n = ::read(fd.get(), text, sizeof text);
    const std::string want = textOf(stamp);
    return n == static_cast<ssize_t>(want.size()) && std::memcmp(text, want.data(), want.size()) == 0;
}

void CheckedStamps::remember(const std::string& path, const FileStamp& stamp, std::int64_t nowSeconds) const {
    if (directory_.empty() || nowSeconds - stamp.changedSeconds < kQuietSeconds ||
        nowSeconds - stamp.modifiedSeconds < kQuietSeconds)
        return;
    if (!makePrivateDirectories(directory_)) return;
    // Written beside and renamed over, so that a reader sees a whole note or none.
    const std::string note = noteFile(path);
    std::string temporary = note + ".XXXXXX";
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (!fd.valid()) return;
    const bool written = writeAll(fd.get(), textOf(stamp)) && fd.close();
    if (!written || ::rename(temporary.c_str(), note.c_str()) != 0) ::unlink(temporary.c_str());
}

}  // namespace kesto5
