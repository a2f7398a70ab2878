// Whatever a user does in a view, what the window shows is what a fresh paint of the
// final state shows: no ghost of an earlier state, no missed wipe.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/render_scenario.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "stand_in_glyphs.h"

namespace kesto5 {
namespace {

using namespace commands;

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    int below(int n) {
        s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s_ >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t s_;
};

bool isHelpOrAbout(int id) {
    return id == kAbout || kMainHelpItems.holds(id) || id == kFrequencyChartSelectDateHelp ||
           id == kFrequencyChartHelp || id == kEntrySelectDateHelp || id == kEnterNewDataHelp ||
           id == kTrendGraphSelectDateHelp || id == kTrendGraphHelp || kMoreViewsHelpItems.holds(id);
}

// Everything a user can do in the open view that keeps it open.
struct Actions {
    std::vector<int> buttons;
    std::vector<int> menuItems;
    MouseHandling mouse = MouseHandling::none;
};

Actions actionsOf(const AnalysisWindow& window) {
    Actions a;
    for (const ButtonLayout& b : window.layout().buttons) {
        const bool leaves = b.id == kExitView || b.id == kExitFollowOnView || b.id == kOpenFollowOnView ||
                            (window.viewState() == ViewState::enterNewData && b.id == kSaveEntry);
        if (!leaves) a.buttons.push_back(b.id);
    }
    if (const MenuResource* menu = findMenu(window.layout().menu))
        for (int id : menuCommands(*menu))
            if (!isHelpOrAbout(id)) a.menuItems.push_back(id);
    a.mouse = window.layout().mouse;
    return a;
}

// Where two pictures differ within `area`, or "" when they agree.
std::string firstDifference(const Framebuffer& shown, const Framebuffer& fresh, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// The part of the window the property holds for. The regression chart's steep short-span
// lines and the trend line run out of their charts into the frame and the strip above the
// buttons, which only a full paint draws over, so there the repaint area is compared.
Rect comparedArea(const std::string& view) {
    return view == "regression" || view == "trend" ? kRepaintRect : kClientRect;
}

// A view, and the scale its window is drawn at.
class ViewRefresh : public testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(ViewRefresh, ShowsWhatAFreshPaintShowsAfterAnySequence) {
    constexpr int kSequences = 4, kSteps = 60;
    const std::string viewName = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        test::StandInGlyphs glyphs(scale);
        DrawArchive archive = DrawArchive::builtIn();
        HeadlessHost host(glyphs);
        Session session(host, archive, TimeOfDay{11, 22, 33, sequence});
        reachView(session, host, RenderRequest{viewName});
        AnalysisWindow& view = session.topWindow();
        const Actions actions = actionsOf(view);
        Rng rng(0x5EED0000u + static_cast<std::uint64_t>(sequence) * 7919u + viewName.size());
        std::string done;
        for (int step = 0; step < kSteps; ++step) {
            const int kinds = 2 + (actions.mouse != MouseHandling::none ? 1 : 0);
            const int kind = rng.below(kinds);
            if (kind == 0 && !actions.buttons.empty()) {
                const int id = actions.buttons[static_cast<std::size_t>(rng.below(static_cast<int>(actions.buttons.size())))];
                host.pressButton(id);
                done += " button " + std::to_string(id);
            } else if (kind == 1 && !actions.menuItems.empty()) {
                const int id =
                    actions.menuItems[static_cast<std::size_t>(rng.below(static_cast<int>(actions.menuItems.size())))];
                host.chooseMenuItem(id);
                done += " menu " + std::to_string(id);
            } else if (kind == 2) {
                const int x = rng.below(kClientWidth), y = rng.below(kClientHeight);
                const bool right = actions.mouse == MouseHandling::leftAndRight && rng.below(2) == 1;
                host.click(x, y, right);
                done += " click " + std::to_string(x) + "," + std::to_string(y) + (right ? ",right" : "");
            }
            host.pumpRepaints();
            ASSERT_EQ(&session.topWindow(), &view) << "an action closed the view:" << done;
            const Framebuffer fresh = host.freshPaint(view);
            const std::string difference =
                firstDifference(host.framebuffer(view), fresh, scaled(comparedArea(viewName), scale));
            ASSERT_EQ(difference, "") << "after" << done;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryView, ViewRefresh,
                         testing::Combine(testing::Values("frequency", "regression", "conjunction", "overdue",
                                                          "frequency-chart-date", "patterns", "entry-date", "trend-date",
                                                          "skipping", "random", "frequency-chart", "trend", "entry",
                                                          "fairness", "backtest", "tickets"),
                                          testing::Values(1, 2)),
                         [](const testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             std::string name = std::get<0>(info.param);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             // The names at scale 1 are those the suite has always had.
                             const int scale = std::get<1>(info.param);
                             return scale == 1 ? name : name + "_at_scale_" + std::to_string(scale);
                         });

}  // namespace
}  // namespace kesto5
