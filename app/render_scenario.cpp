#include "app/render_scenario.h"

#include <stdexcept>

#include "resources/menus.h"

namespace kesto5 {

namespace {

bool windowMenuHas(const AnalysisWindow& window, int id) {
    const MenuResource* menu = findMenu(window.layout().menu);
    return menu != nullptr && menuHasCommand(*menu, id);
}

class HeadlessActions : public UserActions {
public:
    explicit HeadlessActions(HeadlessHost& host) : host_(host) {}
    bool pressButton(int id) override { return host_.pressButton(id); }
    bool chooseMenuItem(int id) override { return host_.chooseMenuItem(id); }
    void click(int x, int y, bool rightButton) override { host_.click(x, y, rightButton); }
    void settle() override { host_.pumpRepaints(); }

private:
    HeadlessHost& host_;
};

}  // namespace

const std::vector<RenderableView>& renderableViews() {
    // name, button, follow-on, spans, bonus, number, date, clicks, seed
    static const std::vector<RenderableView> views{
        {"main", 0, false, 0, 0, false, false, false, false, false},
        {"frequency", 1000, false, 1, 5, true, false, false, false, false},
        {"regression", 1001, false, 0, 0, true, true, false, false, false},
        {"conjunction", 1002, false, 1, 5, true, true, false, true, false},
        {"overdue", 1003, false, 0, 0, true, false, false, false, false},
        {"frequency-chart-date", 1004, false, 0, 0, false, false, true, false, false},
        {"patterns", 1005, false, 0, 0, true, true, false, true, false},
        {"entry-date", 1006, false, 0, 0, false, false, true, false, false},
        {"trend-date", 1007, false, 0, 0, false, false, true, false, false},
        {"skipping", 1008, false, 1, 6, true, true, false, false, false},
        {"random", 1009, false, 0, 0, false, false, false, false, true},
        {"frequency-chart", 1004, true, 0, 0, true, false, true, false, false},
        {"trend", 1007, true, 0, 0, true, true, true, false, false},
        {"entry", 1006, true, 0, 0, false, false, true, true, false},
    };
    return views;
}

const RenderableView* findRenderableView(std::string_view name) {
    for (const RenderableView& v : renderableViews())
        if (v.name == name) return &v;
    return nullptr;
}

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
    const RenderableView* view = findRenderableView(request.view);
    if (view == nullptr) throw std::invalid_argument("unknown view " + request.view);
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
    if (request.number && view->openButton != 0 && view->openButton != 1001 && view->openButton != 1008 &&
        view->name != "trend") {
        press(1001);
        choose(600 + *request.number);
        press(1013);
    }
    if (view->openButton != 0) press(view->openButton);

    if (request.dateCursor) {
        SelectionState& s = session.state();
        const int target = *request.dateCursor;
        const bool entry = s.viewState == static_cast<int>(ViewState::entrySelectDate);
        // Repeats a step while it brings the cursor nearer; navigation clamps at the ends.
        auto stepWhile = [&](auto want, auto step) {
            while (want()) {
                const int before = s.dateCursor;
                step();
                if (s.dateCursor == before) break;
            }
        };
        // Large jumps by menu where the view has them, then 8 and 1 draws by button.
        if (!entry) {
            stepWhile([&] { return s.dateCursor + 100 <= target; }, [&] { choose(401); });
            stepWhile([&] { return s.dateCursor - 100 >= target; }, [&] { choose(301); });
        }
        stepWhile([&] { return s.dateCursor + 8 <= target; }, [&] { press(1024); });
        stepWhile([&] { return s.dateCursor - 8 >= target; }, [&] { press(1023); });
        stepWhile([&] { return s.dateCursor < target; }, [&] { press(1022); });
        stepWhile([&] { return s.dateCursor > target; }, [&] { press(1021); });
    }
    if (view->followOn) press(1020);

    if (request.bonusCount) press(*request.bonusCount == kBonusIncluded ? 1011 : 1012);
    if (request.window) choose(100 + *request.window);
    if (request.number && windowMenuHas(session.topWindow(), 600 + *request.number)) choose(600 + *request.number);
    for (const RenderClick& c : request.clicks) {
        user.click(c.x, c.y, c.right);
        user.settle();
    }
}

}  // namespace kesto5
