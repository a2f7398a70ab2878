#pragma once

// A monkey at the program: from a seed, random buttons, menu items (grey ones too),
// clicks inside and outside the window, commands no user can reach, and draws filled in
// and saved into a store of the run's own. After every step the shared state must be
// within its ranges and the window stack as the program builds it; every 25 steps the
// window must show what a fresh paint shows; after every save memory must equal disk.
// Used by the monkey test and by its long run among the benchmarks.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "base/split_mix64.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "stand_in_glyphs.h"
#include "store/draw_store.h"
#include "views/session.h"
#include "views/window_table.h"
#include "graphics/geometry.h"
#include "selection_values.h"

namespace kesto5::test {

class MonkeyRun {
public:
    // `base` is the archive the program is built with; the store starts empty in
    // `dataDir`.
    MonkeyRun(std::uint64_t seed, DrawArchive base, std::string dataDir)
        : random_(seed), base_(std::move(base)), store_(std::move(dataDir), base_) {
        restart();
    }

    // Runs `steps` steps; returns the first broken rule, or "" when none broke.
    std::string run(int steps) {
        for (step_ = 1; step_ <= steps; ++step_) {
            act();
            host_->pumpRepaints();
            if (session_->ended()) {
                // The user left the program; it starts again on the same store.
                const std::vector<Draw> before = archive_->history();
                restart();
                if (archive_->history() != before) return fail("the archive changed across a restart");
                continue;
            }
            if (std::string broken = checkState(); !broken.empty()) return fail(broken);
            if (step_ % 25 == 0)
                if (std::string broken = checkPicture(); !broken.empty()) return fail(broken);
        }
        return "";
    }

    int saves() const { return saves_; }
    int restarts() const { return restarts_; }
    int drawCount() const { return archive_->drawCount(); }

private:
    std::string fail(const std::string& what) const {
        return "step " + std::to_string(step_) + " (view " + std::to_string(numberOf(session_->state().viewState)) +
               ", last action " + lastAction_ + "): " + what;
    }

    void restart() {
        session_.reset();
        host_.reset();
        Outcome<DrawArchive> stored = store_.load();
        const Status loaded = stored ? Status() : Status(Failure{stored.error()});
        archive_ = std::make_unique<DrawArchive>(stored ? std::move(*stored) : base_);
        host_ = std::make_unique<HeadlessHost>(glyphs_);
        session_ = std::make_unique<Session>(*host_, *archive_,
                                             TimeOfDay{random_.below(24), random_.below(60), random_.below(60), random_.below(100)});
        session_->useStore(store_, loaded);
        session_->start();
        host_->pumpRepaints();
        ++restarts_;
    }

    AnalysisWindow& top() { return session_->topWindow(); }

    void act() {
        const int roll = random_.below(100);
        const int view = numberOf(session_->state().viewState);
        if (roll < 40) return pressButton();
        if (roll < 60) return chooseMenuItem();
        if (roll < 75) return click();
        if (roll < 83) return unreachableCommand();
        // The way to a draw to save: the entry's date view, then the entry.
        if (view == 0) return press(commands::kOpenEntrySelectDate);
        if (view == 7) return press(random_.below(3) == 0 ? commands::kOneDrawAhead : commands::kOpenFollowOnView);
        if (view == 13) return fillAndSave();
        return pressButton();
    }

    void press(int id) {
        lastAction_ = "button " + std::to_string(id);
        host_->pressButton(id);
    }

    void pressButton() {
        const auto& buttons = top().layout().buttons;
        press(buttons[static_cast<std::size_t>(random_.below(static_cast<int>(buttons.size())))].id);
    }

    // Grey items are tried too: the host refuses them, as a real menu does.
    void chooseMenuItem() {
        const MenuResource* menu = findMenu(top().layout().menu);
        if (menu == nullptr) return pressButton();
        const std::vector<int> items = menuCommands(*menu);
        const int id = items[static_cast<std::size_t>(random_.below(static_cast<int>(items.size())))];
        lastAction_ = "menu item " + std::to_string(id);
        host_->chooseMenuItem(id);
    }

    void click() {
        const int x = random_.below(kClientWidth + 40) - 20;
        const int y = random_.below(kClientHeight + 40) - 20;
        const bool right = random_.below(3) == 0;
        lastAction_ = "click " + std::to_string(x) + "," + std::to_string(y) + (right ? ",right" : "");
        host_->click(x, y, right);
    }

    // Ids that neither button nor menu of the open window offers, delivered anyway.
    void unreachableCommand() {
        using namespace commands;
        static constexpr int kKnown[] = {kAbout,
                                         kSpanItems.first,
                                         kSpanItems.last,
                                         kMainHelpItems.first,
                                         kMainHelpItems.last,
                                         kGoBack100,
                                         kGoForward1000,
                                         kNumberItems.first,
                                         kNumberItems.last,
                                         kSaveEntry,
                                         kExitProgram,
                                         kExitView,
                                         kExitFollowOnView,
                                         kGenerateRandomPick,
                                         kOpenFollowOnView,
                                         kFirstEnteredDraw,
                                         kLastEnteredDraw,
                                         kFrequencyChartSelectDateHelp,
                                         kEntrySelectDateHelp,
                                         kDrawCalendarContents,
                                         kRedrawPatterns,
                                         kRedrawSkippingTable,
                                         kRedrawEntry};
        const int id = random_.below(2) == 0 ? kKnown[random_.below(static_cast<int>(std::size(kKnown)))]
                                             : random_.below(12000);
        AnalysisWindow& target = random_.below(2) == 0 ? top() : session_->mainWindow();
        lastAction_ = "command " + std::to_string(id) + " to view " + std::to_string(numberOf(target.viewState()));
        target.command(id);
    }

    // Clears the entry, chooses a bonus and five numbers by clicks on the grid, and saves.
    void fillAndSave() {
        lastAction_ = "fill and save";
        auto clickNumber = [&](int n, bool right) {
            const int k = (n - 1) / 7, r = (n - 1) % 7;
            host_->click(58 + 41 * k + 20, 140 + 39 * r + 19, right);
        };
        const SelectionState& s = session_->state();
        for (int cell = 1; cell <= 5; ++cell)
            if (const int n = s.entryBuffer.cell(cell); n != 0) clickNumber(n, false);
        std::vector<int> pool;
        for (int n = 1; n <= kNumbers; ++n) pool.push_back(n);
        for (int i = 0; i < 6; ++i) std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(i + random_.below(kNumbers - i))]);
        clickNumber(pool[5], true);
        for (int i = 0; i < 5; ++i) clickNumber(pool[static_cast<std::size_t>(i)], false);
        host_->pumpRepaints();
        const std::size_t messages = host_->messagesShown().size();
        host_->pressButton(commands::kSaveEntry);
        if (host_->messagesShown().size() == messages) ++saves_;
        lastAction_ = "save";
        // Memory and disk agree after every save, made or refused.
        const Outcome<DrawArchive> disk = store_.load();
        if (!disk || disk->history() != archive_->history()) brokenSave_ = true;
    }

    std::string checkState() {
        if (brokenSave_) return "memory and the store disagree after a save";
        const SelectionState& s = session_->state();
        const int count = archive_->drawCount();
        const std::vector<AnalysisWindow*> windows = session_->windows();
        const int view = numberOf(s.viewState);
        if (view < 0 || view >= kWindowCount) return "viewState " + std::to_string(view);
        if (windows.empty() || windows.front()->viewState() != ViewState::mainOnly) return "the main window is not at the bottom";
        if (numberOf(top().viewState()) != view) return "the top window is not the view of viewState";
        const std::size_t expected = view == 0 ? 1 : !windowLayoutOf(s.viewState).dateView ? 2 : 3;
        if (windows.size() != expected || host_->windowCount() != expected)
            return std::to_string(windows.size()) + " windows open in view " + std::to_string(view);
        if (windowLayoutOf(s.viewState).dateView) {
            const int dateView = view == 11 ? 5 : view == 12 ? 8 : 7;
            if (numberOf(windows[1]->viewState()) != dateView || top().parent() != windows[1])
                return "the follow-on view is not above its date view";
        }
        if (cellsCounted(s.bonus) != kBonusIncluded && cellsCounted(s.bonus) != kBonusExcluded) return "bonusCount";
        if (s.testedNumber < 1 || s.testedNumber > kNumbers) return "testedNumber " + std::to_string(s.testedNumber);
        const int maxWindow = view == 9 || view == 14 ? 6 : view == 1 || view == 3 ? 5 : 1;
        if ((view >= 1 && view <= 4) || view == 6 || view == 9 || view == 14)
            if (spanNumber(s.span) < 1 || spanNumber(s.span) > maxWindow) return "testWindow " + std::to_string(spanNumber(s.span));
        if (view == 5 || view == 8 || view == 11 || view == 12) {
            if (s.dateLimit != count) return "dateLimit";
            if (s.dateCursor < 0 || s.dateCursor >= count) return "dateCursor " + std::to_string(s.dateCursor);
        }
        if (view == 7 || view == 13) {
            if (s.entryRow < 1 || s.entryRow > kNewDrawRow) return "entryRow";
            if (s.dateCursor != archive_->historyIndexOfRow(s.entryRow)) return "dateCursor apart from entryRow";
        }
        if (view == 13)
            for (int cell = 1; cell <= 6; ++cell)
                if (s.entryBuffer.cell(cell) > kNumbers) return "an entry cell past 39";
        // 1000 is the entry view's point right of its grid, a click it must not apply.
        if ((s.clickX != 1000 && (s.clickX < -1 || s.clickX >= kClientWidth)) || s.clickY < -1 ||
            s.clickY >= kClientHeight)
            return "a click field outside the window: " + std::to_string(s.clickX) + "," + std::to_string(s.clickY);
        if (view == 3 && s.conjunctionClickX != 1000 && (s.conjunctionClickX < 0 || s.conjunctionClickX >= kClientWidth))
            return "conjunctionClickX";
        for (int i = 0; i < 5; ++i) {
            const int n = s.randomPick[static_cast<std::size_t>(i)];
            if (n < 1 || n > kNumbers) return "a random pick outside 1..39";
            for (int j = 0; j < i; ++j)
                if (s.randomPick[static_cast<std::size_t>(j)] == n) return "a random pick repeats a number";
        }
        if (count < base_.drawCount() || count > kMaxDrawCount) return "drawCount " + std::to_string(count);
        return "";
    }

    std::string checkPicture() {
        // A law grown beside the window shows once it is told, so the picture is checked
        // after that: a fresh paint meanwhile may read more of the law than the last paint.
        while (session_->simulatedLaws().busy()) {
            if (!host_->waitForPosted(std::chrono::minutes(5))) return "work beside the window never told";
            host_->runPosted();
        }
        host_->pumpRepaints();
        AnalysisWindow& w = top();
        // The regression chart's steep lines and the trend line may run into the frame,
        // which only a whole paint draws over.
        const int view = numberOf(w.viewState());
        const Rect area = view == 2 || view == 12 ? kRepaintRect : kClientRect;
        const Framebuffer& shown = host_->topFramebuffer();
        const Framebuffer fresh = host_->freshPaint(w);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y))
                    return "the window differs from a fresh paint at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ")";
        return "";
    }

    SplitMix64 random_;
    DrawArchive base_;
    DrawStore store_;
    StandInGlyphs glyphs_;
    std::unique_ptr<DrawArchive> archive_;
    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<Session> session_;
    int step_ = 0;
    int saves_ = 0;
    int restarts_ = -1;
    bool brokenSave_ = false;
    std::string lastAction_ = "none";
};

}  // namespace kesto5::test
