#pragma once

#include <span>
#include <string>

#include "archive/draw_archive.h"
#include "base/outcome.h"
#include "store/stored_draw.h"

namespace kesto5 {

// The draws the user saved, in one SQLite file DIR/draws.sqlite: one row per history
// record, keyed by its index, with the six cells as entered and the time saved. Saves
// are whole transactions that reach the disk before they are confirmed; looking never
// writes, and nothing is created before the first save.
class DrawStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 2000;
    static constexpr const char* kFileName = "draws.sqlite";

    // $XDG_DATA_HOME/kesto5 when that is an absolute path, else $HOME/.local/share/kesto5.
    static Outcome<std::string> defaultDataDir();
    // The same from the two values (null when unset).
    static Outcome<std::string> dataDirFrom(const char* xdgDataHome, const char* home);

    explicit DrawStore(std::string dataDir);

    const std::string& dataDir() const { return dir_; }
    const std::string& path() const { return path_; }

    // Lays the stored rows over `archive` in index order: a row for a record that is
    // there replaces it, the others must run on from drawCount without a gap. A missing
    // store is no saved draws. On failure (an unreadable or damaged store, an unknown
    // schema, a bad row) `archive` is left as it was, the file is not touched, and the
    // error is the one line "PATH: reason".
    Status loadInto(DrawArchive& archive);

    // Stores one draw, in one transaction; the draw must be valid and its index within
    // the archive's limit (a broken caller throws std::logic_error).
    Status save(int historyIndex, const Draw& draw);
    // Stores many draws in one transaction: all of them or none. Nothing to store
    // touches nothing.
    Status saveAll(std::span<const StoredDraw> rows);

private:
    Status prepareFile();

    std::string dir_;
    std::string path_;
    // The file was there when loaded or has been saved to: a save that finds it gone
    // must not start a new store, which would hold only that draw.
    bool mustExist_ = false;
};

}  // namespace kesto5
