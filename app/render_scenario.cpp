#include "app/render_scenario.h"

#include <stdexcept>

#include "resources/command_ids.h"
#include "views/view_description.h"
#include "views/window_table.h"

namespace kesto5 {

using namespace commands;

namespace {

class HeadlessActions : public UserActions {
public:
    explicit HeadlessActions(HeadlessHost& host) : host_(host) {}
    bool pressButton(int id) override { return host_.pressButton(id); }
    bool chooseMenuItem(int id) override { return host_.chooseMenuItem(id); }
    void click(int x, int y, bool rightButton) override { host_.click(x, y, rightButton); }
    void settle() override { host_.pumpRepaints(); }
    void settleWork() override {
        host_.waitForPosted(std::chrono::minutes(10));
        host_.runPosted();
        host_.pumpRepaints();
    }
    void keepPixels(bool keep) override { host_.keepPixels(keep); }

private:
    HeadlessHost& host_;
};

}  // namespace

TimeOfDay timeOfDayOfSeed(unsigned long long seed) {
    const unsigned long long t = seed % (24ull * 60 * 60 * 100);
    return TimeOfDay{static_cast<int>(t / 360000), static_cast<int>(t / 6000 % 60), static_cast<int>(t / 100 % 60),
                     static_cast<int>(t % 100)};
}

void reachView(Session& session, HeadlessHost& host, const RenderRequest& request) {
    HeadlessActions user(host);
    reachView(session, user, request);
}

void reachView(Session& session, UserActions& user, const RenderRequest& request) {
    const ViewDescription* view = findView(request.view);
    if (view == nullptr) throw std::invalid_argument("unknown view " + request.view);
    const WindowLayout& window = windowLayoutOf(view->viewState);
    // Only the picture of the view reached is written: the main window and the views
    // passed on the way draw nothing, though they run their paints.
    const bool passesOthers = view->openedBy != 0;
    if (passesOthers) user.keepPixels(false);
    session.start();
    user.settle();
    auto press = [&](int id) {
        if (!user.pressButton(id)) throw std::logic_error("the window has no button " + std::to_string(id));
        user.settle();
    };
    auto choose = [&](int id) {
        if (!user.chooseMenuItem(id)) throw std::logic_error("the menu has no item " + std::to_string(id));
        user.settle();
    };

    // A number for a view without a number menu is chosen in the regression view, as
    // a user would; it carries over.
    if (request.number && view->openedBy != 0 && !windowOffers(window, numberItem(*request.number))) {
        press(kOpenRegressionAnalyzer);
        choose(numberItem(*request.number));
        press(kExitView);
    }
    // The main window opens a view by a button or by a menu item.
    if (view->openedBy != 0) {
        if (!window.dateView) user.keepPixels(true);
        if (windowOffersButton(windowLayoutOf(ViewState::mainOnly), view->openedBy)) press(view->openedBy);
        else choose(view->openedBy);
    }

    if (request.dateCursor) {
        SelectionState& s = session.state();
        const int target = *request.dateCursor;
        const bool jumps = windowLayoutOf(s.viewState).jumpItems;
        // Repeats a step while it brings the cursor nearer; navigation clamps at the ends.
        auto stepWhile = [&](auto want, auto step) {
            while (want()) {
                const int before = s.dateCursor;
                step();
                if (s.dateCursor == before) break;
            }
        };
        // Large jumps by menu where the view has them, then 8 and 1 draws by button.
        if (jumps) {
            stepWhile([&] { return s.dateCursor + 100 <= target; }, [&] { choose(kGoForward100); });
            stepWhile([&] { return s.dateCursor - 100 >= target; }, [&] { choose(kGoBack100); });
        }
        stepWhile([&] { return s.dateCursor + 8 <= target; }, [&] { press(kEightDrawsAhead); });
        stepWhile([&] { return s.dateCursor - 8 >= target; }, [&] { press(kEightDrawsBack); });
        stepWhile([&] { return s.dateCursor < target; }, [&] { press(kOneDrawAhead); });
        stepWhile([&] { return s.dateCursor > target; }, [&] { press(kOneDrawBack); });
    }
    if (window.dateView) {
        user.keepPixels(true);
        press(kOpenFollowOnView);
    }

    // The bonus by the view's buttons, or by its menu where it has none.
    if (request.bonus) {
        const int id = *request.bonus == Bonus::included ? kIncludeBonus : kExcludeBonus;
        if (windowOffersButton(session.topWindow().layout(), id)) press(id);
        else choose(id);
    }
    if (request.span) choose(spanItem(spanNumber(*request.span)));
    if (request.number && session.topWindow().offers(numberItem(*request.number))) choose(numberItem(*request.number));
    for (const RenderClick& c : request.clicks) {
        user.click(c.x, c.y, c.right);
        user.settle();
    }
    // A picture shows the figures, never "computing...".
    while (session.simulatedLaws().busy()) user.settleWork();
}

}  // namespace kesto5
