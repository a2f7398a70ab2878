#include "platform/qt/desktop_integration.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kesto5 {

namespace {

// How long a desktop may take to hand the window the focus before it is asked to mark
// the window instead.
constexpr int kActivationPatienceMilliseconds = 1000;
// _NET_ACTIVE_WINDOW's source: a direct user action, which the launch was.
constexpr std::uint32_t kSourceUserAction = 2;

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    return geometry ? geometry->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A message to the window manager, as EWMH and the startup notification protocol send
// them: to the root window, for whoever watches its substructure or its properties.
void sendToRoot(xcb_connection_t* c, xcb_window_t root, const xcb_client_message_event_t& message, std::uint32_t mask) {
    xcb_send_event(c, 0, root, mask, reinterpret_cast<const char*>(&message));
}

void activateOnX11(QWidget& window, const std::string& startupId) {
    xcb_connection_t* c = x11Connection();
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = c != nullptr ? rootOf(c, id) : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    const std::optional<std::uint32_t> time = startupTime(startupId);
    if (root == XCB_WINDOW_NONE || startupId.empty()) {
        window.activateWindow();
        return;
    }
    // The window manager looks up the launch by the window's startup id.
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_STARTUP_ID"), utf8, 8,
                        static_cast<std::uint32_t>(startupId.size()), startupId.data());
    if (time) {
        // The launch's own time, not the last event this program saw, which a window
        // manager that prevents focus stealing would find too old.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom(c, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = kSourceUserAction;
        message.data.data32[1] = *time;
        sendToRoot(c, root, message, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    } else {
        window.activateWindow();
    }
    // The launcher's busy cursor ends with this message, in pieces of 20 bytes, the
    // first of one type and the rest of another.
    const std::string text = startupRemoveMessage(startupId);
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN"), more = atom(c, "_NET_STARTUP_INFO");
    for (std::size_t sent = 0; sent <= text.size(); sent += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = id;
        piece.type = sent == 0 ? begin : more;
        // The message ends with a NUL byte, which may open a piece of its own.
        std::memcpy(piece.data.data8, text.data() + sent, std::min<std::size_t>(20, text.size() - sent));
        sendToRoot(c, root, piece, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    xcb_flush(c);
}

}  // namespace

std::optional<std::uint32_t> startupTime(std::string_view startupId) {
    const std::size_t at = startupId.rfind("_TIME");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = startupId.substr(at + 5);
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || time == 0) return std::nullopt;
    return time;
}

std::string startupRemoveMessage(std::string_view startupId) {
    const bool quoted = startupId.find_first_of(" \"\\") != std::string_view::npos;
    std::string value;
    for (const char c : startupId) {
        if (c == '"' || c == '\\') value += '\\';
        value += c;
    }
    return "remove: ID=" + (quoted ? "\"" + value + "\"" : value);
}

void setDesktopClass(QWidget& window) {
    xcb_connection_t* c = x11Connection();
    if (c == nullptr) return;
    // Instance and class, each ending with a NUL byte.
    const std::string both = std::string(kX11ClassName) + '\0' + kX11ClassName + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(both.size()), both.data());
    xcb_flush(c);
}

void bringForward(QWidget& window, const ActivationRequest& request) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // QtWayland takes the token from here at the activation, and clears it.
        if (!request.activationToken.empty())
            qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(request.activationToken));
        window.activateWindow();
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        activateOnX11(window, request.startupId);
    } else {
        window.activateWindow();
    }
    QTimer::singleShot(kActivationPatienceMilliseconds, &window, [target = QPointer<QWidget>(&window)] {
        if (target && target->isVisible() && !target->isActiveWindow()) QApplication::alert(target);
    });
}

}  // namespace kesto5
