#include "platform/qt/font_setup.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file_descriptor.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace fs = std::filesystem;

namespace {

std::string configurationText(const fs::path& cacheDirectory) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<!-- Written by kesto5: only the DejaVu fonts, no user or system settings. -->\n"
           "<fontconfig>\n"
           "  <dir>"
        << kFontDirectory
        << "</dir>\n"
           "  <cachedir>"
        << cacheDirectory.string()
        << "</cachedir>\n"
           "  <match target=\"font\">\n"
           "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
           "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
           "  </match>\n"
           "</fontconfig>\n";
    return out.str();
}

// What a regular file holds; nothing for anything else, which a FIFO put in its place
// would otherwise turn into a start that never ends.
std::string fileText(const fs::path& file) {
    struct stat info {};
    const FileDescriptor fd = openWithoutWaiting(file.c_str(), O_RDONLY, info);
    std::string text;
    if (!fd.valid() || !S_ISREG(info.st_mode)) return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd.get(), buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Writes fonts.conf into `directory` unless it already says the same, and gives its
// path. Several runs may start at once (tests in parallel), so the file is replaced in
// one rename.
Outcome<fs::path> writeConfiguration(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory / "cache", ec);
    if (ec) return Failure{"cannot create " + shownPath((directory / "cache").string()) + ": " + ec.message()};
    const fs::path file = directory / "fonts.conf";
    const std::string text = configurationText(directory / "cache");
    if (fileText(file) == text) return file;
    const fs::path temporary = directory / ("fonts.conf." + std::to_string(::getpid()));
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    const auto cannotWrite = [&](const std::string& reason) {
        fs::remove(temporary, ec);
        return Failure{"cannot write " + shownPath(temporary.string()) + ": " + reason};
    };
    if (!out.valid() || !writeAll(out.get(), text) || !out.close()) return cannotWrite(std::strerror(errno));
    fs::rename(temporary, file, ec);
    if (ec) return cannotWrite(ec.message());
    return file;
}

fs::path userCacheDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "kesto5" / "fontconfig";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".cache" / "kesto5" / "fontconfig";
    return {};
}

// A directory only this process made, for when there is no cache directory to use: a
// fixed name in a shared temporary directory could be someone else's.
Outcome<fs::path> freshTemporaryDirectory() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return Failure{"no temporary directory: " + ec.message()};
    std::string pattern = (base / "kesto5-fontconfig-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return Failure{"cannot create " + shownPath(pattern) + ": " + std::strerror(errno)};
    return fs::path(pattern);
}

// Loads the configuration and makes it fontconfig's own, as fontconfig would when Qt
// first asks for a font, but without also reading the system's configuration templates
// (some fifty files that only fc-conflist lists): they were the most of loading the fonts
// before the first paint. Where it does not load, Qt loads it as before.
void loadConfiguration(const char* file) {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return;
    if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file), FcTrue) && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
}

}  // namespace

Status usePrivateFontConfiguration() {
    const fs::path cache = userCacheDirectory();
    Outcome<fs::path> file = cache.empty() ? Outcome<fs::path>(Failure{"no cache directory"}) : writeConfiguration(cache);
    if (!file) {
        const Outcome<fs::path> temporary = freshTemporaryDirectory();
        if (!temporary) return Failure{"the font configuration cannot be written: " + file.error() + "; " + temporary.error()};
        file = writeConfiguration(*temporary);
        if (!file) return Failure{"the font configuration cannot be written: " + file.error()};
    }
    if (::setenv("FONTCONFIG_FILE", file->c_str(), 1) != 0)
        return Failure{std::string("cannot set FONTCONFIG_FILE: ") + std::strerror(errno)};
    loadConfiguration(file->c_str());
    return {};
}

}  // namespace kesto5
