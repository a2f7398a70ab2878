#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/activation_request.h"

class QWidget;

namespace kesto5 {

// The program's name in the X11 class of its window, as the desktop entry's
// StartupWMClass says: what a desktop matches the window to its entry by.
inline constexpr const char* kX11ClassName = "kesto5";

// Names the top-level `window` kesto5 in its X11 class (WM_CLASS), before it is first
// shown. Nothing on other platforms, where the desktop entry's name does that.
void setDesktopClass(QWidget& window);

// Brings `window` forward for a second start: un-minimized, raised and activated with
// the token the second start was given (XDG_ACTIVATION_TOKEN on Wayland, where
// QtWayland hands it to the compositor's xdg_activation_v1; DESKTOP_STARTUP_ID on X11,
// as _NET_STARTUP_ID, the launch time it carries for _NET_ACTIVE_WINDOW, and the end of
// the launcher's startup notification). A desktop that still keeps it back is asked to
// mark it as wanting attention.
void bringForward(QWidget& window, const ActivationRequest& request);

// The X server time a startup id carries at its end ("..._TIME12345"), the moment of the
// user's action that launched it; nothing when it carries none.
std::optional<std::uint32_t> startupTime(std::string_view startupId);

// The startup notification message that ends the launch of `startupId`.
std::string startupRemoveMessage(std::string_view startupId);

}  // namespace kesto5
