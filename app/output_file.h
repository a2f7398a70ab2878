#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace kesto5 {

// Writes `content` to the file a user named, the way a careful Unix tool does:
// - "-" is `standardOutput`;
// - a regular file or a new name is replaced all at once: a temporary file in the same
//   directory, synced, renamed over it, the directory synced; an existing file keeps its
//   mode and, where the process may set them, its owner and group. A file with more than
//   one name (a hard link) is rewritten in place instead, so that every name keeps it.
//   A file without write permission is refused;
// - a symbolic link leads to the file it points to, which is written by these rules;
// - anything else that exists (a FIFO, a device, a socket) is opened and written, never
//   replaced; a FIFO that no program reads from is refused rather than waited on;
// - a directory, or a name whose directory is missing, is refused;
// - so is the store of saved draws, `storeFiles` (the store, then the files SQLite keeps
//   beside it), under any name: through a link, as another hard link of it, or as a side
//   file not made yet; and so is any other store of this program (by the application id
//   in its header) and any file beside one.
// A failure leaves an existing file as it was and no temporary file behind; it is told
// in one line naming the path and the reason.
Status writeOutputFile(const std::string& path, std::string_view content, std::ostream& standardOutput,
                       std::span<const std::string> storeFiles = {});

}  // namespace kesto5
