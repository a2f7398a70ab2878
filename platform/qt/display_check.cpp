/*
 * Finds a Qt platform whose plugin is installed and whose display server answers, or explains why
 * none does. qtPlatformOrder lists the candidates and chooseDisplay takes the first that passes;
 * both see the system only through the probes they are given. The DisplayCheck constructor
 * supplies real ones and may then set QT_QPA_PLATFORM, so it has to run before the Qt application
 * object is created, which reads that variable. An X11 connection opened on the way stays open
 * until the destructor.
 */
#include "platform/qt/display_check.h"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kesto5 {

namespace {

struct PlatformPlugin {
    std::string_view name;     // as QT_QPA_PLATFORM names it
    std::string_view file;     // in a plugin directory's platforms/
    std::string_view package;  // the Debian package that has it
    std::string_view shown;    // for the user
};

// Names must match exactly. chooseDisplay uses the X11 probe for xcb and the Wayland probe for any
// other row, so a row for a third display system would need a probe of its own.
constexpr PlatformPlugin kPlugins[] = {
    {"xcb", "libqxcb.so", "qt6-qpa-plugins", "X11"},
    {"wayland", "libqwayland-generic.so", "qt6-wayland", "Wayland"},
    {"wayland-egl", "libqwayland-egl.so", "qt6-wayland", "Wayland"},
};

const PlatformPlugin* pluginOf(std::string_view platform) {
    for (const PlatformPlugin& p : kPlugins)
        if (p.name == platform) return &p;
    return nullptr;
}

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        // A missing separator counts as one at the end of the text, and empty parts are dropped:
        // "xcb;;wayland" split at ';' gives xcb and wayland.
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0) parts.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

// Where Qt looks for platform plugins, as far as it can be known before it starts.
bool installedPlugin(std::string_view platform) {
    const PlatformPlugin* plugin = pluginOf(platform);
    if (plugin == nullptr) return true;
    std::vector<std::filesystem::path> directories;
    // This variable is taken as a directory that holds the plugin files themselves, whereas the
    // entries of QT_PLUGIN_PATH and Qt's own path are searched in their platforms subdirectory.
    if (const char* own = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); isSet(own)) directories.emplace_back(own);
    if (const char* paths = std::getenv("QT_PLUGIN_PATH"); isSet(paths))
        for (const std::string& path : split(paths, ':')) directories.push_back(std::filesystem::path(path) / "platforms");
    directories.push_back(std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms");
    std::error_code ec;
    for (const auto& directory : directories)
        if (std::filesystem::exists(directory / plugin->file, ec)) return true;
    return false;
}

std::optional<std::string> waylandProblem() {
    // Only a trial, closed again at once. Given no name, the library goes by WAYLAND_DISPLAY and
    // falls back to wayland-0, which is why the messages below tell the two cases apart.
    wl_display* display = wl_display_connect(nullptr);
    if (display != nullptr) {
        wl_display_disconnect(display);
        return std::nullopt;
    }
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (isSet(name)) return std::string("no Wayland compositor answers at WAYLAND_DISPLAY '") + name + "'";
    return std::string("no Wayland compositor answers at wayland-0, and WAYLAND_DISPLAY is not set");
}

std::string x11Cause(int error) {
    const char* display = std::getenv("DISPLAY");
    if (!isSet(display)) return "DISPLAY is not set";
    const std::string name = std::string("DISPLAY '") + display + "'";
    switch (error) {
        case XCB_CONN_CLOSED_PARSE_ERR: return name + " is not a display name";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return "the X server of " + name + " has no such screen";
        default: return "no X server at " + name + " lets this user connect";
    }
}

}  // namespace

std::vector<std::string> qtPlatformOrder(const DisplayProbes& probes) {
    if (const char* chosen = probes.environment("QT_QPA_PLATFORM"); isSet(chosen)) return split(chosen, ';');
    std::vector<std::string> order;
    const char* session = probes.environment("XDG_SESSION_TYPE");
    // Either sign of a Wayland session puts wayland first. With WAYLAND_DISPLAY set the order is
    // wayland, xcb; with neither sign it is xcb alone.
    if (isSet(probes.environment("WAYLAND_DISPLAY")) || (session != nullptr && std::string_view(session) == "wayland"))
        order.emplace_back("wayland");
    order.emplace_back("xcb");
    return order;
}

DisplayChoice chooseDisplay(const DisplayProbes& probes) {
    std::string reasons;
    for (const std::string& platform : qtPlatformOrder(probes)) {
        const std::string name = platform.substr(0, platform.find(':'));  // "xcb:option"
        const PlatformPlugin* plugin = pluginOf(name);
        std::optional<std::string> problem;
        // A platform outside the table, such as offscreen, is accepted without a probe.
        if (plugin == nullptr) return DisplayChoice{platform, std::nullopt};
        // The plugin is looked for first, so no server is contacted for a platform that Qt could
        // not load.
        if (!probes.pluginInstalled(name))
            problem = "Qt's " + std::string(plugin->shown) + " platform is not installed (package " +
                      std::string(plugin->package) + ")";
        else
            problem = name == "xcb" ? probes.x11() : probes.wayland();
        if (!problem) return DisplayChoice{platform, std::nullopt};
        if (reasons.find(*problem) != std::string::npos) continue;  // wayland and wayland-egl
        reasons += (reasons.empty() ? "" : ", and ") + *problem;
    }
    return DisplayChoice{{}, reasons};
}

DisplayCheck::DisplayCheck() {
    const DisplayProbes probes{
        .environment = [](const char* name) -> const char* { return std::getenv(name); },
        .pluginInstalled = installedPlugin,
        .wayland = waylandProblem,
        .x11 = [this]() -> std::optional<std::string> {
            // xcb_connect gives a connection object even when it fails, so success is judged by
            // xcb_connection_has_error. A list that names xcb twice reuses the one connection.
            if (connection_ == nullptr) {
                int screen = 0;
                connection_ = xcb_connect(nullptr, &screen);
            }
            if (const int error = xcb_connection_has_error(connection_); error != 0) return x11Cause(error);
            return std::nullopt;
        },
    };
    const std::vector<std::string> order = qtPlatformOrder(probes);
    const DisplayChoice choice = chooseDisplay(probes);
    // When the first candidate passes, the environment stays as it is. If the order is wayland,
    // xcb and only the X11 probe succeeds, QT_QPA_PLATFORM becomes xcb.
    problem_ = choice.problem;
    // Qt would try the ones before it first, and warn about each.
    if (!problem_ && order.size() > 1 && choice.platform != order.front()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
}

DisplayCheck::~DisplayCheck() {
    // A connection that failed is still to be freed this way.
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

}  // namespace kesto5
