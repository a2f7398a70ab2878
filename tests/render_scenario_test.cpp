/*
 * Checks that a render request drives a headless session to the right view with the right
 * selection. Constructing the fixture runs the request, so a test only has to compare the
 * resulting window stack and selection state. A last test pins how a seed becomes a time of day.
 */
#include "app/render_scenario.h"

#include <gtest/gtest.h>

#include "stand_in_glyphs.h"
#include "views/view_description.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

// Members are built in this order: the host takes the glyphs, and the session takes the host and
// the archive. The fixed start time keeps runs alike.
struct Reached {
    test::StandInGlyphs glyphs;
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host{glyphs};
    Session session{host, archive, TimeOfDay{9, 0, 0, 0}};

    explicit Reached(const RenderRequest& request) { reachView(session, host, request); }
};

// Every view is reached through its own buttons, with the options applied as a user would.
TEST(RenderScenario, ReachesEveryViewWithItsOptions) {
    // `stack` lists view state numbers from the main window up. The frequency chart expects {0, 5,
    // 11} because its date window, 5, stays open beneath it.
    const struct {
        RenderRequest request;
        std::vector<int> stack;
    } cases[] = {
        {{"main"}, {0}},
        {{"frequency", Bonus::excluded, Span::past91}, {0, 1}},
        {{"conjunction", Bonus::included, Span::past182, 25}, {0, 3}},
        {{"skipping", Bonus::excluded, Span::sinceFirstDraw, 17}, {0, 9}},
        {{"frequency-chart-date", {}, {}, {}, 300}, {0, 5}},
        {{"frequency-chart", Bonus::excluded, {}, {}, 12}, {0, 5, 11}},
        {{"trend", Bonus::included, {}, 24, 0}, {0, 8, 12}},
        {{"trend-date", {}, {}, {}, 527}, {0, 8}},
        {{"entry", {}, {}, {}, 529}, {0, 7, 13}},
        {{"entry-date", {}, {}, {}, 217}, {0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.view);
        Reached r(c.request);
        std::vector<int> stack;
        for (const AnalysisWindow* w : r.session.windows()) stack.push_back(numberOf(w->viewState()));
        EXPECT_EQ(stack, c.stack);
        const SelectionState& s = r.session.state();
        // An option left as {} must leave the bonus included and the number at 1.
        EXPECT_EQ(s.bonus, c.request.bonus.value_or(Bonus::included));
        EXPECT_EQ(s.testedNumber, c.request.number.value_or(1));
        if (c.request.span) {
            EXPECT_EQ(s.span, *c.request.span);
        }
        // This tests whether a cursor was given, not its value, so the 0 of the trend case is
        // compared too.
        if (c.request.dateCursor) {
            EXPECT_EQ(s.dateCursor, *c.request.dateCursor);
        }
    }
}

// Each described view is reached, on top of the windows a user passes on the way.
TEST(RenderScenario, ReachesEveryDescribedView) {
    for (const ViewDescription& view : viewDescriptions()) {
        SCOPED_TRACE(std::string(view.name));
        Reached r(RenderRequest{std::string(view.name)});
        EXPECT_EQ(r.session.topWindow().viewState(), view.viewState);
        // The window on top and the shared state each hold a view state, and the two must agree.
        EXPECT_EQ(r.session.state().viewState, view.viewState);
    }
}

TEST(RenderScenario, SeedsGiveRepeatablePicks) {
    EXPECT_EQ(timeOfDayOfSeed(0).hours, 0);
    // The seed counts hundredths of a second: 4567890 less 12 hours (4320000) leaves 247890, less
    // 41 minutes (246000) leaves 1890, which is 18 seconds and 90 hundredths.
    const TimeOfDay t = timeOfDayOfSeed(4567890);
    EXPECT_EQ(t.hours, 12);
    EXPECT_EQ(t.minutes, 41);
    EXPECT_EQ(t.seconds, 18);
    EXPECT_EQ(t.hundredths, 90);
}

}  // namespace
}  // namespace kesto5
