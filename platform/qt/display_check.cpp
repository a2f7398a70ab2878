#include "platform/qt/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace kesto5 {

namespace {

// Qt's own choice when QT_QPA_PLATFORM is unset: X11, unless a Wayland display is there.
bool usesX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && platform[0] != '\0') {
        const std::string_view names(platform);  // "xcb", "xcb:option", "wayland;xcb"
        return names.substr(0, names.find_first_of(":;")) == "xcb";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland == nullptr || wayland[0] == '\0';
}

std::string causeOf(int error) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return "DISPLAY is not set";
    const std::string name = std::string("DISPLAY '") + display + "'";
    switch (error) {
        case XCB_CONN_CLOSED_PARSE_ERR: return name + " is not a display name";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return "the X server of " + name + " has no such screen";
        default: return "no X server at " + name + " lets this user connect";
    }
}

}  // namespace

DisplayCheck::DisplayCheck() {
    if (!usesX11()) return;
    connection_ = xcb_connect(nullptr, nullptr);
    if (const int error = xcb_connection_has_error(connection_); error != 0) problem_ = causeOf(error);
}

DisplayCheck::~DisplayCheck() {
    // A connection that failed is still to be freed this way.
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

}  // namespace kesto5
