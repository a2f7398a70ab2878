#pragma once

#include <string>

#include "base/outcome.h"

namespace kesto5 {

// A directory that only this user can reach: the place of the single-instance lock and
// of the socket through which a second start speaks to the first.
struct RuntimeDirectory {
    std::string path;
    // Why the usual place was passed over, for the user to hear once; empty when
    // nothing is amiss.
    std::string note;
};

// `runtimeDir` is the value of XDG_RUNTIME_DIR (null when unset). It is used when it
// is an absolute path to a directory of this user with mode 0700 that can be written;
// otherwise a directory of our own under `fallbackBase`: `kesto5-<uid>`, or, when
// someone else holds that name, `kesto5-<uid>-XXXXXX`, found again by its owner and
// mode. Fails, naming the causes, when no private place can be had.
Outcome<RuntimeDirectory> findRuntimeDirectory(const char* runtimeDir, const std::string& fallbackBase);

// The program's place: from XDG_RUNTIME_DIR, otherwise under /tmp. /tmp and not
// $TMPDIR, which can differ between two shells of one user and so split them into two
// places and two instances.
Outcome<RuntimeDirectory> findRuntimeDirectory();

}  // namespace kesto5
