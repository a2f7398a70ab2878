#include "platform/runtime_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/file_descriptor.h"

namespace kesto5 {

namespace {

constexpr std::size_t kSuffixLength = 6;  // mkdtemp's XXXXXX

std::string errorText(int error) { return std::strerror(error); }

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Whether `path` is a private directory of ours; failing, what keeps it from being one,
// as a predicate ("does not exist"). Links are followed only where asked: the user's own
// XDG_RUNTIME_DIR may be one, but a link under a shared /tmp may be anyone's. A
// directory we have just made gets its mode, whatever the umask took away.
Status checkPrivate(const std::string& path, bool followLink, bool justMade = false) {
    struct stat st {};
    if (!followLink && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return Failure{"is a symbolic link"};
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    if (!fd.valid()) {
        if (errno == ENOENT) return Failure{"does not exist"};
        if (errno == ENOTDIR) return Failure{"is not a directory"};
        return Failure{"cannot be opened: " + errorText(errno)};
    }
    if (justMade) fchmod(fd.get(), 0700);
    if (fstat(fd.get(), &st) != 0) return Failure{"cannot be examined: " + errorText(errno)};
    if (st.st_uid != geteuid()) return Failure{"belongs to user " + std::to_string(st.st_uid)};
    if ((st.st_mode & 0777) != 0700) return Failure{"has mode " + modeText(st.st_mode) + ", not 0700"};
    // The mode bits say nothing of a read-only file system.
    if (faccessat(fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return Failure{"cannot be written: " + errorText(errno)};
    return {};
}

// The directories `<base>/<prefix>XXXXXX` that are private directories of ours, by name.
std::vector<std::string> madeDirectories(const std::string& base, const std::string& prefix) {
    std::vector<std::string> found;
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) continue;
        if (checkPrivate(base + "/" + name, false)) found.push_back(base + "/" + name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

// A directory of ours under `base`. The plain name `kesto5-<uid>` is made by one
// mkdir, so two starts at one moment meet in it. Only when someone else holds that name
// do we make one with a random suffix; such a directory, once made, stays the place, so
// that a start made then and one made after the plain name came free still meet.
Outcome<RuntimeDirectory> fallbackDirectory(const std::string& base) {
    const std::string plainName = "kesto5-" + std::to_string(geteuid());
    const std::string prefix = plainName + "-";
    if (const std::vector<std::string> made = madeDirectories(base, prefix); !made.empty())
        return RuntimeDirectory{made.front(), {}};

    const std::string plain = base + "/" + plainName;
    const bool justMade = mkdir(plain.c_str(), 0700) == 0;
    if (!justMade && errno != EEXIST) return Failure{"cannot create " + plain + ": " + errorText(errno)};
    const Status plainIsPrivate = checkPrivate(plain, false, justMade);
    if (plainIsPrivate) return RuntimeDirectory{plain, {}};
    const std::string& problem = plainIsPrivate.error();

    std::string own = base + "/" + prefix + std::string(kSuffixLength, 'X');
    if (mkdtemp(own.data()) == nullptr)
        return Failure{plain + " " + problem + ", and cannot create " + own + ": " + errorText(errno)};
    // A start at the same moment may have made one too: all take the first by name.
    if (const Status ownIsPrivate = checkPrivate(own, false, true); !ownIsPrivate)
        return Failure{plain + " " + problem + ", and " + own + " " + ownIsPrivate.error()};
    const std::vector<std::string> made = madeDirectories(base, prefix);
    const std::string chosen = made.empty() ? own : made.front();
    if (chosen != own) rmdir(own.c_str());
    return RuntimeDirectory{chosen, plain + " " + problem + "; using " + chosen + " instead"};
}

}  // namespace

Outcome<RuntimeDirectory> findRuntimeDirectory(const char* runtimeDir, const std::string& fallbackBase) {
    std::string passedOver;  // why XDG_RUNTIME_DIR is not used, when it is set
    if (runtimeDir != nullptr && runtimeDir[0] != '\0') {
        const std::string dir = runtimeDir;
        const Status usable = dir[0] == '/' ? checkPrivate(dir, true) : Status(Failure{"is not an absolute path"});
        if (usable) return RuntimeDirectory{dir, {}};
        passedOver = "XDG_RUNTIME_DIR " + dir + " " + usable.error();
    }
    Outcome<RuntimeDirectory> fallback = fallbackDirectory(fallbackBase);
    if (!fallback) return Failure{passedOver.empty() ? fallback.error() : passedOver + ", and " + fallback.error()};
    std::string& note = fallback->note;
    if (!passedOver.empty()) note = passedOver + (note.empty() ? "; using " + fallback->path + " instead" : "; " + note);
    return fallback;
}

Outcome<RuntimeDirectory> findRuntimeDirectory() { return findRuntimeDirectory(std::getenv("XDG_RUNTIME_DIR"), "/tmp"); }

}  // namespace kesto5
