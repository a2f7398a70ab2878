#pragma once

#include <optional>
#include <string>

struct xcb_connection_t;

namespace kesto5 {

// Whether the desktop window can be shown, asked before the toolkit starts: without a
// display Qt ends the process with an abort and lines of its own. Only the X11
// platform is asked, through libxcb, the library Qt's X11 platform itself connects
// with; other platforms (a Wayland session, or QT_QPA_PLATFORM naming one) are left to
// tell for themselves.
//
// The connection stays open while the object lives: an X server with no other client
// resets itself when the last one leaves, and a toolkit connecting during the reset
// fails. Keep it until the QApplication exists.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Why no window can be shown; nothing when one can, as far as can be told.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<std::string> problem_;
};

}  // namespace kesto5
