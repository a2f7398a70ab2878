/*
 * Writes the fairness tests and the backtest, each as a text table or as JSON. A report function
 * computes its result first, and the request's json flag then picks the form: JSON goes through
 * startJson, a member writer and endObject, while text gets a title, the archive line and a table.
 * Table and JSON writers both take the finished result and run no test themselves, so the two
 * forms rest on the same figures. The JSON member writers need an object already open on the
 * JsonWriter and leave it open for the caller to close.
 */
#include "views/chance_reports.h"

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>

#include "views/view_reports.h"

namespace kesto5 {

namespace {

// Array indexes are unsigned, so the cast is made here once; i must not be negative, or it would
// turn into a huge index.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The gaps' p-value is empty only when no simulation ran, which a report never asks for.
std::string gapPValueText(const GapsTest& gaps) { return gaps.pValue ? pValueFigure(*gaps.pValue, false) : "not simulated"; }

std::string simulatedText(int simulations) { return printed("%d fair spans simulated", simulations); }

// "pValue", then where it comes from: "law", "pValueIsBound" and, for a simulated law,
// "simulations".
void pValueMembers(JsonWriter& json, const std::optional<double>& p, PValueLaw law, bool isBound, int simulations) {
    json.key("pValue");
    // An empty p-value is written as null, so the key is present either way and a reader need not
    // test for it.
    if (p) json.value(*p);
    else json.null();
    json.key("law").value(std::string(lawName(law))).key("pValueIsBound").value(isBound);
    // The number of simulations means something only for a simulated law, so for the others the
    // key is left out.
    if (law == PValueLaw::simulated) json.key("simulations").value(simulations);
}

}  // namespace

void writeFairnessTable(const FairnessTests& t, std::ostream& out) {
    const auto row = [&](const char* test, const std::string& statistic, const std::string& law, const std::string& p) {
        // Each row, the heading included, goes through this one format, so the columns line up.
        // The strings are passed as c_str() because a %s takes a character pointer and not a
        // std::string.
        out << printed("%-13s %-14s %-36s %s\n", test, statistic.c_str(), law.c_str(), p.c_str());
    };
    row("test", "statistic", "law for fair draws", "p-value");
    // The law column tells where the p-value comes from: the number of simulations when it was
    // simulated, otherwise the chi-square law with its degrees of freedom.
    row("singles", printed("T %.4f", t.singles.statistic),
        t.singles.law == PValueLaw::simulated ? simulatedText(t.singles.simulations)
                                              : printed("chi-square, %d degrees of freedom", t.singles.degreesOfFreedom),
        pValueFigure(t.singles.pValue, t.singles.pValueIsBound));
    const BonusNumberTest& b = t.bonusNumber;
    // This test has three possible laws: exact multinomial, simulated, and chi-square for whatever
    // is neither of the first two. A new PValueLaw would read as chi-square here until it got a
    // branch of its own.
    row("bonus number", printed("X2 %.4f", b.chiSquare),
        b.law == PValueLaw::exact       ? printed("exact multinomial of %d draws", t.draws)
        : b.law == PValueLaw::simulated ? simulatedText(b.simulations)
                                        : printed("chi-square, %d degrees of freedom", b.degreesOfFreedom),
        pValueFigure(b.pValue, b.pValueIsBound));
    // When not simulated, the law is a weighted sum of two chi-squares, so weights and
    // degreesOfFreedom are read in pairs: entry 0 of both, then entry 1 of both.
    row("pairs", printed("X2 %.4f", t.pairs.chiSquare),
        t.pairs.law == PValueLaw::simulated
            ? simulatedText(t.pairs.simulations)
            : printed("%.4f chi2(%d) + %.4f chi2(%d)", t.pairs.weights[0], t.pairs.degreesOfFreedom[0], t.pairs.weights[1],
                      t.pairs.degreesOfFreedom[1]),
        pValueFigure(t.pairs.pValue, t.pairs.pValueIsBound));
    // The statistic is a sum over pairs of draws, one hypergeometric for each pair. cellsCounted
    // stands there twice because both draws of a pair count the same number of cells, which
    // depends on the bonus choice.
    row("repeats", printed("S %d", t.repeats.total),
        printed("sum of %d hypergeometric(39, %d, %d)", t.repeats.pairsOfDraws, cellsCounted(t.bonus), cellsCounted(t.bonus)),
        pValueFigure(t.repeats.pValue, t.repeats.pValueIsBound) + " (two-sided)");
    row("gaps", printed("X2 %.4f", t.gaps.chiSquare), simulatedText(t.gaps.simulations), gapPValueText(t.gaps));
    out << '\n' << t.verdict << "\n\n";

    out << printed("Counts (expected %.4f a number; the bonus alone %.4f; singles X2 %.4f):\n", t.singles.expected,
                   t.bonusNumber.expected, t.singles.chiSquare);
    out << "number  count  bonus\n";
    // Both count arrays are indexed by the number itself, so the loop starts at 1 and at(n) needs
    // no shift.
    for (int n = 1; n <= kNumbers; ++n)
        out << printed("%6d  %5d  %5d\n", n, t.singles.counts[at(n)], t.bonusNumber.counts[at(n)]);

    out << printed("\nMost frequent pairs (expected %.4f a pair):", t.pairs.expected);
    for (const PairCount& p : t.pairs.mostFrequent) out << printed(" %d-%d %d", p.first, p.second, p.count);
    out << printed("\nRepeats: %d numbers shared with the draw before over %d pairs of draws, expected %.4f\n",
                   t.repeats.total, t.repeats.pairsOfDraws, t.repeats.expected);

    out << "\n gap  observed   expected\n";
    for (int c = 0; c < kGapClasses; ++c) {
        // Class c holds gap c + 1, so class 0 prints as "1". The last class is open and takes in
        // the longer gaps too; its label is written out and has to be kept in step with
        // kGapClasses.
        const std::string gap = c + 1 == kGapClasses ? "21+" : std::to_string(c + 1);
        out << printed("%4s  %8d  %9.4f\n", gap.c_str(), t.gaps.observed[at(c)], t.gaps.expected[at(c)]);
    }
}

void writeFairnessJson(const FairnessTests& t, JsonWriter& json) {
    json.key("draws").value(t.draws);
    // The bounds 1 to kNumbers leave out entry 0, so the first element of the JSON array belongs
    // to number 1.
    json.key("singles").beginObject().key("counts").array(t.singles.counts, 1, kNumbers);
    json.key("expected").value(t.singles.expected).key("chiSquare").value(t.singles.chiSquare);
    // Both statistic and chiSquare are written, as the text table also shows both: T in the
    // singles row and X2 above the counts.
    json.key("statistic").value(t.singles.statistic).key("degreesOfFreedom").value(t.singles.degreesOfFreedom);
    pValueMembers(json, t.singles.pValue, t.singles.law, t.singles.pValueIsBound, t.singles.simulations);
    json.endObject();

    json.key("bonusNumber").beginObject().key("counts").array(t.bonusNumber.counts, 1, kNumbers);
    json.key("expected").value(t.bonusNumber.expected).key("chiSquare").value(t.bonusNumber.chiSquare);
    json.key("degreesOfFreedom").value(t.bonusNumber.degreesOfFreedom);
    pValueMembers(json, t.bonusNumber.pValue, t.bonusNumber.law, t.bonusNumber.pValueIsBound, t.bonusNumber.simulations);
    json.endObject();

    json.key("pairs").beginObject().key("expected").value(t.pairs.expected);
    // The weights and the degrees of freedom are two arrays in the same order, so a reader matches
    // them by position.
    json.key("chiSquare").value(t.pairs.chiSquare).key("weights").array(t.pairs.weights, 0, 1);
    json.key("degreesOfFreedom").array(t.pairs.degreesOfFreedom, 0, 1);
    pValueMembers(json, t.pairs.pValue, t.pairs.law, t.pairs.pValueIsBound, t.pairs.simulations);
    json.key("mostFrequent").beginArray();
    for (const PairCount& p : t.pairs.mostFrequent)
        json.beginObject().key("first").value(p.first).key("second").value(p.second).key("count").value(p.count).endObject();
    // The array has to be closed before the object that holds it.
    json.endArray().endObject();

    json.key("repeats").beginObject().key("total").value(t.repeats.total);
    json.key("pairsOfDraws").value(t.repeats.pairsOfDraws).key("expected").value(t.repeats.expected);
    // The 0 fills the simulations parameter, which is written for a simulated law and for no
    // other.
    pValueMembers(json, t.repeats.pValue, t.repeats.law, t.repeats.pValueIsBound, 0);
    json.endObject();

    json.key("gaps").beginObject().key("observed").array(t.gaps.observed, 0, kGapClasses - 1);
    json.key("expected").array(t.gaps.expected, 0, kGapClasses - 1).key("chiSquare").value(t.gaps.chiSquare);
    // This p-value is an optional, so a run without simulations gives null here where the text
    // table says "not simulated".
    pValueMembers(json, t.gaps.pValue, t.gaps.law, false, t.gaps.simulations);
    json.endObject();

    json.key("verdict").value(t.verdict);
}

void writeBacktestTable(const Backtest& b, std::ostream& out) {
    out << "strategy  draws  matches  expected    excess  p-value (P(S >= matches) for fair draws)\n";
    // The excess is worked out here as matches minus expected, with its sign: 240 matches against
    // 228.21 expected print as +11.79.
    for (const StrategyResult& r : b.strategies)
        out << printed("%-8s  %5d  %7d  %8.2f  %+8.2f  %s\n", r.name.c_str(), r.draws, r.matches, r.expected,
                       r.matches - r.expected, pValueText(r.pValue).c_str());
    out << "\nDraws with 0..5 matches, and what chance gives:\n";
    out << "strategy        0        1        2        3        4        5\n";
    for (const StrategyResult& r : b.strategies) {
        // Two lines grow side by side, the observed counts and chance's figures beneath them. Both
        // start 8 characters wide, and both formats in the loop add 9 for a column, so the figures
        // stand under the heading's digits.
        std::string observed = printed("%-8s", r.name.c_str()), expected = "  chance";
        // The loop runs up to and including kPickSize, since matching none is a result too. The
        // heading above writes out 0 to 5, so it fits a kPickSize of 5.
        for (int j = 0; j <= kPickSize; ++j) {
            observed += printed(" %8d", r.distribution[at(j)]);
            expected += printed(" %8.2f", r.expectedDistribution[at(j)]);
        }
        out << observed << '\n' << expected << '\n';
    }
}

void writeBacktestJson(const Backtest& b, JsonWriter& json) {
    json.key("strategies").beginArray();
    for (const StrategyResult& r : b.strategies) {
        json.beginObject().key("name").value(r.name).key("draws").value(r.draws).key("matches").value(r.matches);
        // The excess is not written; a reader gets it as matches minus expected.
        json.key("expected").value(r.expected).key("distribution").array(r.distribution, 0, kPickSize);
        json.key("pValue").value(r.pValue).endObject();
    }
    json.endArray();
}

void writeFairnessReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    // The tests run before anything is written, so if they throw, out is left without half a
    // report.
    const FairnessTests t = testFairness(archive, request.span, request.bonus);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request);
        writeFairnessJson(t, json);
        // Closes the object that startJson left open for the members; without it the JSON would
        // end unfinished.
        json.endObject();
        out << '\n';
        return;
    }
    out << "Fairness tests of " << spanText(archive, request.span) << ", " << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    writeFairnessTable(t, out);
}

void writeBacktestReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    // The backtest is given the archive and the bonus choice but not request.span, so its figures
    // do not depend on the span.
    const Backtest b = runBacktest(archive, request.bonus);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request);
        writeBacktestJson(b, json);
        json.endObject();
        out << '\n';
        return;
    }
    // With no strategies the title says 0 draws; calling front() on an empty vector would be
    // undefined.
    const int draws = b.strategies.empty() ? 0 : b.strategies.front().draws;
    out << "Backtest of the ratings: " << draws << " draws, each predicted from the " << kBacktestPast
        << " draws before it, ratings with " << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    writeBacktestTable(b, out);
}

}  // namespace kesto5
