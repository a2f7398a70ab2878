#include "store/checked_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/file_descriptor.h"

namespace kesto5 {

namespace {

// The file system's change times can be as coarse as two seconds (and a clock tick on
// others): a file must have been still for longer than that before its check is noted.
constexpr std::int64_t kQuietSeconds = 3;
constexpr std::size_t kHeaderBytes = 100;

// An image: the magic, the format, the lengths of the path and the content, the stamp,
// the path, the content, then a checksum of all before it; numbers little-endian. A
// new form of image or of its content raises the format, and old images are ignored.
constexpr unsigned char kImageMagic[8] = {'K', '5', 'A', 'Z', 'I', 'M', 'G', '\n'};
constexpr std::uint32_t kImageFormat = 1;
constexpr std::size_t kStampBytes = 7 * 8 + 3 * 4;
constexpr std::size_t kImageHeadBytes = sizeof kImageMagic + 3 * 4 + kStampBytes;  // up to the path
constexpr std::size_t kChecksumBytes = 8;
// Far more than the largest store's rows take; anything longer is not read.
constexpr std::size_t kMaxImageBytes = std::size_t{1} << 22;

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

// Each writes at `p` and gives the byte after.
std::uint8_t* put32(std::uint8_t* p, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) *p++ = static_cast<std::uint8_t>(v >> shift);
    return p;
}
std::uint8_t* put64(std::uint8_t* p, std::uint64_t v) { return put32(put32(p, static_cast<std::uint32_t>(v)), static_cast<std::uint32_t>(v >> 32)); }
std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint64_t get64(const std::uint8_t* p) { return get32(p) | std::uint64_t{get32(p + 4)} << 32; }

// Against a cache file damaged or cut short, not against a hand that means harm (which
// could as well write the store): each step is a bijection of the state, so a change
// within one word is always seen.
std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
    const auto step = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) step(get64(bytes.data() + i));
    std::uint64_t tail = 0;
    for (int shift = 0; i < bytes.size(); ++i, shift += 8) tail |= std::uint64_t{bytes[i]} << shift;
    step(tail);
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

std::uint8_t* putStamp(std::uint8_t* p, const FileStamp& s) {
    for (const std::uint64_t v : {s.device, s.inode, s.size, static_cast<std::uint64_t>(s.modifiedSeconds),
                                  static_cast<std::uint64_t>(s.modifiedNanoseconds), static_cast<std::uint64_t>(s.changedSeconds),
                                  static_cast<std::uint64_t>(s.changedNanoseconds)})
        p = put64(p, v);
    for (const std::uint32_t v : {s.changeCounter, s.pageCount, s.validFor}) p = put32(p, v);
    return p;
}

// Written beside and renamed over, so that a reader sees a whole file or none; private
// to the user, as mkstemp makes it.
void replaceFile(const std::string& file, std::string_view content) {
    std::string temporary = file + ".XXXXXX";
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (!fd.valid()) return;
    const bool written = writeAll(fd.get(), content) && fd.close();
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) ::unlink(temporary.c_str());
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

std::vector<std::uint8_t> storeImageBytes(const std::string& path, const FileStamp& stamp,
                                          std::span<const std::uint8_t> content) {
    std::vector<std::uint8_t> out(kImageHeadBytes + path.size() + content.size() + kChecksumBytes);
    std::uint8_t* p = std::copy(std::begin(kImageMagic), std::end(kImageMagic), out.data());
    p = put32(p, kImageFormat);
    p = put32(p, static_cast<std::uint32_t>(path.size()));
    p = put32(p, static_cast<std::uint32_t>(content.size()));
    p = putStamp(p, stamp);
    p = std::copy(path.begin(), path.end(), p);
    p = std::copy(content.begin(), content.end(), p);
    put64(p, checksumOf(std::span<const std::uint8_t>(out.data(), static_cast<std::size_t>(p - out.data()))));
    return out;
}

std::optional<std::span<const std::uint8_t>> storeImageContent(std::span<const std::uint8_t> bytes, const std::string& path,
                                                               const FileStamp& stamp) {
    if (bytes.size() < kImageHeadBytes + kChecksumBytes || bytes.size() > kMaxImageBytes) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kImageMagic, sizeof kImageMagic) != 0 || get32(p + 8) != kImageFormat) return std::nullopt;
    const std::size_t pathBytes = get32(p + 12), contentBytes = get32(p + 16);
    // Each length alone is below the bound, so their sum cannot wrap.
    if (pathBytes > kMaxImageBytes || contentBytes > kMaxImageBytes ||
        bytes.size() != kImageHeadBytes + pathBytes + contentBytes + kChecksumBytes)
        return std::nullopt;
    std::uint8_t wanted[kStampBytes];
    putStamp(wanted, stamp);
    if (std::memcmp(p + kImageHeadBytes - kStampBytes, wanted, kStampBytes) != 0 || pathBytes != path.size() ||
        std::memcmp(p + kImageHeadBytes, path.data(), pathBytes) != 0)
        return std::nullopt;
    const std::size_t checksumAt = bytes.size() - kChecksumBytes;
    if (get64(p + checksumAt) != checksumOf(bytes.first(checksumAt))) return std::nullopt;
    return bytes.subspan(kImageHeadBytes + pathBytes, contentBytes);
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

void CheckedStamps::remember(const std::string& path, const FileStamp& stamp, std::int64_t nowSeconds,
                             std::optional<std::span<const std::uint8_t>> image) const {
    if (directory_.empty() || nowSeconds - stamp.changedSeconds < kQuietSeconds ||
        nowSeconds - stamp.modifiedSeconds < kQuietSeconds)
        return;
    if (!makePrivateDirectories(directory_)) return;
    // The image first: it is used only beside a note of the same stamp.
    if (image) {
        const std::vector<std::uint8_t> bytes = storeImageBytes(path, stamp, *image);
        replaceFile(imageFile(path), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    replaceFile(noteFile(path), textOf(stamp));
}

std::optional<std::span<const std::uint8_t>> CheckedStamps::keptImage(const std::string& path, const FileStamp& stamp,
                                                                      std::vector<std::uint8_t>& bytes) const {
    if (!vouchFor(path, stamp)) return std::nullopt;
    const FileDescriptor fd(::open(imageFile(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uint64_t>(info.st_size) > kMaxImageBytes)
        return std::nullopt;
    // One byte more than it should hold tells a file that grew meanwhile.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != static_cast<std::size_t>(info.st_size)) return std::nullopt;
    bytes.resize(got);
    return storeImageContent(bytes, path, stamp);
}

}  // namespace kesto5
