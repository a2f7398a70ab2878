#pragma once

#include <string_view>
#include <vector>

namespace kesto5 {

struct ButtonLayout {
    int id = 0;
    std::string_view text;
    int x = 0, y = 0, width = 0, height = 0;
};

enum class MouseHandling { none, left, leftAndRight };

// What tells one window from another: its title, menu and buttons.
struct WindowLayout {
    int viewState = 0;
    std::string_view title;
    std::string_view menu;  // menu resource name
    std::vector<ButtonLayout> buttons;
    MouseHandling mouse = MouseHandling::none;
    bool mainWindow = false;  // only the main window has a system menu and minimize box
};

inline constexpr int kWindowCount = 14;

// The window of view state 0..13.
const WindowLayout& windowLayoutOf(int viewState);

}  // namespace kesto5
