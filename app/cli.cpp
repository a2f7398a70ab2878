#include "app/cli.h"

#include <chrono>
#include <exception>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/archive_export.h"
#include "app/argument_values.h"
#include "app/render_command.h"
#include "app/report.h"
#include "archive/draw_dates.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

constexpr OptionSpec exportOptions[] = {{"--output", true}};
constexpr OptionSpec reportOptions[] = {
    {"--window", true}, {"--bonus", true}, {"--number", true}, {"--date", true}, {"--json", false}};

// A command line error: one line naming the argument and what is allowed.
class UsageError {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

struct GivenOption {
    std::string_view name;
    std::string value;
};

// The arguments after the subcommand, split into options (checked against `knownOptions`)
// and positional arguments.
struct ParsedArguments {
    std::vector<GivenOption> options;
    std::vector<std::string> positional;
    bool help = false;

    const GivenOption* find(std::string_view name) const {
        for (const GivenOption& o : options)
            if (o.name == name) return &o;
        return nullptr;
    }
};

template <std::size_t N>
std::string optionList(const OptionSpec (&knownOptions)[N]) {
    std::string list;
    for (const OptionSpec& known : knownOptions) {
        if (!list.empty()) list += ", ";
        list += known.name;
    }
    return list;
}

std::string analysisList() {
    std::string list;
    for (const AnalysisInfo& info : analyses) {
        if (!list.empty()) list += ", ";
        list += info.name;
    }
    return list;
}

template <std::size_t N>
ParsedArguments parseArguments(std::string_view subcommand, const std::vector<std::string>& args,
                               const OptionSpec (&knownOptions)[N]) {
    ParsedArguments parsed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const OptionSpec* known = nullptr;
        for (const OptionSpec& s : knownOptions)
            if (s.name == name) known = &s;
        if (known == nullptr)
            throw UsageError("unknown option '" + std::string(name) + "' for " + std::string(subcommand) +
                             "; allowed: " + optionList(knownOptions));
        if (parsed.find(known->name) != nullptr) throw UsageError(std::string(known->name) + " is given more than once");

        GivenOption given{known->name, {}};
        if (!known->takesValue) {
            if (equals != std::string::npos) throw UsageError(std::string(known->name) + " takes no value");
        } else if (equals != std::string::npos) {
            given.value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            given.value = args[++i];
        } else {
            throw UsageError(std::string(known->name) + " needs a value");
        }
        if (known->takesValue && given.value.empty()) throw UsageError(std::string(known->name) + " needs a value");
        parsed.options.push_back(std::move(given));
    }
    return parsed;
}

int numberInRange(const GivenOption& option, int low, int high, std::string_view forWhat) {
    const std::optional<int> value = parseWholeNumber(option.value);
    if (!value || *value < low || *value > high)
        throw UsageError(std::string(option.name) + ": '" + option.value + "' is not allowed" + std::string(forWhat) +
                         "; allowed: " + std::to_string(low) + ".." + std::to_string(high));
    return *value;
}

// The history index of a YYYY-MM-DD date among the archive's draws.
int historyIndexOfDate(const DrawArchive& archive, const GivenOption& option) {
    if (!parseIsoDate(option.value))
        throw UsageError("--date: '" + option.value + "' is not a calendar date in the form YYYY-MM-DD");
    if (const std::optional<int> index = historyIndexOfIsoDate(option.value, 0, archive.drawCount() - 1)) return *index;
    throw UsageError("--date: " + option.value + " is not a draw of the archive; allowed: " + isoDate(drawDateOf(0)) +
                     " to " + isoDate(drawDateOf(archive.drawCount() - 1)));
}

// Writing the output failed, typically a closed pipe or a full disk.
int checkWritten(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return kExitOk;
    err << "kesto5: cannot write the output\n";
    return kExitFailure;
}

int runExport(const DrawArchive& archive, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
    const ParsedArguments parsed = parseArguments("export", args, exportOptions);
    if (parsed.help) {
        out << usageText(archive);
        return checkWritten(out, err);
    }
    if (!parsed.positional.empty())
        throw UsageError("unexpected argument '" + parsed.positional.front() +
                         "': export takes no arguments besides --output FILE");
    std::ostringstream csv;
    writeArchiveCsv(archive, csv);
    const GivenOption* output = parsed.find("--output");
    if (output == nullptr) {
        out << csv.str();
        return checkWritten(out, err);
    }
    std::string error;
    if (!replaceFile(output->value, csv.str(), error)) {
        err << "kesto5: " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

ReportRequest reportRequestOf(const DrawArchive& archive, const ParsedArguments& parsed) {
    if (parsed.positional.empty()) throw UsageError("report needs an ANALYSIS; allowed: " + analysisList());
    if (parsed.positional.size() > 1)
        throw UsageError("unexpected argument '" + parsed.positional[1] + "': report takes one ANALYSIS");
    const AnalysisInfo* info = findAnalysis(parsed.positional.front());
    if (info == nullptr)
        throw UsageError("unknown analysis '" + parsed.positional.front() + "'; allowed: " + analysisList());
    const std::string name(info->name);

    ReportRequest request;
    request.analysis = info->analysis;
    request.json = parsed.find("--json") != nullptr;

    if (const GivenOption* window = parsed.find("--window")) {
        if (info->maxWindow == 0) throw UsageError("--window: " + name + " takes no window");
        request.window = numberInRange(*window, info->minWindow, info->maxWindow, " for " + name);
    }
    if (const GivenOption* number = parsed.find("--number")) {
        if (!info->usesNumber) throw UsageError("--number: " + name + " takes no number");
        request.testedNumber = numberInRange(*number, 1, kNumbers, "");
    }
    if (const GivenOption* bonus = parsed.find("--bonus")) {
        if (bonus->value == "included")
            request.bonusCount = kBonusIncluded;
        else if (bonus->value == "excluded")
            request.bonusCount = kBonusExcluded;
        else
            throw UsageError("--bonus: '" + bonus->value + "' is not allowed; allowed: included, excluded");
    }
    // The program's start values: the newest draw for the chart, the first for the trend.
    request.dateCursor = info->analysis == Analysis::cumulative ? archive.drawCount() - 1 : 0;
    if (const GivenOption* date = parsed.find("--date")) {
        if (!info->usesDate) throw UsageError("--date: " + name + " takes no date; only cumulative and trend do");
        request.dateCursor = historyIndexOfDate(archive, *date);
    }
    return request;
}

int runReport(const DrawArchive& archive, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
    const ParsedArguments parsed = parseArguments("report", args, reportOptions);
    if (parsed.help) {
        out << usageText(archive);
        return checkWritten(out, err);
    }
    const ReportRequest request = reportRequestOf(archive, parsed);
    writeReport(archive, request, out);
    return checkWritten(out, err);
}

int dispatch(const DrawArchive& archive, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    if (args.empty()) throw UsageError("no subcommand given; allowed: export, report, render, --help, --version");
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        out << usageText(archive);
        return checkWritten(out, err);
    }
    if (first == "--version") {
        if (args.size() > 1) throw UsageError("unexpected argument '" + args[1] + "': --version takes none");
        out << "kesto5 " << KESTO5_VERSION << '\n';
        return checkWritten(out, err);
    }
    if (first == "export") return runExport(archive, args, out, err);
    if (first == "report") return runReport(archive, args, out, err);
    if (first == "render") return runRender(args, out, err);
    if (first.starts_with("-")) throw UsageError("unknown option '" + first + "'; allowed: --help, --version");
    throw UsageError("unknown subcommand '" + first + "'; allowed: export, report, render");
}

}  // namespace

std::string usageText(const DrawArchive& archive) {
    std::ostringstream text;
    text << "usage: kesto5 --help | --version\n"
            "       kesto5 export [--output FILE]\n"
            "       kesto5 render VIEW --output FILE.png [--bonus included|excluded] [--window N]\n"
            "                     [--number N] [--date YYYY-MM-DD] [--click X,Y[,right]]... [--seed N]\n"
            "       kesto5 report ANALYSIS [--window N] [--bonus included|excluded] [--number N]\n"
            "                     [--date YYYY-MM-DD] [--json]\n"
            "\n"
            "export   prints the whole archive as CSV (date,n1,n2,n3,n4,n5,bonus), one line per\n"
            "         draw in date order; --output FILE writes it to FILE instead.\n"
            "report   prints one analysis as a table, or with --json as one JSON object.\n"
            "render   draws a window as the program shows it, into a PNG file. VIEW: main, frequency,\n"
            "         regression, conjunction, overdue, patterns, skipping, random,\n"
            "         frequency-chart-date, frequency-chart, entry-date, entry, trend-date, trend.\n"
            "\n"
            "Analyses and the options each takes (--bonus and --json go with every one):\n";
    for (const AnalysisInfo& info : analyses) {
        std::string options;
        if (info.maxWindow != 0)
            options += "--window " + std::to_string(info.minWindow) + ".." + std::to_string(info.maxWindow);
        if (info.usesNumber) options += options.empty() ? "--number" : ", --number";
        if (info.usesDate) options += options.empty() ? "--date" : ", --date";
        std::string line = "  " + std::string(info.name);
        line.resize(15, ' ');
        line += info.summary;
        if (!options.empty()) {
            line.resize(60, ' ');
            line += options;
        }
        text << line << '\n';
    }
    text << "\n"
            "Options:\n"
            "  --window N        the span of draws: 1 the past 312, 2 the past 182, 3 the past 91,\n"
            "                    4 the past 28, 5 the past 14, 6 every draw (default 1)\n"
            "  --bonus included|excluded\n"
            "                    count the bonus number or not (default included)\n"
            "  --number N        the number under test, 1..39 (default 1)\n"
            "  --date YYYY-MM-DD the selected draw, "
         << isoDate(drawDateOf(0)) << " to " << isoDate(drawDateOf(archive.drawCount() - 1))
         << ":\n"
            "                    the last draw counted by cumulative (default the newest draw),\n"
            "                    the first draw of trend (default the first draw)\n"
            "  --json            one JSON object instead of a table\n"
            "  --output FILE     (export) write to FILE instead of standard output\n"
            "\n"
            "Exit status: 0 done, 1 the output could not be written, 2 bad command line.\n";
    return text.str();
}

int runCommandLine(const DrawArchive& archive, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    try {
        return dispatch(archive, args, out, err);
    } catch (const UsageError& e) {
        err << "kesto5: " << e.message() << '\n';
        return kExitUsage;
    }
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return runCommandLine(DrawArchive::builtIn(), args, out, err);
    } catch (const std::exception& e) {
        // Only a damaged built-in table or exhausted memory lead here.
        err << "kesto5: " << e.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace kesto5
