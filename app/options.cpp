/*
 * Turns the words after a subcommand's name into a ParsedArguments, guided by that subcommand's
 * table, and builds help and error messages from the same table. parseArguments settles help
 * first, then walks the words once from left to right and stops at the first one it cannot place;
 * a missing operand is noticed only after the walk. Callers then read the result through has, find
 * and all. The result points into the table instead of copying it, so the table must outlive it.
 */
#include "app/options.h"

#include <algorithm>

#include "base/shown_text.h"

namespace kesto5 {

namespace {

constexpr std::string_view kHelpNames[] = {"--help", "-h"};

// Matches whole words only: `--help=1` is not a request for help and goes on to the table lookup.
bool isHelp(std::string_view arg) { return std::ranges::find(kHelpNames, arg) != std::end(kHelpNames); }

// "--output" and "-x" are options; "-" alone is a value (standard input or output).
bool looksLikeOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// `--help` is added by hand because parseArguments answers it without consulting the table; with
// no options the list is just "--help".
std::string optionList(const Subcommand& subcommand) {
    std::string list;
    for (const Option& o : subcommand.options) list += (list.empty() ? "" : ", ") + std::string(o.name);
    return list + (list.empty() ? "" : ", ") + "--help";
}

// `word` must not be empty, since front() reads it unchecked. Only capital vowels count: ANALYSIS
// gives "an ANALYSIS", VIEW gives "a VIEW".
std::string article(std::string_view word) {
    return std::string(std::string_view("AEIOU").find(word.front()) != std::string_view::npos ? "an " : "a ") +
           std::string(word);
}

}  // namespace

// The pointer leads into `given`, so it is good only while this object lives and `given` stays
// unchanged.
const std::string* ParsedArguments::find(std::string_view name) const {
    for (const Given& g : given)
        if (g.option->name == name) return &g.value;
    return nullptr;
}

std::vector<std::string> ParsedArguments::all(std::string_view name) const {
    std::vector<std::string> values;
    for (const Given& g : given)
        if (g.option->name == name) values.push_back(g.value);
    return values;
}

Failure badValue(std::string_view option, std::string_view value, std::string_view allowed,
                 std::string_view context) {
    return {std::string(option) + ": " + quoted(value) + " is not allowed" + std::string(context) +
            "; allowed: " + std::string(allowed)};
}

Outcome<ParsedArguments> parseArguments(const Subcommand& subcommand, std::span<const std::string> args) {
    ParsedArguments parsed;
    parsed.subcommand = &subcommand;
    // Options and help are looked for before the first `--` only. That word is dropped, and
    // whatever follows is an operand, even `-h` or a second `--`.
    const auto end = std::ranges::find(args, "--");
    // Help wins over everything else on the line, so a user can always ask for it.
    if (std::any_of(args.begin(), end, isHelp)) {
        parsed.help = true;
        return parsed;
    }
    const std::string name(subcommand.name);
    for (auto it = args.begin(); it != args.end(); ++it) {
        const std::string& arg = *it;
        if (it == end) continue;
        if (it < end && looksLikeOption(arg)) {
            const std::size_t equals = arg.find('=');
            // Without `=`, `equals` is npos and substr keeps the whole word; `--window=5` is
            // looked up as `--window`.
            const std::string_view given = std::string_view(arg).substr(0, equals);
            const auto known = std::ranges::find(subcommand.options, given, &Option::name);
            if (known == subcommand.options.end())
                return Failure{"unknown option " + quoted(given) + " for " + name + "; allowed: " +
                               optionList(subcommand)};
            const Option& option = *known;
            const std::string optionName(option.name);
            if (!option.repeatable && parsed.has(option.name))
                return Failure{optionName + " is given more than once"};
            std::string value;
            bool valueGiven = false;
            if (option.valueName.empty()) {
                if (equals != std::string::npos) return Failure{optionName + " takes no value"};
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
                valueGiven = true;
            } else if (it + 1 < end && !(*(it + 1)).starts_with("--")) {
                // Advancing `it` here keeps the value from being read again as an operand. A next
                // word like `-5` or `-` is accepted, but one starting with `--` is not; such a
                // value needs the `--name=--value` form.
                value = *++it;
                valueGiven = true;
            }
            // `--name=` counts as given but empty, so it passes only with mayBeEmpty.
            if (!option.valueName.empty() && (!valueGiven || (value.empty() && !option.mayBeEmpty)))
                return Failure{optionName + " needs a value: " + optionName + " " + std::string(option.valueName)};
            parsed.given.push_back({&option, std::move(value)});
            continue;
        }
        if (subcommand.operand.empty())
            return Failure{"unexpected argument " + quoted(arg) + ": " + name + " takes no arguments besides " +
                           optionList(subcommand)};
        if (parsed.operand && !subcommand.operandRepeats)
            return Failure{"unexpected argument " + quoted(arg) + ": " + name + " takes one " +
                           std::string(subcommand.operand)};
        if (!parsed.operand) parsed.operand = arg;
        parsed.operands.push_back(arg);
    }
    if (subcommand.operandRequired && !parsed.operand) {
        std::string message =
            name + " needs " + (subcommand.operandRepeats ? std::string(subcommand.operand) : article(subcommand.operand));
        if (subcommand.operandValues) message += "; allowed: " + subcommand.operandValues();
        return Failure{message};
    }
    return parsed;
}

std::string subcommandHelp(const Subcommand& subcommand) {
    std::string text = "usage: kesto5 " + std::string(subcommand.name);
    if (!subcommand.operand.empty())
        text += subcommand.operandRequired ? " " + std::string(subcommand.operand)
                                           : " [" + std::string(subcommand.operand) + "]";
    text += " [options]\n\nkesto5 " + std::string(subcommand.name) + ": " + std::string(subcommand.summary) + ".\n";
    if (subcommand.operandValues) {
        // The values wrapped after a comma, within 80 columns.
        const std::string values = subcommand.operandValues();
        // Wrapped lines start under the first value: ANALYSIS has 8 letters, and the colon and
        // blank make 10.
        const std::string indent(subcommand.operand.size() + 2, ' ');
        std::string line = std::string(subcommand.operand) + ":";
        for (std::size_t start = 0; start < values.size();) {
            // The last value has no comma after it, so min turns npos into the size; `start` then
            // lands past the end and stops the loop.
            const std::size_t comma = std::min(values.find(", ", start), values.size());
            const std::string word = values.substr(start, comma - start) + (comma < values.size() ? "," : "");
            if (line.size() + 1 + word.size() > 79) {
                text += "\n" + line;
                line = indent + word;
            } else {
                line += " " + word;
            }
            start = comma + 2;
        }
        text += "\n" + line + "\n";
    }
    text += "\nOptions:\n";
    constexpr std::size_t kHelpColumn = 26;
    auto addOption = [&](std::string usage, std::string_view help) {
        usage = "  " + usage;
        // At least two blanks must separate usage and help. A usage of up to 24 characters, its
        // indent included, shares the line; a longer one gets its own line and the help starts
        // below it.
        if (usage.size() + 2 > kHelpColumn) {
            text += usage + "\n";
            usage.clear();
        }
        std::size_t start = 0;
        // `<=` makes an empty help text still run once; otherwise a short usage, not yet added to
        // `text`, would be lost.
        while (start <= help.size()) {
            const std::size_t stop = std::min(help.find('\n', start), help.size());
            usage.resize(kHelpColumn, ' ');
            text += usage + std::string(help.substr(start, stop - start)) + "\n";
            usage.clear();
            start = stop + 1;
        }
    };
    for (const Option& o : subcommand.options) {
        std::string usage(o.name);
        if (!o.valueName.empty()) usage += " " + std::string(o.valueName);
        addOption(usage, o.help);
    }
    addOption("--help, -h", "print this help and exit");
    if (subcommand.details) text += "\n" + subcommand.details();
    return text;
}

}  // namespace kesto5
