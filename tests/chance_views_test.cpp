// The two views about chance: how the main window's "More Views" menu opens them, and
// what each must show of its analysis.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/fairness_tests.h"
#include "fair_draws.h"
#include "test_archives.h"
#include "graphics/builtin_glyph_source.h"
#include "graphics/raster_surface.h"
#include "graphics/recording_surface.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "view_test_support.h"
#include "views/backtest_view.h"
#include "views/chance_texts.h"
#include "views/fairness_view.h"
#include "views/number_text.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

// A text as a paint drew it: where, what, and in the text colour of the moment.
struct ShownText {
    int x = 0, y = 0;
    std::string text;
    std::string colour;
};

std::vector<ShownText> textsOf(const RecordingSurface& s) {
    static const std::regex colour(R"(setTextColour\((.*)\))");
    static const std::regex text(R"re(drawText\((\d+), (\d+), "(.*)", \d+\))re");
    std::vector<ShownText> texts;
    std::string current;
    for (const std::string& call : s.calls()) {
        std::smatch m;
        if (std::regex_match(call, m, colour)) current = m[1];
        else if (std::regex_match(call, m, text)) texts.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], current});
    }
    return texts;
}

// A text as the records write it, without its quotes.
std::string recorded(std::string_view text) {
    const std::string quoted = quotedText(text);
    return quoted.substr(1, quoted.size() - 2);
}

// The text drawn at (x, y), or one with no text when there is none.
ShownText textAt(const std::vector<ShownText>& texts, int x, int y) {
    for (const ShownText& t : texts)
        if (t.x == x && t.y == y) return t;
    return {x, y, "", ""};
}

// The colour of number n's bar: the wide line standing on the fairness chart's base line.
std::string barColourOf(const RecordingSurface& s, int n) {
    const std::regex bar(R"(drawLine\((\d+), (\d+), (\d+), \d+, solid, 3, (.*)\))");
    for (const std::string& call : s.calls()) {
        std::smatch m;
        if (std::regex_match(call, m, bar) && std::stoi(m[1]) == 15 * n + 39 && std::stoi(m[3]) == 15 * n + 39 &&
            std::stoi(m[2]) == fairness_view::kBaseLine)
            return m[4];
    }
    return "";
}

// The past 312 draws of this archive hold number 7 twice as often as any other.
DrawArchive biasedArchive() {
    SplitMix64 generator(7);
    return DrawArchive::fromHistory(test::biasedDraws(generator, 400, 7, kCellsPerDraw));
}

struct ChanceView : test::RunningProgram<> {
    explicit ChanceView(int openItem, DrawArchive source = DrawArchive::builtIn()) : RunningProgram(std::move(source)) {
        EXPECT_TRUE(host.chooseMenuItem(openItem));
        host.pumpRepaints();
    }
    RecordingSurface painted() {
        RecordingSurface s;
        session.topWindow().layout().paint(session, session.topWindow(), s);
        return s;
    }
};

// ---- the menu --------------------------------------------------------------------------

// Each item opens its view; while a view is open every item of the main window's menu is
// grey, the new ones with the old, and the view's Exit brings them back.
TEST(MoreViews, EachItemOpensItsViewAndTheMainMenuIsGreyMeanwhile) {
    const struct {
        int item;
        int viewState;
        const char* title;
        int help;
        const char* dialog;
    } cases[] = {
        {kOpenFairnessTests, 14, "Is It Chance?", kFairnessTestsHelp, "DIALOG_CHANCE"},
        {kOpenBacktest, 15, "Backtest of the Ratings", kBacktestHelp, "DIALOG_BACKTEST"},
    };
    const std::vector<int> mainItems = menuCommands(*findMenu("menum"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        test::RunningProgram<> p;
        AnalysisWindow& main = p.session.mainWindow();
        ASSERT_TRUE(p.host.chooseMenuItem(c.item));
        p.host.pumpRepaints();
        EXPECT_EQ(numberOf(p.state().viewState), c.viewState);
        EXPECT_EQ(p.host.title(), c.title);
        EXPECT_EQ(p.host.windowCount(), 2u);
        for (const int id : mainItems) EXPECT_FALSE(p.host.menuItemEnabled(main, id)) << id;
        // The other item, sent to the main window all the same, opens nothing.
        main.command(c.item == kOpenBacktest ? kOpenFairnessTests : kOpenBacktest);
        EXPECT_EQ(p.host.windowCount(), 2u);

        ASSERT_TRUE(p.host.chooseMenuItem(c.help));
        ASSERT_FALSE(p.host.dialogsShown().empty());
        EXPECT_EQ(p.host.dialogsShown().back(), c.dialog);

        ASSERT_TRUE(p.host.pressButton(kExitView));
        EXPECT_EQ(p.state().viewState, ViewState::mainOnly);
        EXPECT_EQ(p.host.windowCount(), 1u);
        for (const int id : mainItems) EXPECT_TRUE(p.host.menuItemEnabled(main, id)) << id;
    }
}

// ---- Is It Chance? -------------------------------------------------------------------

// What the view must show of its analysis: the span and bonus chosen, each test's
// p-value and whether it is within chance, the verdict, and every bar red exactly when
// its count is outside the band of fair draws.
TEST(FairnessView, ShowsTheTestsTheVerdictAndTheBarsOutsideTheBand) {
    using namespace fairness_view;
    const struct {
        bool biased;
        int window, bonus;
        const char *span, *bonusText;
    } cases[] = {
        {false, 1, kBonusIncluded, "Past 312 Draws", "Included"},
        {false, 6, kBonusExcluded, "Since September 17, 1995", "Excluded"},
        {true, 1, kBonusIncluded, "Past 312 Draws", "Included"},
        {true, 5, kBonusExcluded, "Past 2 Weeks - 14 Draws", "Excluded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.biased ? "biased" : "built-in") << " window " << c.window);
        ChanceView v(kOpenFairnessTests, c.biased ? biasedArchive() : DrawArchive::builtIn());
        ASSERT_TRUE(v.host.chooseMenuItem(spanItem(c.window)));
        ASSERT_TRUE(v.host.pressButton(c.bonus == kBonusIncluded ? kIncludeBonus : kExcludeBonus));
        const RecordingSurface s = v.painted();
        const std::vector<ShownText> texts = textsOf(s);
        EXPECT_EQ(textAt(texts, c.window == 1 ? 500 : 450, 5).text, c.span);
        EXPECT_EQ(textAt(texts, 265, 5).text, c.bonusText);

        const FairnessTests t = testFairness(v.archive, spanOfNumber(c.window), bonusOfCells(c.bonus));
        const double pValues[] = {t.singles.pValue, t.bonusNumber.pValue, t.pairs.pValue, t.repeats.pValue, *t.gaps.pValue};
        for (int i = 0; i < kFairnessTestCount; ++i) {
            const int y = kTableY + kRowHeight * (i + 1);
            EXPECT_EQ(textAt(texts, kPValueX, y).text, pValueText(pValues[i])) << "test " << i;
            EXPECT_EQ(textAt(texts, kTimesX, y).text, timesInWords(pValues[i])) << "test " << i;
            const ShownText within = textAt(texts, kWithinX, y);
            const bool expected = pValues[i] >= t.testLevel;
            EXPECT_EQ(within.text, expected ? "yes" : "NO") << "test " << i;
            EXPECT_EQ(within.colour, expected ? "dark green" : "red") << "test " << i;
        }
        // The verdict, line by line, in green when nothing is out of chance.
        const std::vector<std::string> lines = verdictLines(s, t.verdict);
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const ShownText line = textAt(texts, 10, kVerdictY + kRowHeight * static_cast<int>(i));
            EXPECT_EQ(line.text, lines[i]);
            EXPECT_EQ(line.colour, t.notWithinChance.empty() ? "dark green" : "red");
        }

        const CountBand band = fairCountBand(t.draws, c.bonus);
        int outside = 0;
        for (int n = 1; n <= kNumbers; ++n) {
            const int count = t.singles.counts[static_cast<std::size_t>(n)];
            const bool out = count < band.low || count > band.high;
            outside += out;
            EXPECT_EQ(barColourOf(s, n), out ? "red" : "purple") << n << " counted " << count;
        }
        if (c.biased && c.window == 1) {
            // Twice as often is far out of the band, and out of chance.
            EXPECT_EQ(barColourOf(s, 7), "red");
            EXPECT_EQ(textAt(texts, kWithinX, kTableY + kRowHeight).text, "NO");
        }
        if (!c.biased && c.window == 1) {
            EXPECT_EQ(outside, 0);
        }
    }
}

// A figure a paint cannot wait for says "computing..." while the rest is shown and the
// window answers; once the law is grown beside the window the view is repainted with
// the figure the report gives for the same draws.
TEST(FairnessView, ARowWaitingForItsSimulationSaysComputingUntilItIsKnown) {
    using namespace fairness_view;
    // Each second draw repeats the one before: gaps of one abound, and the gaps' p-value
    // is small enough to need every fair span, too many for a paint.
    SplitMix64 generator(26);
    std::vector<Draw> draws = test::fairDraws(generator, 400);
    for (std::size_t i = 1; i < draws.size(); i += 2) draws[i] = draws[i - 1];
    ChanceView v(kOpenFairnessTests, DrawArchive::fromHistory(draws));
    const int gapsRow = kTableY + kRowHeight * 5;
    std::vector<ShownText> texts = textsOf(v.painted());
    ASSERT_TRUE(v.session.simulatedLaws().busy());
    EXPECT_EQ(textAt(texts, kPValueX, gapsRow).text, "computing...");
    EXPECT_EQ(textAt(texts, kWithinX, gapsRow).text, "");
    EXPECT_EQ(textAt(texts, 10, kVerdictY).text, "computing...");
    const FairnessTests t = testFairness(v.archive, Span::past312, v.state().bonus);
    EXPECT_EQ(textAt(texts, kPValueX, kTableY + kRowHeight).text, pValueText(t.singles.pValue));
    // The window answers meanwhile: its help opens.
    ASSERT_TRUE(v.host.chooseMenuItem(kFairnessTestsHelp));
    EXPECT_EQ(v.host.dialogsShown().back(), "DIALOG_CHANCE");

    const std::size_t paintsBefore = v.host.paintLog().size();
    while (v.session.simulatedLaws().busy()) {
        ASSERT_TRUE(v.host.waitForPosted(std::chrono::minutes(5)));
        v.host.runPosted();
    }
    v.host.pumpRepaints();
    EXPECT_GT(v.host.paintLog().size(), paintsBefore);  // told, the view repainted itself
    texts = textsOf(v.painted());
    ASSERT_TRUE(t.gaps.pValue);
    EXPECT_EQ(t.gaps.simulations, kSimulations);
    EXPECT_EQ(textAt(texts, kPValueX, gapsRow).text, pValueText(*t.gaps.pValue));
    EXPECT_EQ(textAt(texts, kWithinX, gapsRow).text, "NO");
    std::string verdict;
    for (int line = 0; line < kVerdictLines; ++line)
        if (const std::string& text = textAt(texts, kVerdictX, kVerdictY + kRowHeight * line).text; !text.empty())
            verdict += (verdict.empty() ? "" : " ") + text;
    EXPECT_EQ(verdict, t.verdict);
    EXPECT_FALSE(v.session.simulatedLaws().busy());
}

// Every verdict the tests can give, each of the five within chance or not, stands whole
// on the canvas at scale 1 in the real font: every word, no cut, within the frame and
// above the buttons.
TEST(FairnessView, EveryVerdictIsWhole) {
    using namespace fairness_view;
    const BuiltInGlyphSource glyphs(1);
    Framebuffer picture(kClientWidth, kClientHeight);
    const RasterSurface surface(picture, kClientRect, glyphs);
    for (int outOfChance = 0; outOfChance < 1 << kFairnessTestCount; ++outOfChance) {
        SCOPED_TRACE(outOfChance);
        const auto p = [&](int test) { return (outOfChance >> test & 1) != 0 ? 0.00001 : 0.5; };
        FairnessTests t;
        t.singles.pValue = p(0), t.bonusNumber.pValue = p(1), t.pairs.pValue = p(2), t.repeats.pValue = p(3);
        t.gaps.pValue = p(4);
        judgeFairness(t);
        const std::vector<std::string> lines = verdictLines(surface, t.verdict);
        std::string whole;
        for (const std::string& line : lines) {
            whole += (whole.empty() ? "" : " ") + line;
            EXPECT_LE(kVerdictX + surface.textWidth(line), 633) << line;
        }
        EXPECT_EQ(whole, t.verdict);
        EXPECT_LE(kVerdictY + kRowHeight * static_cast<int>(lines.size()), 394);
    }
}

// ---- Backtest of the Ratings -----------------------------------------------------------

// A row of the table for each strategy, its name in the colour of its line, and a line
// for each that ends at the last draw on the side of zero its total lies; the ratings
// follow the bonus chosen in the menu.
TEST(BacktestView, ShowsEachStrategysLineAndRowForTheBonusChosen) {
    using namespace backtest_view;
    const std::regex pen(R"(selectPen\(solid, 1, (.*)\))");
    const std::regex lineTo(R"(lineTo\((\d+), (\d+)\))");
    for (const int bonus : {kBonusIncluded, kBonusExcluded}) {
        SCOPED_TRACE(bonus);
        ChanceView v(kOpenBacktest);
        ASSERT_TRUE(v.host.chooseMenuItem(bonus == kBonusIncluded ? kIncludeBonus : kExcludeBonus));
        v.host.pumpRepaints();
        EXPECT_EQ(cellsCounted(v.state().bonus), bonus);
        const RecordingSurface s = v.painted();
        const std::vector<ShownText> texts = textsOf(s);
        EXPECT_EQ(textAt(texts, 430, 5).text, bonus == kBonusIncluded ? "Included" : "Excluded");

        const Backtest b = runBacktest(v.archive, bonusOfCells(bonus));
        ASSERT_EQ(b.strategies.size(), 5u);
        std::vector<std::string> lineColours;
        std::vector<std::pair<int, int>> lineEnds;
        for (const std::string& call : s.calls()) {
            std::smatch m;
            if (std::regex_match(call, m, pen)) {
                lineColours.push_back(m[1]);
                lineEnds.emplace_back(0, 0);
            } else if (std::regex_match(call, m, lineTo) && !lineEnds.empty()) {
                lineEnds.back() = {std::stoi(m[1]), std::stoi(m[2])};
            }
        }
        ASSERT_EQ(lineColours.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const StrategyResult& r = b.strategies[i];
            SCOPED_TRACE(r.name);
            const ShownText name = textAt(texts, kNameX, kTableY + kRowHeight * static_cast<int>(i + 1));
            EXPECT_EQ(name.text, r.name);
            EXPECT_EQ(name.colour, lineColours[i]);
            const int y = kTableY + kRowHeight * static_cast<int>(i + 1);
            EXPECT_EQ(textAt(texts, kPValueX, y).text, pValueText(r.pValue));
            EXPECT_EQ(textAt(texts, kMatchesX, y).text, recorded(numberField(r.matches, 6)));
            EXPECT_EQ(lineEnds[i].first, kChartRight);
            const double total = r.runningExcess.back();
            if (total > 1) {
                EXPECT_LT(lineEnds[i].second, kZeroY);
            } else if (total < -1) {
                EXPECT_GT(lineEnds[i].second, kZeroY);
            }
        }
    }
}

// With only the 312 draws every prediction needs, nothing can be predicted: the view says
// so instead of drawing an empty chart.
TEST(BacktestView, TooFewDrawsAreSaid) {
    ChanceView v(kOpenBacktest, test::HistoryBuilder(312).build());
    const std::vector<ShownText> texts = textsOf(v.painted());
    EXPECT_NE(textAt(texts, 10, backtest_view::kZeroY).text.find("Too few draws"), std::string::npos);
}

// ---- the texts both share ---------------------------------------------------------------

TEST(ChanceTexts, PValuesInWordsLinesAndAxisSteps) {
    const struct {
        double p;
        const char* words;
    } words[] = {{0.7752, "78 times in 100"}, {0.012, "once in 100"}, {0.01, "once in 100"},
                 {0.0023, "once in 430"},     {0.0004, "once in 2,500"}, {0.00009, "less than once in 10,000"}};
    for (const auto& w : words) EXPECT_EQ(timesInWords(w.p), w.words) << w.p;

    EXPECT_EQ(axisStep(24, 6), 5);
    EXPECT_EQ(axisStep(0, 6), 1);
    EXPECT_EQ(axisStep(30, 4), 10);
    EXPECT_EQ(axisStep(1000, 4), 500);
}

}  // namespace
}  // namespace kesto5
