#pragma once

namespace kesto5 {

// The desktop program: one main window until it is closed. A second start while one
// runs ends at once with exit code 0 and no window.
int runApplication(int argc, char** argv);

}  // namespace kesto5
