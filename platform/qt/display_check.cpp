#include "platform/qt/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace kesto5 {

namespace {

// Qt's own choice when QT_QPA_PLATFORM is unset: X11, unless a Wayland session says
// otherwise.
bool usesX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && platform[0] != '\0') {
        const std::string_view names(platform);  // "xcb", "xcb:option", "wayland;xcb"
        return names.substr(0, names.find_first_of(":;")) == "xcb";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland == nullptr || wayland[0] == '\0';
}

}  // namespace

std::optional<std::string> displayProblem() {
    if (!usesX11()) return std::nullopt;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == 0) return std::nullopt;

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return "DISPLAY is not set";
    const std::string name = std::string("DISPLAY '") + display + "'";
    switch (error) {
        case XCB_CONN_CLOSED_PARSE_ERR: return name + " is not a display name";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return "the X server of " + name + " has no such screen";
        default: return "no X server at " + name + " lets this user connect";
    }
}

}  // namespace kesto5
