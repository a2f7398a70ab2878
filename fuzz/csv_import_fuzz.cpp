// Any bytes as a draw file: reading and planning never fail an invariant, and a plan
// without problems lays over the archive as a store would.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "archive/draw_archive.h"
#include "store/draw_csv.h"

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// sees a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kesto5;
    static const DrawArchive& base = DrawArchive::builtIn();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool replace : {false, true}) {
        const ImportPlan plan = planCsvImport(base, text, replace);
        int previousLine = 0;
        for (const LineProblem& p : plan.problems) {
            // Lines count from 1 and may repeat, since one line can have several problems, but
            // they never go back.
            check(p.line >= previousLine && p.line >= 1 && !p.reason.empty());
            check(p.reason.find('\n') == std::string::npos);
            previousLine = p.line;
        }
        check(plan.problems.size() <= kShownProblems && plan.problems.size() <= plan.problemCount);
        check(plan.problems.empty() == (plan.problemCount == 0));
        // The list stops at kShownProblems while problemCount goes on counting.
        check(plan.problems.size() == std::min(plan.problemCount, kShownProblems));
        (void)problemReport("f.csv", plan.problems, plan.problemCount);
        if (plan.problemCount != 0) {
            // An import is all or nothing: a single problem leaves no rows to store.
            check(plan.rows.empty());
            continue;
        }
        check(static_cast<int>(plan.rows.size()) == plan.added + plan.replaced);
        DrawArchive merged = base;
        for (const StoredDraw& r : plan.rows) {
            check(isValidDraw(r.draw));
            // Rows are laid in order, so the count grows as they go: with N draws in the base, the
            // first new row must have index N and the next N + 1.
            if (r.historyIndex < merged.drawCount()) {
                // Only replace mode may touch an existing draw, and none older than the base's
                // last kRingSlots.
                check(replace && r.historyIndex >= base.drawCount() - kRingSlots);
                merged.replaceHistoryDraw(r.historyIndex, r.draw);
            } else {
                check(r.historyIndex == merged.drawCount() && merged.appendDraw(r.draw));
            }
        }
        // Replacements leave the count as it was.
        check(merged.drawCount() == base.drawCount() + plan.added);
    }
    return 0;
}
