// Any bytes as the store file: loading either lays valid draws over the archive or
// fails with one line and leaves the archive alone; it never changes the file and
// never creates another one beside it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "store/draw_store.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const std::string& dataDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-store-fuzz-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        check(mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }();
    // Registered after `dir` is built, so at exit the handler runs before that string is
    // destroyed.
    static const bool cleanedAtExit = std::atexit([] { std::filesystem::remove_all(dataDir()); }) == 0;
    (void)cleanedAtExit;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kesto5;
    static const DrawArchive& base = DrawArchive::builtIn();
    const std::string& dir = dataDir();
    // Clears what the previous input left, so that the file count at the end speaks for this input
    // alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    DrawStore store(dir);
    {
        // The block closes the stream, which flushes the bytes to disk before the load reads them.
        std::ofstream out(store.path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const Outcome<DrawArchive> loaded = store.load();
    if (loaded.ok()) {
        check(loaded->drawCount() >= base.drawCount());
        // An accepted archive must also survive a round trip through its own byte form.
        check(DrawArchive::fromBytes(loaded->toBytes()).ok());
        for (int i = 0; i < loaded->drawCount(); ++i) check(isValidDraw(loaded->historyDraw(i)));
    } else {
        check(loaded.error().starts_with(store.path() + ": "));
        check(loaded.error().find('\n') == std::string::npos);
    }

    std::ifstream in(store.path(), std::ios::binary);
    const std::vector<char> after{std::istreambuf_iterator<char>(in), {}};
    // Sizes are compared first, so std::equal cannot read past the end of `data`.
    check(after.size() == size && std::equal(after.begin(), after.end(), reinterpret_cast<const char*>(data)));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.exists() ? 1 : 0;
    // Just the store file itself: the load left nothing beside it, such as a journal.
    check(files == 1);
    return 0;
}
