#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kesto5 {

// What tells a store file apart from any other and from itself before any change: the
// file system's identity and change times of the file, and the change counter, page
// count and version-valid-for number of its SQLite header. Any write to the file changes
// its change time, which no program can set back; SQLite's own commits change the
// counter as well.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    std::uint32_t changeCounter = 0, pageCount = 0, validFor = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` with the first 100 bytes of it, nothing when either
// cannot be read.
std::optional<FileStamp> stampOf(const std::string& path);

// The bytes of an image of the store at `path` with `stamp`: `content` (what a read found
// there, in the reader's own form), with the store's path and stamp, a format version
// and a checksum of it all.
std::vector<std::uint8_t> storeImageBytes(const std::string& path, const FileStamp& stamp,
                                          std::span<const std::uint8_t> content);
// The content of `bytes` when they are a whole image, of this format, of the store at
// `path` with exactly `stamp`, and its checksum is good; none for anything else.
std::optional<std::span<const std::uint8_t>> storeImageContent(std::span<const std::uint8_t> bytes, const std::string& path,
                                                               const FileStamp& stamp);

// Notes kept in the user's cache directory ($XDG_CACHE_HOME/kesto5/checked-stores, or
// ~/.cache/kesto5/checked-stores), one a store, of the stamp its file had when it was last
// found sound from end to end. A start that finds the same stamp knows the file has not
// changed since, and need not check all of it again. A note lost costs one check;
// the data directory is never written.
class CheckedStamps {
public:
    // In `directory`; an empty one keeps no notes at all.
    explicit CheckedStamps(std::string directory) : directory_(std::move(directory)) {}
    // The user's cache directory, or none when neither XDG_CACHE_HOME nor HOME is an
    // absolute path.
    static CheckedStamps userCache();

    // Whether the store at `path` was found sound with exactly this stamp.
    bool vouchFor(const std::string& path, const FileStamp& stamp) const;
    // Notes that the store at `path` was found sound with `stamp`, unless its file changed
    // too lately for its change time to tell a later change apart: within a few seconds
    // of `nowSeconds`. With `image`, what the read found there is kept beside the note.
    // A note or image that cannot be written is left unwritten.
    void remember(const std::string& path, const FileStamp& stamp, std::int64_t nowSeconds,
                  std::optional<std::span<const std::uint8_t>> image = std::nullopt) const;
    // The content of the image kept for the store at `path`, read into `bytes`, when the
    // note vouches for `stamp` and the image is whole and of this very file as it has
    // `stamp`; none otherwise, and the store must be read.
    std::optional<std::span<const std::uint8_t>> keptImage(const std::string& path, const FileStamp& stamp,
                                                           std::vector<std::uint8_t>& bytes) const;

    // Where the note and the image of the store at `path` are kept.
    std::string noteFile(const std::string& path) const;
    std::string imageFile(const std::string& path) const { return noteFile(path) + ".image"; }

private:
    std::string directory_;
};

}  // namespace kesto5
