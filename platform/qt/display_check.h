#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace kesto5 {

// What the display check asks of the system; the real answers in DisplayCheck, others
// in tests.
struct DisplayProbes {
    // The value of an environment variable, null when it is unset.
    std::function<const char*(const char* name)> environment;
    // Whether Qt's platform plugin of that name ("xcb", "wayland") is installed.
    std::function<bool(std::string_view platform)> pluginInstalled;
    // Why no Wayland compositor can be reached, as a predicate; nothing when one can.
    std::function<std::optional<std::string>()> wayland;
    // The same for an X server and its screen.
    std::function<std::optional<std::string>()> x11;
};

// The platforms Qt would try, in its order: QT_QPA_PLATFORM's list when it is set;
// otherwise Wayland first when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is wayland,
// then X11. Each as QT_QPA_PLATFORM names it, options included ("xcb", "wayland").
std::vector<std::string> qtPlatformOrder(const DisplayProbes& probes);

struct DisplayChoice {
    std::string platform;                // the first of Qt's platforms that can show a window
    std::optional<std::string> problem;  // why none can; the platform is then empty
};

// The first platform of qtPlatformOrder that can be used: its plugin is installed and
// its display can be reached. Platforms other than Wayland and X11 (offscreen, vnc)
// are left to tell for themselves.
DisplayChoice chooseDisplay(const DisplayProbes& probes);

// Whether the desktop window can be shown, asked before the toolkit starts: without a
// usable display Qt ends the process with an abort and lines of its own. Where the
// first of Qt's platforms cannot be used and a later one can (a Wayland session whose
// compositor is gone, with an X server still there), QT_QPA_PLATFORM is set to the
// later one, so that Qt does not try the first and warn.
//
// An X connection stays open while the object lives: an X server with no other client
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
