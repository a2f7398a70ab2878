// Any bytes as the rows of the image kept beside a store's note, and as the whole image
// file: a load either lays the rows of a well-formed image over the archive, every one a
// valid draw, or ignores the image and reads the store as it is; it never fails on a
// good store, never changes it, and never takes the raw bytes for an image.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "store/checked_stamp.h"
#include "store/draw_store.h"
#include "store/saved_rows_image.h"

namespace {

using namespace kesto5;

void check(bool condition) {
    if (!condition) std::abort();
}

// A store of a correction and three new draws in a directory of its own, its cache there
// too, and the archive a load of it through SQLite gives.
struct Setting {
    std::string dir;
    std::string path;
    FileStamp stamp;
    DrawArchive fromSqlite;
};

const Setting& setting() {
    static const Setting s = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-image-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr);
        setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
        DrawStore store(pattern + "/data");
        check(store.saveAll(std::vector<StoredDraw>{{100, makeDraw(1, 2, 3, 4, 5, 6)},
                                                    {529, makeDraw(7, 8, 9, 10, 11, 12)},
                                                    {530, makeDraw(13, 14, 15, 16, 17, 18)},
                                                    {531, makeDraw(19, 20, 21, 22, 23, 24)}})
                  .ok());
        const Outcome<DrawArchive> loaded = store.load();
        check(loaded.ok());
        const std::optional<FileStamp> stamp = stampOf(store.path());
        check(stamp.has_value());
        return Setting{pattern, store.path(), *stamp, *loaded};
    }();
    static const bool cleanedAtExit = std::atexit([] { std::filesystem::remove_all(setting().dir); }) == 0;
    (void)cleanedAtExit;
    return s;
}

void writeImageFile(const std::string& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Setting& s = setting();
    const DrawArchive& base = DrawArchive::builtIn();
    const std::span<const std::uint8_t> bytes(data, size);
    const CheckedStamps cache = CheckedStamps::userCache();

    const std::optional<DrawArchive> laid = archiveOfSavedRowsImage(bytes, base);
    if (laid) {
        check(laid->drawCount() >= base.drawCount());
        check(DrawArchive::fromBytes(laid->toBytes()).ok());
        for (int i = 0; i < laid->drawCount(); ++i) check(isValidDraw(laid->historyDraw(i)));
    }

    // The bytes as the rows of an image kept as a read keeps one: the load is theirs
    // when they lay over the archive, the store's otherwise.
    cache.remember(s.path, s.stamp, s.stamp.changedSeconds + 60, bytes);
    Outcome<DrawArchive> loaded = DrawStore(std::filesystem::path(s.path).parent_path().string()).load();
    check(loaded.ok());
    check(loaded->toBytes() == (laid ? *laid : s.fromSqlite).toBytes());

    // The bytes as the whole file: never an image of this store.
    check(!storeImageContent(bytes, s.path, s.stamp));
    writeImageFile(cache.imageFile(s.path), bytes);
    cache.remember(s.path, s.stamp, s.stamp.changedSeconds + 60);
    loaded = DrawStore(std::filesystem::path(s.path).parent_path().string()).load();
    check(loaded.ok());
    check(loaded->toBytes() == s.fromSqlite.toBytes());
    check(stampOf(s.path) == s.stamp);
    return 0;
}
