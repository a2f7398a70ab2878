#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "views/session.h"

namespace kesto5 {

struct RenderClick {
    int x = 0, y = 0;
    bool right = false;
};

// What a view is asked to show: the view by its render name, then whatever the
// command line chose in it (`render` applies the choices, `report` answers with them).
struct RenderRequest {
    std::string view{};
    std::optional<Bonus> bonus{};
    std::optional<Span> span{};
    std::optional<int> number{};
    std::optional<int> dateCursor{};  // a history index
    std::vector<RenderClick> clicks{};
    std::optional<int> seed{};  // the time of day of the random pick, in hundredths of a second
};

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
    // Waits for the next piece of work done beside the window to arrive, and lets it and
    // its paints happen.
    virtual void settleWork() = 0;
    // Whether the windows keep the pixels they draw from here on.
    virtual void keepPixels(bool) = 0;
};

// Starts the program (`session` on the host behind `user`) and reaches the view the
// way a user would, as its description says: the main window's button or item that
// opens it, then the buttons and menu items that apply the choices (a number is chosen
// in the regression view first when the view has no number menu), then the clicks.
// Leaves every repaint done. Only the view reached keeps its pixels: the windows on the
// way run their paints without drawing.
void reachView(Session& session, UserActions& user, const RenderRequest& request);
void reachView(Session& session, HeadlessHost& host, const RenderRequest& request);

}  // namespace kesto5
