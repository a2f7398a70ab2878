#include "app/render_scenario.h"

#include <algorithm>
#include <stdexcept>

#include "resources/command_ids.h"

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
    void keepPixels(bool keep) override { host_.keepPixels(keep); }

private:
    HeadlessHost& host_;
};

}  // namespace

const std::vector<RenderableView>& renderableViews() {
    // name, button, follow-on, spans, bonus, number, date, clicks, seed
    static const std::vector<RenderableView> views{
        {"main", 0, false, 0, 0, false, false, false, false, false},
        {"frequency", kOpenFrequencyAnalyzer, false, 1, 5, true, false, false, false, false},
        {"regression", kOpenRegressionAnalyzer, false, 0, 0, true, true, false, false, false},
        {"conjunction", kOpenConjunctionAnalyzer, false, 1, 5, true, true, false, true, false},
        {"overdue", kOpenOverdueChart, false, 0, 0, true, false, false, false, false},
        {"frequency-chart-date", kOpenFrequencyChartSelectDate, false, 0, 0, false, false, true, false, false},
        {"patterns", kOpenPatterns, false, 0, 0, true, true, false, true, false},
        {"entry-date", kOpenEntrySelectDate, false, 0, 0, false, false, true, false, false},
        {"trend-date", kOpenTrendGraphSelectDate, false, 0, 0, false, false, true, false, false},
        {"skipping", kOpenSkippingHabitTable, false, 1, 6, true, true, false, false, false},
        {"random", kOpenRandomGenerator, false, 0, 0, false, false, false, false, true},
        {"frequency-chart", kOpenFrequencyChartSelectDate, true, 0, 0, true, false, true, false, false},
        {"trend", kOpenTrendGraphSelectDate, true, 0, 0, true, true, true, false, false},
        {"entry", kOpenEntrySelectDate, true, 0, 0, false, false, true, true, false},
        {"fairness", kOpenFairnessTests, false, 1, 6, true, false, false, false, false},
        {"backtest", kOpenBacktest, false, 0, 0, true, false, false, false, false},
        {"tickets", kOpenTickets, false, 0, 0, false, false, false, true, false},
    };
    return views;
}

const RenderableView* findRenderableView(std::string_view name) {
    for (const RenderableView& v : renderableViews())
        if (v.name == name) return &v;
    return nullptr;
}

std::string renderableViewNames() {
    std::string list;
    for (const RenderableView& v : renderableViews()) list += (list.empty() ? "" : ", ") + std::string(v.name);
    return list;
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
    // Only the picture of the view reached is written: the main window and the views
    // passed on the way draw nothing, though they run their paints.
    const bool passesOthers = view->openButton != 0;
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
    if (request.number && view->openButton != 0 && view->openButton != kOpenRegressionAnalyzer && view->openButton != kOpenSkippingHabitTable &&
        view->name != "trend") {
        press(kOpenRegressionAnalyzer);
        choose(numberItem(*request.number));
        press(kExitView);
    }
    if (view->openButton != 0) {
        if (!view->followOn) user.keepPixels(true);
        if (kMoreViewsItems.holds(view->openButton)) choose(view->openButton);
        else press(view->openButton);
    }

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
            stepWhile([&] { return s.dateCursor + 100 <= target; }, [&] { choose(kGoForward100); });
            stepWhile([&] { return s.dateCursor - 100 >= target; }, [&] { choose(kGoBack100); });
        }
        stepWhile([&] { return s.dateCursor + 8 <= target; }, [&] { press(kEightDrawsAhead); });
        stepWhile([&] { return s.dateCursor - 8 >= target; }, [&] { press(kEightDrawsBack); });
        stepWhile([&] { return s.dateCursor < target; }, [&] { press(kOneDrawAhead); });
        stepWhile([&] { return s.dateCursor > target; }, [&] { press(kOneDrawBack); });
    }
    if (view->followOn) {
        user.keepPixels(true);
        press(kOpenFollowOnView);
    }

    // The bonus by the view's buttons, or by its menu where it has none.
    if (request.bonusCount) {
        const int id = *request.bonusCount == kBonusIncluded ? kIncludeBonus : kExcludeBonus;
        const std::vector<ButtonLayout>& buttons = session.topWindow().layout().buttons;
        if (std::any_of(buttons.begin(), buttons.end(), [&](const ButtonLayout& b) { return b.id == id; })) press(id);
        else choose(id);
    }
    if (request.window) choose(spanItem(*request.window));
    if (request.number && session.topWindow().offers(numberItem(*request.number))) choose(numberItem(*request.number));
    for (const RenderClick& c : request.clicks) {
        user.click(c.x, c.y, c.right);
        user.settle();
    }
}

}  // namespace kesto5
