#pragma once

#include <optional>
#include <string>

namespace kesto5 {

// Why the desktop window cannot be shown, or nothing when it can as far as can be told
// before the toolkit starts. Only the X11 platform is asked: without a display Qt ends
// the process with an abort and lines of its own, and libxcb, the library Qt's X11
// platform itself connects with, names the cause first. Other platforms (a Wayland
// session, or QT_QPA_PLATFORM naming one) are left to tell for themselves.
std::optional<std::string> displayProblem();

}  // namespace kesto5
