#pragma once

#include "app/cli.h"

namespace kesto5 {

// The desktop program: one main window until it is closed. A second start while one
// runs asks it to bring its window forward and ends at once with exit code 0 and no
// window. Without a display it says so and ends with exit code 1. `programName` is
// argv[0]; the toolkit sees no other argument.
int runApplication(const char* programName, const WindowOptions& options);

}  // namespace kesto5
