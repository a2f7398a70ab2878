#pragma once

namespace kesto5 {

// Qt warns on stderr when XDG_RUNTIME_DIR is unset, although nothing we draw needs that
// directory; a command that succeeds must leave stderr empty. This drops that one
// message and lets every other one through. Call before the application object exists.
void dropRuntimeDirectoryWarning();

}  // namespace kesto5
