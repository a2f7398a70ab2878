// The window table's rows against each other and against the menus they name.

#include "views/window_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "help/dialogs.h"
#include "resources/menus.h"
#include "views/view_description.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

TEST(WindowTable, RowsAgreeWithEachOtherAndWithTheirMenus) {
    for (int v = 0; v < kWindowCount; ++v) {
        const WindowLayout& w = windowLayoutOf(viewStateOf(v));
        SCOPED_TRACE(std::string(w.title));
        EXPECT_EQ(w.viewState, viewStateOf(v));
        const MenuResource* menu = findMenu(w.menu);
        ASSERT_NE(menu, nullptr);
        if (v != 0) {
            EXPECT_TRUE(menuHasCommand(*menu, w.helpItem)) << w.helpItem;
            EXPECT_NE(dialogOfCommand(w.helpItem), nullptr) << w.helpItem;
        }
        EXPECT_EQ(w.jumpItems, menuHasCommand(*menu, kGoBack100));
        EXPECT_EQ(w.jumpItems, menuHasCommand(*menu, kGoForward1000));

        // A date view and its follow-on view name each other; only date views step
        // through dates and prompt for one.
        const bool dateView = w.followOn.has_value();
        EXPECT_EQ(w.dateSteps != DateSteps::none, dateView);
        EXPECT_EQ(!w.prompt.text.empty(), dateView);
        if (dateView) {
            EXPECT_EQ(windowLayoutOf(*w.followOn).dateView, viewStateOf(v));
        }
        if (w.dateView) {
            EXPECT_EQ(windowLayoutOf(*w.dateView).followOn, viewStateOf(v));
        }

        // A view that redraws in place has the drawing for it.
        for (int redraw : {w.buttonRedraw, w.itemRedraw}) {
            if (redraw == 0) continue;
            EXPECT_TRUE(kInternalCommands.holds(redraw)) << redraw;
            EXPECT_NE(windowLayoutOf(viewStateOf(v)).internalDraw, nullptr);
        }
    }
}

// What a view's description says it offers is what its window has, so that `render`
// and `report` accept exactly what a user can choose.
TEST(ViewDescriptions, SayWhatTheirWindowsOffer) {
    std::vector<int> described;
    for (const ViewDescription& view : viewDescriptions()) {
        SCOPED_TRACE(std::string(view.name));
        const int v = static_cast<int>(view.viewState);
        described.push_back(v);
        const WindowLayout& w = windowLayoutOf(view.viewState);
        EXPECT_EQ(view.bonus, windowOffers(w, kIncludeBonus) && windowOffers(w, kExcludeBonus));
        for (int span = 1; span <= 6; ++span)
            EXPECT_EQ(windowOffers(w, spanItem(span)), view.hasSpans() && span >= view.firstSpan && span <= view.lastSpan)
                << "span " << span;
        EXPECT_EQ(view.clicks, w.mouse != MouseHandling::none);
        const DateSteps steps = dateViewLayoutOf(view.viewState).dateSteps;
        EXPECT_EQ(view.date == DateChoice::anyDraw, steps == DateSteps::history);
        EXPECT_EQ(view.date == DateChoice::recentOrNewDraw, steps == DateSteps::recentRows);
        EXPECT_EQ(view.seed, windowOffersButton(w, kGenerateRandomPick));
        // A view with a number menu takes a number; so may one that shows the number
        // chosen elsewhere.
        if (windowOffers(w, numberItem(1))) {
            EXPECT_TRUE(view.number);
        }
        if (v == 0) {
            EXPECT_EQ(view.openedBy, 0);
        } else {
            EXPECT_TRUE(windowOffers(windowLayoutOf(ViewState::mainOnly), view.openedBy)) << view.openedBy;
            // A button of the main window, or an item of its "More Views" menu.
            const WindowLayout* byItem = windowOpenedByItem(view.openedBy);
            const ViewState opened = byItem != nullptr ? byItem->viewState : viewStateOf(viewOpenedBy(view.openedBy));
            EXPECT_EQ(opened, w.dateView.value_or(view.viewState));
        }
        if (view.hasReport()) {
            EXPECT_EQ(findReport(view.report.name), &view);
            EXPECT_NE(view.report.write, nullptr);
        }
        EXPECT_EQ(findView(view.name), &view);
    }
    std::vector<int> all(kWindowCount);
    for (int v = 0; v < kWindowCount; ++v) all[static_cast<std::size_t>(v)] = v;
    EXPECT_EQ(described, all) << "one description a window, in the order of their view states";
}

TEST(WindowTable, ThereIsNoWindowOutsideItsViewStates) {
    EXPECT_THROW((void)windowLayoutOf(viewStateOf(-1)), std::logic_error);
    EXPECT_THROW((void)windowLayoutOf(viewStateOf(kWindowCount)), std::logic_error);
}

}  // namespace
}  // namespace kesto5
