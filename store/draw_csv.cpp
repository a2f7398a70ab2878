/*
 * Turns CSV text into draws and plans how they would go into an archive, without writing to any
 * store. readDrawCsv takes the text line by line through splitFields and drawOfFields, and a line
 * that cannot be read becomes a problem with its number instead of ending the run. planImport then
 * sorts the rows into unchanged, replaced and new draws and adds its own problems to those of the
 * reading. Both share the bounded list and the full count through Problems, and one problem is
 * enough to leave the plan without rows.
 */
#include "store/draw_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "archive/draw_dates.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace {

constexpr std::array<std::string_view, 7> kColumns{"date", "n1", "n2", "n3", "n4", "n5", "bonus"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The fields of one line, or the reason it has none. A line of more fields than a draw
// has is told at once, so that a line of commas costs no more than its bytes.
Outcome<std::vector<std::string>> splitFields(std::string_view line) {
    std::vector<std::string> fields;
    const auto tooMany = [] {
        return Failure{"expected " + std::to_string(kColumns.size()) +
                       " fields (date,n1,n2,n3,n4,n5,bonus), found more than " + std::to_string(kColumns.size())};
    };
    std::size_t pos = 0;
    // Each turn reads one field and leaves pos on the comma after it or at the end of the line. An
    // empty line thus gives one empty field, and a line of one comma gives two, since the loop
    // runs once more after the comma.
    for (;;) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            for (++pos;; ++pos) {
                if (pos >= line.size()) return Failure{"a quoted field does not end on its line"};
                if (line[pos] == '"') {
                    // A doubled quote stands for one: the first is stepped over and the second
                    // added below, so "a""b" gives a"b.
                    if (pos + 1 < line.size() && line[pos + 1] == '"') ++pos;
                    else break;
                }
                field += line[pos];
            }
            ++pos;
            while (pos < line.size() && isBlank(line[pos])) ++pos;
            if (pos < line.size() && line[pos] != ',')
                return Failure{"text after the closing quote of field " + std::to_string(fields.size() + 1)};
        } else {
            const std::size_t end = std::min(line.find(',', pos), line.size());
            const std::string_view raw = trimmed(line.substr(pos, end - pos));
            if (raw.find('"') != std::string_view::npos)
                return Failure{"a quote inside field " + std::to_string(fields.size() + 1)};
            field = raw;
            pos = end;
        }
        // Tested before the field is added, so seven pass and an eighth ends the reading; too few
        // fields are left for drawOfFields to tell.
        if (fields.size() == kColumns.size()) return tooMany();
        fields.push_back(std::move(field));
        if (pos >= line.size()) return fields;
        ++pos;  // the comma
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Where a whole number stops growing: past any number a cell may hold.
constexpr long long kNumberCap = 1'000'000'000LL;

// A whole number; large ones stop at kNumberCap.
long long wholeNumber(std::string_view digits) {
    long long value = 0;
    // Cutting at each step keeps the product far inside long long however many digits come:
    // 1234567890 ends as 1000000000, and further digits leave it there.
    for (const char ch : digits) value = std::min(value * 10 + (ch - '0'), kNumberCap);
    return value;
}

// The problems of a file, kept in line order up to kShownProblems, every one counted.
// Among problems of one line the first told stays first.
class Problems {
public:
    // Holds references, so the list and the count must outlive it. The list must already be in
    // line order, which lets planImport carry on from the problems of the reading.
    Problems(std::vector<LineProblem>& kept, std::size_t& count) : kept_(kept), count_(count) {}
    void add(int line, std::string reason) {
        ++count_;
        if (kept_.size() >= kShownProblems && line >= kept_.back().line) return;
        const auto at = std::upper_bound(kept_.begin(), kept_.end(), line,
                                         [](int l, const LineProblem& p) { return l < p.line; });
        kept_.insert(at, {line, std::move(reason)});
        if (kept_.size() > kShownProblems) kept_.pop_back();
    }

private:
    std::vector<LineProblem>& kept_;
    std::size_t& count_;
};

// The day index of a YYYY-MM-DD date at or after the first draw, or the reason not.
Outcome<long> dayOfDate(const std::string& date) {
    // The length is tested first so that places 4 and 7 exist. The parts must be bare digits
    // because wholeNumber does not check them itself.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !allDigits(date.substr(0, 4)) ||
        !allDigits(date.substr(5, 2)) || !allDigits(date.substr(8, 2)))
        return Failure{"date " + quoted(date) + " is not written YYYY-MM-DD"};
    const auto part = [&](std::size_t from, std::size_t size) { return static_cast<int>(wholeNumber(date.substr(from, size))); };
    const std::optional<long> day = dayIndexOfDate(part(0, 4), part(5, 2), part(8, 2));
    if (!day) return Failure{date + " is not a date"};
    if (*day < 0) return Failure{date + " is before the first draw, " + formatIsoDate(firstDrawDate)};
    return *day;
}

// One data line as a draw, or the reason it is none.
Outcome<CsvDraw> drawOfFields(const std::vector<std::string>& fields, int line) {
    if (fields.size() != kColumns.size())
        return Failure{"expected 7 fields (date,n1,n2,n3,n4,n5,bonus), found " + std::to_string(fields.size())};
    CsvDraw row;
    row.line = line;
    row.date = fields[0];
    row.dayIndex = KESTO5_TRY(dayOfDate(row.date));
    DrawCells cells{};
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string& text = fields[k + 1];
        if (!allDigits(text)) return Failure{std::string(kColumns[k + 1]) + " " + quoted(text) + " is not a whole number"};
        cells[k] = wholeNumber(text);
        // Told as the file has it, not as the number it was cut to.
        if (cells[k] == kNumberCap)
            return Failure{std::string(k + 1 == kBonusCell ? "bonus " : "number ") + shownText(text) + " is out of 1.." +
                           std::to_string(kNumbers)};
    }
    row.draw = KESTO5_TRY(drawOfCells(cells));
    return row;
}

std::string drawText(const Draw& d) {
    std::string text;
    for (int k = 1; k <= 5; ++k) text += (k > 1 ? " " : "") + std::to_string(d.cell(k));
    return text + ", bonus " + std::to_string(d.bonus());
}

}  // namespace

DrawCsv readDrawCsv(std::string_view text) {
    DrawCsv csv;
    Problems problems(csv.problems, csv.problemCount);
    // The line of each day read, so that a day again, or one past any archive, is a bad
    // line at once: the rows kept are at most the draws an archive can hold, however
    // many lines the file has.
    std::vector<int> lineOfDay;
    const auto keep = [&](CsvDraw row) {
        if (row.dayIndex >= kMaxDrawCount) {
            problems.add(row.line, row.date + " would be draw " + std::to_string(row.dayIndex + 1) +
                                       "; the archive holds at most " + std::to_string(kMaxDrawCount));
            return;
        }
        // Made for the first row within the limit, so a file without one costs no table. Lines
        // count from 1, which leaves 0 to mean a day not yet seen.
        if (lineOfDay.empty()) lineOfDay.resize(kMaxDrawCount, 0);
        int& first = lineOfDay[static_cast<std::size_t>(row.dayIndex)];
        if (first != 0) {
            problems.add(row.line, row.date + " is already on line " + std::to_string(first));
            return;
        }
        first = row.line;
        csv.rows.push_back(std::move(row));
    };
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    bool headerSeen = false;
    int lineNumber = 0;
    while (!text.empty()) {
        // The last line may lack its newline: end is then the size of the text, and the min below
        // keeps remove_prefix within it. A newline at the very end starts no further line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);

        const Outcome<std::vector<std::string>> fields = splitFields(line);
        if (!fields) {
            problems.add(lineNumber, fields.error());
            // A line that cannot be split uses up the header's place, so the file is not also told
            // to lack one, and what follows is read as draws.
            headerSeen = true;
            continue;
        }
        // Comes before the header test, so blank lines may stand above the header; they still
        // count in lineNumber.
        if (std::all_of(fields->begin(), fields->end(), [](const std::string& f) { return f.empty(); })) continue;
        if (!headerSeen) {
            headerSeen = true;
            if (std::equal(fields->begin(), fields->end(), kColumns.begin(), kColumns.end())) continue;
            problems.add(lineNumber, "the header must be date,n1,n2,n3,n4,n5,bonus");
            // A file without its header still has its first draw read, so that the rows
            // after it are not told as a gap.
            if (Outcome<CsvDraw> row = drawOfFields(*fields, lineNumber)) keep(std::move(*row));
            continue;
        }
        if (Outcome<CsvDraw> row = drawOfFields(*fields, lineNumber)) keep(std::move(*row));
        else problems.add(lineNumber, row.error());
    }
    if (!headerSeen) problems.add(std::max(lineNumber, 1), "no header date,n1,n2,n3,n4,n5,bonus");
    return csv;
}

ImportPlan planImport(const DrawArchive& archive, const DrawCsv& csv, bool replace) {
    ImportPlan plan;
    plan.problems = csv.problems;
    plan.problemCount = csv.problemCount;
    Problems problems(plan.problems, plan.problemCount);
    const int count = archive.drawCount();
    // The oldest draw that may change: with 1000 draws and a ring of 312 it is index 688. An
    // archive shorter than the ring gives a negative number, and then none of its draws is too
    // old.
    const int firstReplaceable = count - kRingSlots;
    std::map<long, int> lineOfDay;
    std::vector<const CsvDraw*> fresh;
    for (const CsvDraw& row : csv.rows) {
        // A DrawCsv need not come from readDrawCsv, so repeated days are refused here too; the
        // walk over the new rows needs each day once.
        if (const auto [it, first] = lineOfDay.emplace(row.dayIndex, row.line); !first) {
            problems.add(row.line, row.date + " is already on line " + std::to_string(it->second));
            continue;
        }
        if (row.dayIndex >= count) {
            fresh.push_back(&row);
            continue;
        }
        const int index = static_cast<int>(row.dayIndex);
        const Draw& current = archive.historyDraw(index);
        // Asked before `replace` and before the age, so a row that agrees with the archive is
        // accepted for an old draw as well.
        if (sameDraw(current, row.draw)) {
            ++plan.unchanged;
        } else if (!replace) {
            problems.add(row.line, row.date + " differs from the draw the archive holds (" + drawText(current) +
                                       "); --replace changes one of the last 312 draws");
        } else if (index < firstReplaceable) {
            problems.add(row.line, row.date + " is older than the last 312 draws, which alone can be replaced");
        } else {
            plan.rows.push_back({index, row.draw});
            ++plan.replaced;
        }
    }

    std::stable_sort(fresh.begin(), fresh.end(), [](const CsvDraw* a, const CsvDraw* b) { return a->dayIndex < b->dayIndex; });
    // The next index needed. With 100 draws held and rows for 103, 100 and 102, the sorted walk
    // adds 100, tells 102 as a gap at the date of 101, and takes 103 as following on.
    long expected = count;
    for (const CsvDraw* row : fresh) {
        if (row->dayIndex >= kMaxDrawCount) {
            problems.add(row->line, row->date + " would be draw " + std::to_string(row->dayIndex + 1) +
                                        "; the archive holds at most " + std::to_string(kMaxDrawCount));
        } else if (row->dayIndex != expected) {
            problems.add(row->line,
                         row->date + " leaves a gap: no row for " + formatIsoDate(drawDateOf(static_cast<int>(expected))));
        } else {
            plan.rows.push_back({static_cast<int>(row->dayIndex), row->draw});
            ++plan.added;
        }
        // Moves on from the row just seen even when it was refused, so one gap is told once and
        // not again for the rows after it.
        expected = row->dayIndex + 1;
    }

    // The counters keep what was found up to here, so they describe an import only when
    // problemCount is 0.
    if (plan.problemCount != 0) plan.rows.clear();
    std::sort(plan.rows.begin(), plan.rows.end(),
              [](const StoredDraw& a, const StoredDraw& b) { return a.historyIndex < b.historyIndex; });
    return plan;
}

ImportPlan planCsvImport(const DrawArchive& archive, std::string_view text, bool replace) {
    return planImport(archive, readDrawCsv(text), replace);
}

std::vector<std::string> problemReport(std::string_view file, const std::vector<LineProblem>& problems,
                                       std::size_t problemCount) {
    std::vector<std::string> lines;
    const std::string prefix(file);
    // Bounded by problemCount as well, so the subtraction below cannot wrap. With 23 bad lines and
    // 20 kept, 20 are listed and the last line tells of 3 more.
    const std::size_t shown = std::min({problems.size(), kShownProblems, problemCount});
    for (std::size_t i = 0; i < shown; ++i)
        lines.push_back(prefix + ":" + std::to_string(problems[i].line) + ": " + problems[i].reason);
    if (problemCount > shown) {
        const std::size_t rest = problemCount - shown;
        lines.push_back(prefix + ": " + std::to_string(rest) + " more bad line" + (rest == 1 ? "" : "s"));
    }
    return lines;
}

std::string importSummary(const ImportPlan& plan) {
    return "imported " + std::to_string(plan.added) + (plan.added == 1 ? " new draw" : " new draws") + ", replaced " + std::to_string(plan.replaced) +
           ", unchanged " + std::to_string(plan.unchanged);
}

}  // namespace kesto5
