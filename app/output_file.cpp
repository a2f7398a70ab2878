#include "app/output_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <random>

#include "base/file_descriptor.h"
#include "base/shown_text.h"
#include "store/store_file.h"

namespace kesto5 {

namespace {

// Linux's own limit on the links followed in one lookup.
constexpr int kMaxLinkHops = 40;

struct Target {
    const std::string& shownPath;  // the name as the user gave it
    std::string path;              // the name written, links followed
};

Failure failure(const Target& target, const std::string& reason) {
    return {"cannot write " + shownPath(target.shownPath) + ": " + reason};
}
Failure failure(const Target& target, int error) { return failure(target, std::strerror(error)); }

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a chain of symbolic links ends at (which need not exist yet).
Outcome<std::string> followLinks(const Target& target) {
    std::string path = target.path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::array<char, 4096> link{};
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return failure(target, errno);
        if (static_cast<std::size_t>(n) == link.size()) return failure(target, ENAMETOOLONG);
        const std::string next(link.data(), static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : directoryOf(path) + "/" + next;
    }
    return failure(target, ELOOP);
}

// A FIFO, a device or a socket: written where it stands.
Status writeInPlace(const Target& target, std::string_view content, const struct stat& seen) {
    FileDescriptor fd;
    if (S_ISSOCK(seen.st_mode)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (target.path.size() >= sizeof address.sun_path) return failure(target, ENAMETOOLONG);
        std::memcpy(address.sun_path, target.path.c_str(), target.path.size() + 1);
        fd = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.valid() || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return failure(target, errno);
    } else {
        // A FIFO that no program reads would hold the open forever.
        struct stat opened {};
        fd = openWithoutWaiting(target.path.c_str(), O_WRONLY | O_NOFOLLOW, opened);
        if (!fd.valid() && errno == ENXIO && S_ISFIFO(seen.st_mode))
            return failure(target, "it is a FIFO that no program reads from");
        if (!fd.valid()) return failure(target, errno);
        // What was opened must still be what was looked at, not a file put there since.
        if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino)
            return failure(target, "it was replaced while being opened");
        if (!waitForData(fd.get())) return failure(target, errno);
    }
    if (!writeAll(fd.get(), content) || !fd.close()) return failure(target, errno);
    return {};
}

// A file with more than one name keeps its inode, so that every name sees the new text.
// Room is reserved first, so a full disk fails before the old text is touched.
Status rewriteInPlace(const Target& target, std::string_view content, const struct stat& seen) {
    struct stat opened {};
    FileDescriptor fd = openWithoutWaiting(target.path.c_str(), O_WRONLY | O_NOFOLLOW, opened);
    if (!fd.valid()) return failure(target, errno);
    if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino)
        return failure(target, "it was replaced while being opened");
    const auto size = static_cast<off_t>(content.size());
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
        return failure(target, errno);
    if (!writeAll(fd.get(), content) || ::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0 ||
        !fd.close())
        return failure(target, errno);
    return {};
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The store file or one of its side files that `path` (links followed) names: the same
// file where both exist, else the same name in the same directory.
const std::string* storeFileNamed(const std::string& path, std::span<const std::string> storeFiles) {
    struct stat target {}, targetDir {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    const bool dirExists = ::stat(directoryOf(path).c_str(), &targetDir) == 0;
    for (const std::string& file : storeFiles) {
        struct stat kept {}, keptDir {};
        if (exists && ::stat(file.c_str(), &kept) == 0 && sameFile(kept, target)) return &file;
        if (dirExists && baseNameOf(file) == baseNameOf(path) && ::stat(directoryOf(file).c_str(), &keptDir) == 0 &&
            sameFile(keptDir, targetDir))
            return &file;
    }
    return nullptr;
}

// A short name, so that a target name of the longest legal length still leaves room.
std::string temporaryName(const std::string& directory) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device random;
    std::string name = directory + "/.kesto5-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

Status replaceAtOnce(const Target& target, std::string_view content, const struct stat* existing) {
    const std::string directory = directoryOf(target.path);
    std::string temporary;
    FileDescriptor fd;
    // An existing file's mode is set once the file is ours alone; a new one gets the
    // mode the umask gives.
    const mode_t createMode = existing ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temporary = temporaryName(directory);
        fd = FileDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
        if (!fd.valid() && errno != EEXIST) break;
    }
    if (!fd.valid()) {
        if (errno == ENOENT) return failure(target, "its directory " + shownPath(directory) + " does not exist");
        return failure(target, errno);
    }
    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return failure(target, error);
    };
    if (existing) {
        // Only root may give a file away; a user may still keep its group.
        if (::fchown(fd.get(), existing->st_uid, existing->st_gid) != 0) (void)::fchown(fd.get(), -1, existing->st_gid);
        if (::fchmod(fd.get(), existing->st_mode & 07777) != 0) return fail(errno);
    }
    if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0) return fail(errno);
    if (!fd.close()) return fail(errno);
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) return fail(errno);
    // The new name must last too; some file systems cannot sync a directory and say so.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && ::fsync(dir.get()) != 0 && errno != EINVAL) return failure(target, errno);
    return {};
}

}  // namespace

Status writeOutputFile(const std::string& path, std::string_view content, std::ostream& standardOutput,
                       std::span<const std::string> storeFiles) {
    if (path == "-") {
        standardOutput.write(content.data(), static_cast<std::streamsize>(content.size()));
        standardOutput.flush();
        if (!standardOutput) return Failure{"cannot write the standard output"};
        return {};
    }
    Target target{path, path};
    if (path.empty()) return Failure{"cannot write '': the file name is empty"};
    target.path = KESTO5_TRY(followLinks(target));
    if (const std::string* kept = storeFileNamed(target.path, storeFiles)) {
        const bool store = kept == &storeFiles.front();
        return failure(target, std::string(store ? "it is " : "it is a file SQLite keeps beside ") +
                                   "the store of saved draws, " + shownPath(storeFiles.front()));
    }

    // Any other store of this program too, whichever store the command reads.
    if (const std::optional<std::string> store = storeAtOrBeside(target.path)) {
        const bool itself = *store == target.path;
        return failure(target, std::string(itself ? "it is " : "it is a file SQLite keeps beside ") +
                                   "a store of saved draws of this program" + (itself ? "" : ", " + shownPath(*store)));
    }

    struct stat st {};
    if (::lstat(target.path.c_str(), &st) != 0) {
        if (errno == ENOENT) return replaceAtOnce(target, content, nullptr);
        return failure(target, errno);
    }
    if (S_ISDIR(st.st_mode)) return failure(target, EISDIR);
    if (!S_ISREG(st.st_mode)) return writeInPlace(target, content, st);
    // A rename needs only the directory's permission; the file's own must be asked.
    // Root passes every permission check, so a file without any write bit is kept too.
    if ((st.st_mode & 0222) == 0) return failure(target, "the file is read-only");
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return failure(target, errno);
    if (st.st_nlink > 1) return rewriteInPlace(target, content, st);
    return replaceAtOnce(target, content, &st);
}

}  // namespace kesto5
