#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace kesto5 {

// What a second start hands the first with its request to come forward: the token the
// launcher gave it, without which a Wayland compositor, or an X11 window manager that
// prevents focus stealing, keeps the window where it is. Either may be empty.
struct ActivationRequest {
    std::string activationToken;  // XDG_ACTIVATION_TOKEN, on Wayland
    std::string startupId;        // DESKTOP_STARTUP_ID, on X11

    bool operator==(const ActivationRequest&) const = default;
};

// A token is 1 to kLongestToken printable ASCII characters without blanks: what
// launchers make, and what can stand in one line and in an X11 message unquoted.
inline constexpr std::size_t kLongestToken = 255;
// The longest request line, its line end included; a peer that sends more without a
// line end is not one of ours.
inline constexpr std::size_t kLongestRaiseRequest = 1024;

// The tokens this process was started with; a token that is not one by the rule above
// is left out.
ActivationRequest activationFromEnvironment();

// The one line a second start sends: "raise", then " NAME=VALUE" for each token it
// has, then a line end.
std::string raiseRequestLine(const ActivationRequest& request);

// The request in `line` (its line end included), sent by a process of user `sender`
// to this process of user `self`. Only the same user may ask; anything else is a
// failure that names what is wrong, and the caller answers nothing.
Outcome<ActivationRequest> parseRaiseRequest(std::string_view line, uid_t sender, uid_t self);

}  // namespace kesto5
