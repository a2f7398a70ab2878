// The window table's rows against each other and against the menus they name.

#include "views/window_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "resources/command_ids.h"
#include "help/dialogs.h"
#include "resources/menus.h"

namespace kesto5 {
namespace {

using namespace commands;

TEST(WindowTable, RowsAgreeWithEachOtherAndWithTheirMenus) {
    for (int v = 0; v < kWindowCount; ++v) {
        const WindowLayout& w = windowLayoutOf(v);
        SCOPED_TRACE(std::string(w.title));
        EXPECT_EQ(w.viewState, v);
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
        const bool dateView = w.followOn != 0;
        EXPECT_EQ(w.dateSteps != DateSteps::none, dateView);
        EXPECT_EQ(!w.prompt.text.empty(), dateView);
        if (dateView) {
            EXPECT_EQ(windowLayoutOf(w.followOn).dateView, v);
        }
        if (w.dateView != 0) {
            EXPECT_EQ(windowLayoutOf(w.dateView).followOn, v);
        }

        // A view that redraws in place has the drawing for it.
        for (int redraw : {w.buttonRedraw, w.itemRedraw}) {
            if (redraw == 0) continue;
            EXPECT_TRUE(kInternalCommands.holds(redraw)) << redraw;
            EXPECT_NE(windowLayoutOf(v).internalDraw, nullptr);
        }
    }
}

TEST(WindowTable, ThereIsNoWindowOutsideItsViewStates) {
    EXPECT_THROW((void)windowLayoutOf(-1), std::logic_error);
    EXPECT_THROW((void)windowLayoutOf(kWindowCount), std::logic_error);
}

}  // namespace
}  // namespace kesto5
