#pragma once

#include "app/cli.h"

namespace kesto5 {

// The desktop program: one main window until it is closed. A second start while one
// runs ends at once with exit code 0 and no window. `programName` is argv[0]; the
// toolkit sees no other argument, so that none of ours is taken for one of its own.
int runApplication(const char* programName, const WindowOptions& options);

}  // namespace kesto5
