#include "platform/qt/font_setup.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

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

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes fonts.conf into `directory` unless it already says the same. Several runs may
// start at once (tests in parallel), so the file is replaced in one rename.
bool writeConfiguration(const fs::path& directory, fs::path& file) {
    std::error_code ec;
    fs::create_directories(directory / "cache", ec);
    if (ec) return false;
    file = directory / "fonts.conf";
    const std::string text = configurationText(directory / "cache");
    if (fileText(file) == text) return true;
    const fs::path temporary = directory / ("fonts.conf." + std::to_string(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

fs::path userCacheDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "kesto5" / "fontconfig";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".cache" / "kesto5" / "fontconfig";
    return {};
}

// A directory only this process made, for when there is no cache directory to use: a
// fixed name in a shared temporary directory could be someone else's.
fs::path freshTemporaryDirectory() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / "kesto5-fontconfig-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

bool usePrivateFontConfiguration() {
    fs::path file;
    const fs::path cache = userCacheDirectory();
    if (cache.empty() || !writeConfiguration(cache, file)) {
        const fs::path temporary = freshTemporaryDirectory();
        if (temporary.empty() || !writeConfiguration(temporary, file)) return false;
    }
    return ::setenv("FONTCONFIG_FILE", file.c_str(), 1) == 0;
}

}  // namespace kesto5
