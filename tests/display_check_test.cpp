// Which of Qt's platforms the window can be shown on, or why none: decided from the
// environment and what can be reached, before Qt starts.

#include "platform/qt/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace kesto5 {
namespace {

// This text and the next two are the reasons the probes in choose hand over, so the tests check
// that chooseDisplay passes them on whole and joins two of them with ", and ".
constexpr const char* kWaylandGone = "no Wayland compositor answers at WAYLAND_DISPLAY 'wayland-1'";
constexpr const char* kNoDisplay = "DISPLAY is not set";
constexpr const char* kNoXServer = "no X server at DISPLAY ':0' lets this user connect";
// No probe returns this text: pluginInstalled answers only yes or no, so chooseDisplay has to word
// the reason itself, and a change of wording there must be matched here.
constexpr const char* kNoWaylandPlugin = "Qt's Wayland platform is not installed (package qt6-wayland)";

// A machine as the probes describe it, filled by position in the test rows. A row that stops after
// three values keeps both plugins; a fourth value such as {"xcb"} replaces the set and so takes
// the Wayland plugin away.
struct Machine {
    std::map<std::string, std::string> environment;
    // Independent of the environment: the row for an X11 session sets this to true without
    // WAYLAND_DISPLAY and still expects xcb, so reachability alone must not decide the choice.
    bool waylandUp = false;
    bool xUp = false;
    std::set<std::string> plugins{"xcb", "wayland"};
};

DisplayChoice choose(const Machine& m, int& connections) {
    // The lambdas keep references to m and connections, which both belong to the caller and
    // outlive the call to chooseDisplay.
    const DisplayProbes probes{
        .environment = [&m](const char* name) -> const char* {
            const auto it = m.environment.find(name);
            // An unset variable gives a null pointer, as getenv does. A set one gives a pointer
            // into m's own map, valid because m is neither changed nor destroyed during the call.
            return it == m.environment.end() ? nullptr : it->second.c_str();
        },
        .pluginInstalled = [&m](std::string_view platform) { return m.plugins.count(std::string(platform)) > 0; },
        .wayland = [&]() -> std::optional<std::string> {
            // Counted before the outcome is known, so a failed attempt costs a connection too.
            ++connections;
            // For both connection probes nullopt means success, and a string is the reason for
            // failure.
            if (m.waylandUp) return std::nullopt;
            return std::string(kWaylandGone);
        },
        .x11 = [&]() -> std::optional<std::string> {
            ++connections;
            if (m.xUp) return std::nullopt;
            // Only the presence of DISPLAY is looked at, which separates a variable that is
            // missing from a server that refuses.
            return std::string(m.environment.count("DISPLAY") ? kNoXServer : kNoDisplay);
        },
    };
    return chooseDisplay(probes);
}

TEST(DisplayCheck, ChoosesTheFirstOfQtsPlatformsThatCanShowAWindow) {
    const std::map<std::string, std::string> wayland{{"WAYLAND_DISPLAY", "wayland-1"}};
    const std::map<std::string, std::string> both{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}};
    const std::map<std::string, std::string> x11{{"DISPLAY", ":0"}};
    const struct {
        const char* what;
        Machine machine;
        std::string platform;  // empty: none
        std::string problem;   // empty: none
    } cases[] = {
        {"Wayland reachable", {wayland, true, false}, "wayland", ""},
        {"Wayland reachable, X11 there too", {both, true, true}, "wayland", ""},
        {"Wayland unreachable, X11 there", {both, false, true}, "xcb", ""},
        {"Wayland unreachable, X11 unreachable", {both, false, false}, "", std::string(kWaylandGone) + ", and " + kNoXServer},
        {"Wayland unreachable without DISPLAY", {wayland, false, false}, "", std::string(kWaylandGone) + ", and " + kNoDisplay},
        {"a Wayland session without WAYLAND_DISPLAY, X11 there",
         {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, false, true}, "xcb", ""},
        {"a Wayland session without Qt's Wayland platform, X11 there",
         {both, true, true, {"xcb"}}, "xcb", ""},
        {"a Wayland session without Qt's Wayland platform nor DISPLAY",
         {wayland, true, false, {"xcb"}}, "", std::string(kNoWaylandPlugin) + ", and " + kNoDisplay},
        {"X11 only", {x11, false, true}, "xcb", ""},
        {"X11 only, unreachable", {x11, false, false}, "", kNoXServer},
        {"an X11 session's Wayland left alone", {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, true, true}, "xcb", ""},
        {"neither", {{}, false, false}, "", kNoDisplay},
        {"Qt's X11 platform missing",
         {x11, false, true, {"wayland"}}, "", "Qt's X11 platform is not installed (package qt6-qpa-plugins)"},
        // QT_QPA_PLATFORM is Qt's order, and is not second-guessed.
        {"QT_QPA_PLATFORM=wayland with X11 there",
         {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, false, true}, "",
         kWaylandGone},
        {"QT_QPA_PLATFORM=xcb with Wayland there", {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true, false},
         "", kNoDisplay},
        {"QT_QPA_PLATFORM=wayland;xcb", {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, false, true}, "xcb", ""},
        {"QT_QPA_PLATFORM=xcb:option", {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":0"}}, false, true}, "xcb:nograb", ""},
        {"QT_QPA_PLATFORM=offscreen", {{{"QT_QPA_PLATFORM", "offscreen"}}, false, false}, "offscreen", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int connections = 0;
        const DisplayChoice choice = choose(c.machine, connections);
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.problem.value_or(""), c.problem);
        // Checked apart from the text, because value_or("") above would let a problem that is
        // present but empty pass as none.
        EXPECT_EQ(choice.problem.has_value(), !c.problem.empty());
    }
}

// Only what Qt will try is asked: a reachable Wayland compositor spares the X server
// a connection.
TEST(DisplayCheck, AsksNoMoreThanItNeeds) {
    int connections = 0;
    EXPECT_EQ(choose({{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, true, true}, connections).platform, "wayland");
    EXPECT_EQ(connections, 1);
    // choose only ever adds to the counter, so it must go back to 0 before the next machine is
    // tried.
    connections = 0;
    EXPECT_EQ(choose({{{"QT_QPA_PLATFORM", "offscreen"}}, false, false}, connections).platform, "offscreen");
    // The offscreen platform needs no display server, so neither probe may be called, even though
    // both would fail here.
    EXPECT_EQ(connections, 0);
}

}  // namespace
}  // namespace kesto5
