#include "app/archive_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

namespace kesto5 {

std::string isoDate(const DrawDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

void writeArchiveCsv(const DrawArchive& archive, std::ostream& out) {
    out << "date,n1,n2,n3,n4,n5,bonus\n";
    for (int i = 0; i < archive.drawCount(); ++i) {
        out << isoDate(drawDateOf(i));
        for (const std::uint8_t cell : archive.historyDraw(i).cells) out << ',' << int{cell};
        out << '\n';
    }
}

namespace {

std::string describeErrno(const std::string& what) { return what + ": " + std::strerror(errno); }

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

}  // namespace

bool replaceFile(const std::string& path, std::string_view content, std::string& error) {
    std::string pattern = path + ".tmp.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = describeErrno("cannot create a file beside " + path);
        return false;
    }
    const std::string tempPath(name.data());

    // mkstemp makes the file private; give it the mode a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    if (!ok) error = describeErrno("cannot set the mode of " + tempPath);
    if (ok && !(ok = writeAll(fd, content))) error = describeErrno("cannot write " + tempPath);
    if (ok && !(ok = ::fsync(fd) == 0)) error = describeErrno("cannot write " + tempPath);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = describeErrno("cannot write " + tempPath);
    }
    if (ok && !(ok = std::rename(tempPath.c_str(), path.c_str()) == 0)) error = describeErrno("cannot replace " + path);
    if (!ok) ::unlink(tempPath.c_str());
    return ok;
}

}  // namespace kesto5
