#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "archive/draw.h"
#include "archive/draw_archive.h"

namespace kesto5 {

// The saved draws of a store in the form its image keeps them (CheckedStamps): runs of
// rows of consecutive indices, each run its first index and its length (16 bits each,
// little-endian), then six bytes a row, the cells as stored.
class SavedRowsImage {
public:
    // Adds a good row after those added, its index above theirs.
    void add(int historyIndex, const Draw& draw);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t runAt_ = 0;  // where the last run's header is
    int next_ = -1;          // the index that would carry the last run on
};

// `base` with the rows of `image` laid over it as a load lays them; none when the bytes
// are no such image, a row holds no draw, or the rows do not run on as a store's must.
std::optional<DrawArchive> archiveOfSavedRowsImage(std::span<const std::uint8_t> image, const DrawArchive& base);

}  // namespace kesto5
