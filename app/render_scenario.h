#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "views/analysis_window.h"

namespace kesto5 {

struct RenderClick {
    int x = 0, y = 0;
    bool right = false;
};

// What `kesto5 render` is asked to show.
struct RenderRequest {
    std::string view{};
    std::optional<int> bonusCount{};  // 5 or 6
    std::optional<int> window{};
    std::optional<int> number{};
    std::optional<int> dateCursor{};  // a history index
    std::vector<RenderClick> clicks{};
};

struct RenderableView {
    std::string_view name;
    int openButton;            // main-window button or "More Views" item, 0 for the main window itself
    bool followOn;             // opened from its date view with button 1020
    int minWindow, maxWindow;  // 0, 0 when the view has no span menu
    bool takesBonus;
    bool takesNumber;
    bool takesDate;
    bool takesClicks;
    bool takesSeed;
};

const std::vector<RenderableView>& renderableViews();
const RenderableView* findRenderableView(std::string_view name);
// "main, frequency, ...": the names, for messages and help.
std::string renderableViewNames();

// The time of day a seed stands for, so that a random pick can be reproduced.
TimeOfDay timeOfDayOfSeed(unsigned long long seed);

// What a user does to the window on top, on whichever host shows the windows.
class UserActions {
public:
    virtual ~UserActions() = default;
    // False when the window on top has no such button.
    virtual bool pressButton(int id) = 0;
    // False when its menu has no such item, or the item is grey.
    virtual bool chooseMenuItem(int id) = 0;
    virtual void click(int x, int y, bool rightButton) = 0;
    // Lets the paints that the last action asked for happen.
    virtual void settle() = 0;
    // Whether the windows keep the pixels they draw from here on.
    virtual void keepPixels(bool) = 0;
};

// Starts the program (`session` on the host behind `user`) and reaches the view the
// way a user would: its main-window button, then the buttons and menu items that apply
// the options (a number is chosen in the regression view first when the view has no
// number menu), then the clicks. Leaves every repaint done. Only the view reached keeps
// its pixels: the windows on the way run their paints without drawing.
void reachView(Session& session, UserActions& user, const RenderRequest& request);
void reachView(Session& session, HeadlessHost& host, const RenderRequest& request);

}  // namespace kesto5
