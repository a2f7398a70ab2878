/*
 * Turns the words of the command line into one run: a subcommand, a help text or the window.
 * runCommandLine passes them to dispatch, which picks a Subcommand row, and runSubcommand parses
 * the remaining words by that row's option table before it starts the work. tickets and wheel
 * branch off before that parsing, and a tickets action comes back to runSubcommand with a row of
 * its own. The same rows supply the help texts. Error messages go to io.err, and the value
 * returned is the exit status.
 */
#include "app/cli.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/archive_export.h"
#include "app/argument_values.h"
#include "app/check_command.h"
#include "app/input_file.h"
#include "app/options.h"
#include "app/output_file.h"
#include "app/render_command.h"
#include "app/render_scenario.h"
#include "app/tickets_command.h"
#include "app/view_options.h"
#include "app/wheel_command.h"
#include "archive/draw_dates.h"
#include "archive/selection_state.h"
#include "base/shown_text.h"
#include "store/draw_csv.h"
#include "store/draw_store.h"
#include "views/view_description.h"
#include "views/view_reports.h"
#include "views/window_table.h"

namespace kesto5 {

namespace {

// Every subcommand reads the saved draws, unless told to leave them.
constexpr Option kDataDirOption{"--data-dir", "DIR",
                                "the saved draws are DIR/draws.sqlite (default $XDG_DATA_HOME/kesto5,\n"
                                "or ~/.local/share/kesto5)"};
constexpr Option kBuiltinOption{"--builtin", "", "the built-in archive alone, without the saved draws"};

constexpr Option kWindowOptions[] = {kDataDirOption, kBuiltinOption};

constexpr Option kExportOptions[] = {
    {"--output", "FILE", "write to FILE instead of the standard output (- is the standard output)"},
    kDataDirOption,
    kBuiltinOption,
};

// There is no --builtin here, because an import needs the store to write to.
constexpr Option kImportOptions[] = {
    {"--replace", "",
     "a row that differs from a draw of the archive replaces it, when it is\n"
     "one of the last 312 draws (without it such a row is an error)"},
    kDataDirOption,
};

// One table serves every analysis; reportDetails tells which of these options each one takes. The
// defaults named for span, bonus, number and date are only text: reportRequestOf takes the real
// ones from the view's opening state, so the two have to agree.
constexpr Option kReportOptions[] = {
    {"--window", "N",
     "the span of draws: 1 the past 312, 2 the past 182, 3 the past 91,\n"
     "4 the past 28, 5 the past 14, 6 every draw (default 1)"},
    {"--bonus", "included|excluded", "count the bonus number or not (default included)"},
    {"--number", "N", "the number under test, 1..39 (default 1)"},
    {"--date", "YYYY-MM-DD",
     "a draw of the archive: the last draw counted by cumulative\n"
     "(default the newest draw), the first draw of trend (default the first)"},
    {"--json", "", "one JSON object instead of a table"},
    kDataDirOption,
    kBuiltinOption,
};

constexpr Option kRenderOptions[] = {
    {"--output", "FILE.png", "the picture to write (required; - is the standard output)"},
    {"--bonus", "included|excluded", "press the view's bonus button"},
    {"--window", "N", "choose span N in the view's menu (see report --help)"},
    {"--number", "N", "the number under test, 1..39"},
    {"--date", "YYYY-MM-DD",
     "the date chosen in the view's calendar: a draw of the archive;\n"
     "for entry and entry-date one of the last 312 draws or the day\n"
     "after the last, the new draw"},
    {"--click", "X,Y[,right]",
     "a mouse click at X 0..637, Y 0..439 pixels from the top-left\n"
     "corner of the drawing area, left button unless ',right' is added;\n"
     "give it again for more clicks, done in order",
     true},
    {"--seed", "N",
     "0..999999: the time of day the random pick is made from, in\n"
     "hundredths of a second, so that a pick can be made again\n"
     "(default the time now)"},
    {"--scale", "N",
     "1..3: draw at N times the size, 1276 x 880 for 2, with the font\n"
     "and the pictures drawn for that size (default 1; not with --frame)"},
    {"--frame", "",
     "the whole window, 640 x 480, from the real window's widgets: menu\n"
     "bar, buttons and drawing area; without it the drawing area alone"},
    kDataDirOption,
    kBuiltinOption,
};



// The choices a view offers, from its description; a report always takes --bonus.
std::string viewOptionsText(const ViewDescription& view, ViewNaming naming) {
    // Clicks and a seed are listed for render alone. --bonus is left out for reports because the
    // heading in reportDetails already names it for all of them. A report with spans 1 to 5 and a
    // number under test gives "--window 1..5, --number".
    const bool render = naming == ViewNaming::views;
    std::string options;
    auto add = [&](const std::string& option) { options += (options.empty() ? "" : ", ") + option; };
    if (view.hasSpans()) add("--window " + std::to_string(view.firstSpan) + ".." + std::to_string(view.lastSpan));
    if (render && view.bonus) add("--bonus");
    if (view.number) add("--number");
    if (view.date != DateChoice::none) add("--date");
    if (render && view.clicks) add("--click");
    if (render && view.seed) add("--seed");
    return options;
}

std::string reportDetails() {
    std::string text = "Analyses and the options each takes besides --bonus and --json:\n";
    for (const ViewDescription& view : viewDescriptions()) {
        if (!view.hasReport()) continue;
        const std::string options = viewOptionsText(view, ViewNaming::reports);
        std::string line = "  " + std::string(view.report.name);
        // resize cuts as well as pads: after the two leading blanks, a report name of up to 12
        // characters keeps a blank before its summary.
        line.resize(15, ' ');
        line += view.report.summary;
        // A long summary still leaves two blanks before the options.
        if (!options.empty()) {
            // A line of 50 characters is padded to column 58, one of 60 to 62.
            line.resize(std::max<std::size_t>(58, line.size() + 2), ' ');
            line += options;
        }
        text += line + '\n';
    }
    return text;
}

std::string renderDetails() {
    std::string text = "Views and the choices each offers:\n";
    for (const ViewDescription& view : viewDescriptions()) {
        std::string line = "  " + std::string(view.name);
        const std::string options = viewOptionsText(view, ViewNaming::views);
        if (!options.empty()) {
            // Padded only when options follow, so that a view without any leaves no trailing
            // blanks. Names of up to 21 characters keep a blank before the options.
            line.resize(24, ' ');
            line += options;
        }
        text += line + '\n';
    }
    return text +
           "\nThe view is reached as a user would reach it: its main-window button, then the\n"
           "date, the number, the span and the bonus through its own buttons and menus,\n"
           "then the clicks. The picture is the 638 x 440 drawing area of the window (N times\n"
           "as wide and high with --scale N), or with --frame the whole 640 x 480 window.\n";
}

// The summary and the example are printed by usageText too. The address of the row is its
// identity: runSubcommand compares pointers, so a copy of a row would not be recognised.
constexpr Subcommand kExport{"export", "", false,
                             "the archive as CSV (date,n1,n2,n3,n4,n5,bonus), a draw a line",
                             "kesto5 export --output draws.csv", kExportOptions};
constexpr Subcommand kReport{"report", "ANALYSIS", true,
                             "one analysis as a table, or with --json as one JSON object",
                             "kesto5 report regression --number 7 --json", kReportOptions, reportNames,
                             reportDetails};
constexpr Subcommand kRender{"render", "VIEW", true, "a view of the program as a PNG picture, drawn without a display",
                             "kesto5 render frequency --window 5 --bonus excluded --output frequency.png",
                             kRenderOptions, viewNames, renderDetails};

// This text describes runImport and the store's import. The exit status 2 is the kExitUsage that
// runImport returns for bad rows; a change there has to be told here and in usageText.
std::string importDetails() {
    return "FILE is CSV as export writes it: the header date,n1,n2,n3,n4,n5,bonus, then one draw a\n"
           "line with its date as YYYY-MM-DD (CRLF line ends, a byte-order mark, quoted fields and\n"
           "blank lines, as spreadsheets write them, are fine). A row for a draw already there must\n"
           "equal it, and is then left as it is; new draws must run on day by day from the day after\n"
           "the last. Nothing is stored unless every row is good: each bad row is told as\n"
           "FILE:LINE: reason, and the exit status is 2. The rows are checked against the saved\n"
           "draws as they are when the import stores them, so a draw another program saved\n"
           "meanwhile is never replaced without --replace. A window already open reads the saved\n"
           "draws again the next time a view opens from its main window.\n";
}

constexpr Subcommand kImport{"import", "FILE", true, "draws from a CSV file into the saved draws (- is the standard input)",
                             "kesto5 import results.csv", kImportOptions, nullptr, importDetails};

constexpr Option kCheckOptions[] = {
    {"--json", "", "one JSON object instead of a table"},
    kDataDirOption,
    kBuiltinOption,
};

// Shared by check and tickets add, whose operands are the same five numbers.
std::string checkOperandValues() { return "five different numbers, each 1..39"; }

constexpr Subcommand kCheck{"check", "N1 N2 N3 N4 N5", true, "five numbers against every draw of the archive",
                            "kesto5 check 3 12 19 27 38", kCheckOptions, checkOperandValues, checkDetails, true};

// The tickets live only in the store, so no action takes --builtin.
constexpr Option kTicketsAddOptions[] = {
    {"--from", "YYYY-MM-DD",
     "the first draw the ticket is played for (default the draw after\n"
     "the newest one)"},
    {"--to", "YYYY-MM-DD", "the last draw it is played for (default none: every draw on)"},
    {"--label", "TEXT", "a reminder of at most 40 characters ('' for none)", false, true},
    kDataDirOption,
};
constexpr Option kTicketsListOptions[] = {
    {"--json", "", "one JSON array instead of a table"},
    kDataDirOption,
};
constexpr Option kTicketsRemoveOptions[] = {kDataDirOption};
constexpr Option kTicketsCheckOptions[] = {
    {"--json", "", "one JSON array instead of a table"},
    kDataDirOption,
};

// The name carries the parent word because runSubcommand prints it in messages. The bare word a
// user types is matched against kTicketsActions instead, and this row is not in kSubcommands, so
// dispatch cannot reach it directly.
constexpr Subcommand kTicketsAdd{"tickets add", "N1 N2 N3 N4 N5", true, "keep five numbers you play as a ticket",
                                 "kesto5 tickets add 3 12 19 27 38 --label 'office pool'", kTicketsAddOptions,
                                 checkOperandValues, ticketsAddDetails, true};
constexpr Subcommand kTicketsList{"tickets list", "", false, "the tickets kept, with their ids",
                                  "kesto5 tickets list --json", kTicketsListOptions, nullptr, ticketsListDetails};
constexpr Subcommand kTicketsRemove{"tickets remove", "ID...", true, "take tickets away by their ids, all or none",
                                    "kesto5 tickets remove 3", kTicketsRemoveOptions, nullptr, nullptr, true};
constexpr Subcommand kTicketsCheck{"tickets check", "ID...", false,
                                   "every ticket, or those of the ids, against the draws it is played for",
                                   "kesto5 tickets check 3 --json", kTicketsCheckOptions, nullptr, ticketsCheckDetails,
                                   true};

// Ties the word typed to its option table and to the action it runs. runTickets searches it by
// name, ticketsActionOf by the row's address, and ticketsActionList prints the names in this
// order. An action missing here can be neither called nor listed.
constexpr struct {
    std::string_view name;
    const Subcommand* subcommand;
    TicketsAction action;
} kTicketsActions[] = {
    {"add", &kTicketsAdd, TicketsAction::add},
    {"list", &kTicketsList, TicketsAction::list},
    {"remove", &kTicketsRemove, TicketsAction::remove},
    {"check", &kTicketsCheck, TicketsAction::check},
};

std::string ticketsActionList() {
    std::string list;
    for (const auto& a : kTicketsActions) list += (list.empty() ? "" : ", ") + std::string(a.name);
    return list;
}

// Used where runTickets finds no known action, as for "kesto5 tickets --help". Once an action is
// found, its own table judges --data-dir.
constexpr Option kTicketsOptions[] = {kDataDirOption};
constexpr Subcommand kTickets{"tickets", "ACTION", true, "the numbers you play: add, list, remove and check tickets",
                              "kesto5 tickets add 3 12 19 27 38 --label 'office pool'", kTicketsOptions, ticketsActionList,
                              ticketsDetails};

// The order here is the order in usageText and in the lists of allowed subcommands. A new row also
// needs a branch in runSubcommand.
constexpr const Subcommand* kSubcommands[] = {&kExport, &kReport, &kRender, &kImport, &kCheck, &kTickets, &kWheelSubcommand};

// No subcommand: the window, whose only options say where the saved draws are.
constexpr Subcommand kWindow{"", "", false, "the program's window", "kesto5", kWindowOptions};

// Null when no row has the name. kWindow is not in the table, so dispatch has to choose the window
// itself.
const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand* s : kSubcommands)
        if (s->name == name) return s;
    return nullptr;
}

std::string subcommandList() {
    std::string list;
    for (const Subcommand* s : kSubcommands) list += (list.empty() ? "" : ", ") + std::string(s->name);
    return list;
}

// Standard output that could not take everything, typically a closed pipe or a full disk.
int checkWritten(std::ostream& out, std::ostream& err) {
    // Flushed before the test: text still in the stream's buffer has not failed yet, and without
    // the flush a full disk could go unnoticed until after the exit status is chosen.
    out.flush();
    if (out) return kExitOk;
    err << "kesto5: cannot write the standard output\n";
    return kExitFailure;
}

// For a command line that cannot be carried out; failure() is for files and saved draws that could
// not be read or written. usageText promises different exit statuses for the two, so the choice
// between them matters to scripts.
int usageError(std::ostream& err, const std::string& message) {
    err << "kesto5: " << message << '\n';
    return kExitUsage;
}

int runExport(const DrawArchive& archive, const ParsedArguments& parsed, std::span<const std::string> storeFiles,
              std::ostream& out, std::ostream& err) {
    const std::string csv = archiveCsv(archive);
    const std::string* output = parsed.find("--output");
    // Without --output the text goes to "-", the standard output. The store's files are passed
    // along so that an export cannot land on the saved draws it was made from.
    if (const Status written = writeOutputFile(output ? *output : "-", csv, out, storeFiles); !written) {
        err << "kesto5: " << written.error() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

// Runs on the archive already loaded, since both the options and the opening state are resolved
// against it. A misspelt analysis is therefore told only after the saved draws have been read; a
// store that cannot be read is reported first.
Outcome<ReportRequest> reportRequestOf(const DrawArchive& archive, const ParsedArguments& parsed) {
    const ViewDescription* view = findReport(*parsed.operand);
    if (view == nullptr) return Failure{"unknown analysis " + quoted(*parsed.operand) + "; allowed: " + reportNames()};
    const RenderRequest chosen = KESTO5_TRY(bindViewOptions(*view, ViewNaming::reports, archive, parsed));
    // What the view shows when it opens, unless the command line chose otherwise.
    const SelectionState opened = openingState(archive, view->viewState);
    ReportRequest request;
    request.view = view;
    // With only --number 7 given, testedNumber is 7 while span, bonus and date come from the
    // opening state.
    request.span = chosen.span.value_or(opened.span);
    request.bonus = chosen.bonus.value_or(opened.bonus);
    request.testedNumber = chosen.number.value_or(opened.testedNumber);
    request.dateCursor = chosen.dateCursor.value_or(opened.dateCursor);
    request.json = parsed.has("--json");
    return request;
}

int runReport(const DrawArchive& archive, const ParsedArguments& parsed, std::ostream& out, std::ostream& err) {
    const Outcome<ReportRequest> request = reportRequestOf(archive, parsed);
    // What fails here comes from the words typed, not from a file, so it ends as a usage error.
    if (!request) return usageError(err, request.error());
    writeReport(archive, *request, out);
    return checkWritten(out, err);
}

Outcome<std::string> dataDirOf(const ParsedArguments& parsed) {
    // A directory given on the command line is returned as typed and cannot fail here. The default
    // can, so callers have to test the outcome.
    if (const std::string* dir = parsed.find("--data-dir")) return *dir;
    return DrawStore::defaultDataDir();
}

// The base archive with the user's saved draws laid over it, unless --builtin.
Outcome<DrawArchive> archiveOf(const DrawArchive& base, const ParsedArguments& parsed) {
    // Tested before the data directory is worked out, so that --builtin still runs where no
    // default directory can be found.
    if (parsed.has("--builtin")) return base;
    return DrawStore(KESTO5_TRY(dataDirOf(parsed)), base, kCommandLineLockPatience).load();
}

// The store's files, which no output may land on, with --builtin too; none where there
// is no telling where the store is.
std::vector<std::string> storeFilesOf(const ParsedArguments& parsed) {
    const Outcome<std::string> dir = dataDirOf(parsed);
    // The failure is dropped on purpose: an export with --builtin needs no store, and without
    // --builtin archiveOf has already reported the same problem.
    return dir ? DrawStore(*dir).files() : std::vector<std::string>{};
}

int failure(std::ostream& err, const std::string& message) {
    err << "kesto5: " << message << '\n';
    return kExitFailure;
}

int runImport(const DrawArchive& base, const ParsedArguments& parsed, const CommandLineIo& io) {
    const std::string& file = *parsed.operand;
    const Outcome<std::string> dir = dataDirOf(parsed);
    // The store's directory is settled before the input is read, so a failure here leaves the
    // standard input untouched.
    if (!dir) return failure(io.err, dir.error());
    DrawCsv csv;
    {
        // The text goes once it is read: the draws and the first problems are all that
        // is kept of it.
        const Outcome<std::string> text = readInputFile(file, io.in, io.inFd);
        if (!text) return failure(io.err, text.error());
        csv = readDrawCsv(*text);
    }
    DrawStore store(*dir, base, kCommandLineLockPatience);
    const Outcome<ImportPlan> plan = store.importDraws(csv, parsed.has("--replace"));
    if (!plan) return failure(io.err, plan.error());
    // problemCount is the full number of bad rows, while problems holds only the first of them;
    // problemReport needs both. Bad rows end with kExitUsage, unlike a file or store that cannot
    // be read, which went through failure() above.
    if (plan->problemCount != 0) {
        for (const std::string& line : problemReport(file == "-" ? "<stdin>" : shownPath(file), plan->problems, plan->problemCount))
            io.err << line << '\n';
        return kExitUsage;
    }
    // importDraws has already done the storing. A standard output that fails here changes the exit
    // status, not the saved draws.
    io.out << importSummary(*plan) << '\n';
    return checkWritten(io.out, io.err);
}

// Null for a row that is no tickets action, which runSubcommand uses as its test for one. The
// pointer leads into the static table, so it stays valid.
const TicketsAction* ticketsActionOf(const Subcommand& subcommand) {
    for (const auto& a : kTicketsActions)
        if (a.subcommand == &subcommand) return &a.action;
    return nullptr;
}

int runSubcommand(const DrawArchive& base, const Subcommand& subcommand, std::span<const std::string> args,
                  const CommandLineIo& io);

// `kesto5 tickets ACTION ...`: the action's own table takes the rest, and --data-dir
// also where it stands before the action.
int runTickets(const DrawArchive& base, std::span<const std::string> args, const CommandLineIo& io) {
    std::size_t at = 0;
    // Steps over --data-dir to find the action. "--data-dir DIR" is two words and "--data-dir=DIR"
    // is one. When the last word is a bare --data-dir, at ends one past the size, so it is
    // compared with the size before each use.
    while (at < args.size() && args[at].starts_with("--data-dir"))
        at += args[at] == "--data-dir" ? 2 : 1;
    if (at < args.size())
        for (const auto& a : kTicketsActions)
            if (args[at] == a.name) {
                std::vector<std::string> rest(args.begin(), args.end());
                // Only the action word is taken out, so a --data-dir before it still reaches the
                // action's parser: "--data-dir D add 3 12 19 27 38" becomes "--data-dir D 3 12 19
                // 27 38", parsed by the table of tickets add.
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
                return runSubcommand(base, *a.subcommand, rest, io);
            }
    // No action stands where one is expected. Parsing by the kTickets table now sorts out a bad
    // option, a missing action and a request for help.
    const Outcome<ParsedArguments> parsed = parseArguments(kTickets, args);
    if (!parsed) return usageError(io.err, parsed.error());
    if (parsed->help) {
        io.out << subcommandHelp(kTickets);
        return checkWritten(io.out, io.err);
    }
    return usageError(io.err, "unknown action " + quoted(*parsed->operand) + " for tickets; allowed: " + ticketsActionList());
}

int runSubcommand(const DrawArchive& base, const Subcommand& subcommand, std::span<const std::string> args,
                  const CommandLineIo& io) {
    // These two go before parseArguments because their own rows do not describe the words that
    // follow. runTickets calls back with the row of an action, which is never kTickets, so the
    // recursion is one level deep.
    if (&subcommand == &kTickets) return runTickets(base, args, io);
    if (&subcommand == &kWheelSubcommand) return runWheel(base, args, io);
    const Outcome<ParsedArguments> parsed = parseArguments(subcommand, args);
    const TicketsAction* ticketsAction = ticketsActionOf(subcommand);
    // The tickets tables have no --builtin, so the parser would refuse it; this gives the reason
    // instead. The search stops at "--", since words after it are operands: in "tickets list
    // --builtin" it is found, in "tickets list -- --builtin" it is not.
    if (!parsed && ticketsAction != nullptr && std::ranges::find(args.begin(), std::ranges::find(args, "--"), "--builtin") !=
                                                   std::ranges::find(args, "--"))
        return usageError(io.err, "--builtin: " + std::string(subcommand.name) +
                                      ": tickets are kept only in the store of saved draws, which --builtin leaves out");
    if (!parsed) return usageError(io.err, parsed.error());
    // Help comes before the test for options that exclude each other and before any store is
    // opened, so it works where the saved draws cannot be read.
    if (parsed->help) {
        io.out << (&subcommand == &kWindow ? usageText() : subcommandHelp(subcommand));
        return checkWritten(io.out, io.err);
    }
    if (parsed->has("--builtin") && parsed->has("--data-dir"))
        return usageError(io.err, "--builtin and --data-dir exclude each other: the built-in archive has no saved draws");
    if (&subcommand == &kWindow) {
        // The window gets the choices, not a loaded archive. Without --data-dir the directory
        // keeps its initial value, and no default is worked out here.
        WindowOptions options{parsed->has("--builtin"), {}};
        if (const std::string* dir = parsed->find("--data-dir")) options.dataDir = *dir;
        return io.openWindow(options);
    }
    // Import and the tickets actions go before archiveOf because they work on the store themselves
    // and do not need the merged archive it loads.
    if (&subcommand == &kImport) return runImport(base, *parsed, io);
    if (ticketsAction != nullptr) {
        const Outcome<std::string> dir = dataDirOf(*parsed);
        if (!dir) return failure(io.err, dir.error());
        const int code = runTicketsAction(*ticketsAction, base, *dir, *parsed, io.out, io.err);
        // The output is tested only after success, so that an earlier error keeps its own status
        // and message.
        return code == kExitOk ? checkWritten(io.out, io.err) : code;
    }
    // From here on the subcommand reads draws, and a store that cannot be loaded ends the run
    // before any output is written.
    const Outcome<DrawArchive> archive = archiveOf(base, *parsed);
    if (!archive) return failure(io.err, archive.error());
    if (&subcommand == &kExport) return runExport(*archive, *parsed, storeFilesOf(*parsed), io.out, io.err);
    if (&subcommand == &kReport) return runReport(*archive, *parsed, io.out, io.err);
    if (&subcommand == &kCheck) {
        const int code = runCheck(*archive, *parsed, io.out, io.err);
        return code == kExitOk ? checkWritten(io.out, io.err) : code;
    }
    // What is left is render: a row without a branch above would end up here and be drawn as a
    // view. The store is a null pointer with --builtin. As an optional in this scope it outlives
    // the call that is given its address.
    std::optional<DrawStore> store;
    if (!parsed->has("--builtin"))
        if (const Outcome<std::string> dir = dataDirOf(*parsed)) store.emplace(*dir, base, kCommandLineLockPatience);
    return runRender(*archive, store ? &*store : nullptr, *parsed, storeFilesOf(*parsed), io.out, io.err);
}

int dispatch(const DrawArchive& base, const std::vector<std::string>& args, const CommandLineIo& io) {
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    const std::string first = args.empty() ? std::string() : args.front();
    // The test for no words is needed: begin() + 1 of an empty vector would lie past its end.
    const std::span<const std::string> rest = args.empty() ? std::span<const std::string>()
                                                           : std::span<const std::string>(args.begin() + 1, args.end());
    // The order of these tests decides the meaning of the first word: subcommand, window option,
    // --help, --version, and only then the two errors. The test for a leading "-" has to follow
    // the options known here, or it would refuse them.
    if (const Subcommand* subcommand = findSubcommand(first)) return runSubcommand(base, *subcommand, rest, io);
    // The window gets all of args rather than rest, since the first word is itself one of its
    // options. starts_with also lets "--data-dir=DIR" through to the parser.
    if (args.empty() || first == "--builtin" || first.starts_with("--data-dir"))
        return runSubcommand(base, kWindow, args, io);
    if (first == "--help" || first == "-h") {
        // `kesto5 --help report` is `kesto5 report --help`.
        if (rest.size() > 1) return usageError(err, "unexpected argument " + quoted(rest[1]) + ": --help takes one SUBCOMMAND");
        if (rest.empty()) {
            out << usageText();
        } else if (const Subcommand* subcommand = findSubcommand(rest.front())) {
            out << subcommandHelp(*subcommand);
        } else {
            return usageError(err, "unknown subcommand " + quoted(rest.front()) + "; allowed: " + subcommandList());
        }
        return checkWritten(out, err);
    }
    if (first == "--version") {
        if (!rest.empty()) return usageError(err, "unexpected argument " + quoted(rest.front()) + ": --version takes none");
        out << "kesto5 " << KESTO5_VERSION << '\n';
        return checkWritten(out, err);
    }
    if (first.starts_with("-"))
        return usageError(err, "unknown option " + quoted(first) +
                                   "; allowed: --help, --version, --data-dir, --builtin, or a subcommand: " +
                                   subcommandList());
    return usageError(err, "unknown subcommand " + quoted(first) + "; allowed: " + subcommandList());
}

}  // namespace

std::string usageText() {
    std::string text =
        "usage: kesto5 [--data-dir DIR | --builtin]   open the program's window\n"
        "       kesto5 SUBCOMMAND [options]           run without a window\n"
        "       kesto5 SUBCOMMAND --help              the options of a subcommand\n"
        "       kesto5 --help | --version\n"
        "\n"
        "Kesto 5 Analyzer: statistics of the draws of the Corvessa 'Kesto 5' lottery game, five\n"
        "numbers from 1 to 39 and a bonus number a day. With no arguments kesto5 opens its\n"
        "window; a second start while one runs ends at once. The subcommands need no display:\n\n";
    for (const Subcommand* s : kSubcommands) {
        std::string name = "  " + std::string(s->name);
        // Names of up to 8 characters keep a blank before the summary, and a longer one than 9
        // would be cut. The example on the next line is indented to the same column, 11.
        name.resize(11, ' ');
        text += name + std::string(s->summary) + "\n           " + std::string(s->example) + "\n";
    }
    text += "\n"
            "The draws a user saves in the window or imports are kept in one SQLite file,\n"
            "$XDG_DATA_HOME/kesto5/draws.sqlite (~/.local/share/kesto5/draws.sqlite when\n"
            "XDG_DATA_HOME is unset), and every subcommand and the window read them; --data-dir\n"
            "DIR uses DIR/draws.sqlite instead, --builtin the built-in archive alone.\n"
            "\n"
            "Exit status: 0 done; 1 a file or the saved draws could not be read or written;\n"
            "2 a bad command line, a ticket id the store does not hold, or bad rows in a\n"
            "file to import.\n";
    return text;
}

// Takes the base archive from the caller and lets exceptions out; the overload below is the one
// that turns them into an exit status.
int runCommandLine(const DrawArchive& base, const std::vector<std::string>& args, const CommandLineIo& io) {
    return dispatch(base, args, io);
}

int runCommandLine(const std::vector<std::string>& args, const CommandLineIo& io) {
    try {
        // builtIn() is called inside the try because it can throw too. std::bad_alloc is caught
        // before its base class std::exception, and its message is a plain literal, so reporting
        // it builds no string when memory has run out.
        return runCommandLine(DrawArchive::builtIn(), args, io);
    } catch (const std::bad_alloc&) {
        io.err << "kesto5: out of memory\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        // Only a damaged built-in table leads here.
        io.err << "kesto5: " << e.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace kesto5
