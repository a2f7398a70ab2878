// The "Wheels" view through the headless host: numbers and keys by clicks and keys, the
// guarantee's menu, the pages, the tickets kept in a store of the test's own, and what
// the screen reader is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/wheel.h"
#include "resources/command_ids.h"
#include "store/draw_store.h"
#include "store_test_support.h"
#include "view_test_support.h"
#include "views/wheels_view.h"

namespace kesto5 {
namespace {

using namespace commands;
using namespace wheels_view;

// A running program with the Wheels window open on an empty store of its own. The directory is
// declared before the store because the store is opened in it, and members are destroyed in
// reverse, so the store goes first.
struct WheelsView : test::RunningProgram<> {
    test::TempDir dir;
    DrawStore store{dir.path().string()};

    // The store is set before the window opens. Repaints are pumped here and after each action
    // below, so what a test reads next reflects the finished drawing.
    WheelsView() {
        session.useStore(store, {});
        EXPECT_TRUE(host.chooseMenuItem(kOpenWheels));
        host.pumpRepaints();
    }
    // Clicks the middle of the number's cell; a right click chooses the number as a key.
    void clickNumber(int n, bool right = false) {
        host.click(cellLeft(n) + kCell / 2, cellTop(n) + kCell / 2, right);
        host.pumpRepaints();
    }
    // Tries the command as a button first and falls back to the menu, so a test need not know
    // which the window offers. It fails only if neither has it.
    void command(int id) {
        if (!host.pressButton(id)) {
            EXPECT_TRUE(host.chooseMenuItem(id)) << id;
        }
        host.pumpRepaints();
    }
    void key(Key k, KeyTime time, int digit = 0) {
        host.pressKey(k, time, digit);
        host.pumpRepaints();
    }
    const WheelChoice& choice() { return session.wheelChoice(); }
    // Looks for the part within single lines, so a text split over two lines is not found.
    bool says(const std::string& part) {
        const std::vector<std::string> lines = session.topWindow().accessibleText();
        return std::ranges::any_of(lines, [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST(WheelsViewTest, ClicksChooseNumbersAndKeysAndTheWheelIsTheCheckedOne) {
    WheelsView v;
    for (int n = 1; n <= 5; ++n) v.clickNumber(n);
    // A wheel takes at least six numbers, so five leave the choice without one and the view asks
    // for one more.
    EXPECT_FALSE(v.choice().wheel);
    EXPECT_TRUE(v.says("Choose 1 More Numbers"));
    for (int n = 6; n <= 12; ++n) v.clickNumber(n);
    ASSERT_TRUE(v.choice().wheel);
    // No guarantee has been picked yet, so this also pins 3 if 4 as the one the view starts with.
    EXPECT_EQ(v.choice().wheel->tickets().size(), static_cast<std::size_t>(*wheelSize(12, 0, {3, 4})));
    EXPECT_TRUE(v.choice().wheel->check().holds({3, 4}));
    v.clickNumber(12, true);  // a key now
    EXPECT_EQ(v.choice().keys, std::vector<int>{12});
    ASSERT_TRUE(v.choice().wheel);
    for (const TicketNumbers& t : v.choice().wheel->tickets()) EXPECT_NE(std::ranges::find(t, 12), t.end());
    v.clickNumber(12);  // out of the wheel, key and all
    EXPECT_TRUE(v.choice().keys.empty());
    EXPECT_EQ(v.choice().numbers.size(), 11u);
    // The pixels: a chosen number's box in red, a key's in dark green.
    v.clickNumber(20, true);
    // 20 was not in the wheel before, so one right click both chose it and made it a key.
    EXPECT_TRUE(test::frameAt(v.host.topFramebuffer(), cellLeft(20) + 3, cellTop(20) + 3, cellLeft(20) + kCell - 4,
                              cellTop(20) + kCell - 4, 2, colours::darkGreen));
    EXPECT_TRUE(test::frameAt(v.host.topFramebuffer(), cellLeft(1) + 3, cellTop(1) + 3, cellLeft(1) + kCell - 4,
                              cellTop(1) + kCell - 4, 2, colours::red));
}

TEST(WheelsViewTest, TheGuaranteeMenuAndThePages) {
    WheelsView v;
    // Thirty numbers make the wheel large enough to fill several pages.
    for (int n = 1; n <= 30; ++n) v.clickNumber(n);
    v.command(guaranteeItem(3, 3));
    ASSERT_TRUE(v.choice().wheel);
    EXPECT_EQ(v.choice().guarantee, (Guarantee{3, 3}));
    // Division rounded up: at 10 a page, 21 tickets would give (21 + 9) / 10 = 3 pages.
    const int pages = (static_cast<int>(v.choice().wheel->tickets().size()) + kTicketsPerPage - 1) / kTicketsPerPage;
    // More than two pages are needed so that the last page differs from page 1, reached by the
    // step forward; otherwise a step back that did nothing could pass.
    ASSERT_GT(pages, 2);
    v.command(kWheelNextPage);
    EXPECT_EQ(v.choice().page, 1);
    // Pages count from 0 and tickets from 1, so page 1 opens with the ticket after the first
    // kTicketsPerPage.
    EXPECT_TRUE(v.says("Ticket " + std::to_string(kTicketsPerPage + 1) + ": "));
    v.command(kWheelPreviousPage);
    v.command(kWheelPreviousPage);  // round to the last
    EXPECT_EQ(v.choice().page, pages - 1);
    v.command(guaranteeItem(5, 5));  // 142,506 tickets: none, and the nearest is named
    EXPECT_FALSE(v.choice().wheel);
    EXPECT_TRUE(v.says("the nearest the program gives is")) << v.choice().why;
    v.command(kWheelClear);
    EXPECT_TRUE(v.choice().numbers.empty());
}

TEST(WheelsViewTest, KeysChooseAsClicksDo) {
    WheelsView v;
    // Times must move forward with each key; ten apart is close enough for two digits to be read
    // as one number.
    KeyTime t = 0;
    for (const int n : {3, 7, 12, 18, 21, 25}) {
        // 25 is typed as 2, 5 and then space, while 7 needs one digit only.
        if (n >= 10) v.key(Key::digit, t += 10, n / 10);
        v.key(Key::digit, t += 10, n % 10);
        v.key(Key::space, t += 10);
    }
    // Pressed before the digits, the bonus key makes the number that follows a key of the wheel.
    v.key(Key::bonus, t += 10);
    v.key(Key::digit, t += 10, 9);
    v.key(Key::space, t += 10);
    // Numbers stay in the order they were chosen, so 9 comes last and is listed among both the
    // numbers and the keys.
    EXPECT_EQ(v.choice().numbers, (std::vector<int>{3, 7, 12, 18, 21, 25, 9}));
    EXPECT_EQ(v.choice().keys, std::vector<int>{9});
}

TEST(WheelsViewTest, AddToMyTicketsKeepsEveryTicketInOneWrite) {
    WheelsView v;
    for (int n = 1; n <= 10; ++n) v.clickNumber(n);
    ASSERT_TRUE(v.choice().wheel);
    v.command(kWheelAddTickets);
    // Read back from the store itself, so the test sees what was really kept and not what the view
    // remembers.
    const Outcome<std::vector<StoredTicket>> kept = v.store.loadTickets();
    ASSERT_TRUE(kept);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(kept->size(), v.choice().wheel->tickets().size());
    for (std::size_t i = 0; i < kept->size(); ++i) EXPECT_EQ((*kept)[i].ticket.numbers, v.choice().wheel->tickets()[i]);
    ASSERT_FALSE(v.host.messagesShown().empty());
    EXPECT_NE(v.host.messagesShown().back().text.find("added to My Tickets"), std::string::npos);
}

}  // namespace
}  // namespace kesto5
