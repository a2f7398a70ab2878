#pragma once

namespace kesto5 {

// Qt warns on stderr about things that do not matter to us: an unset XDG_RUNTIME_DIR,
// or one whose mode or owner it does not like (no Qt file of ours lives there, and the
// lock finds a place of its own), and, on the offscreen platform, size hints it cannot
// pass on to a window manager it does not have. A command that succeeds must leave
// stderr empty, so these are dropped; every other message goes through. Call before the
// application object exists.
void dropHarmlessQtWarnings();

}  // namespace kesto5
