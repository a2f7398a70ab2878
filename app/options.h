#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace kesto5 {

// One option of a subcommand, as the parser takes it and as its help shows it.
struct Option {
    std::string_view name;       // "--window"
    std::string_view valueName;  // "N"; empty for a flag without a value
    std::string_view help;       // lines of help, '\n' between them
    bool repeatable = false;     // given any number of times (each value kept)
    bool mayBeEmpty = false;     // an empty value ('') is a value, not a missing one
};

// A subcommand: its operand, its options and the help made from them.
struct Subcommand {
    std::string_view name;     // "report"
    std::string_view operand;  // "ANALYSIS", or empty for none
    bool operandRequired;
    std::string_view summary;  // what it does, one line
    std::string_view example;  // one command line, for the program's help
    std::span<const Option> options;
    // The operand's allowed values ("frequency, regression, ..."), for messages and help.
    std::string (*operandValues)() = nullptr;
    // More help after the options, or nullptr.
    std::string (*details)() = nullptr;
    // The operand is a list ("N1 N2 N3 N4 N5"): every word that is not an option is kept.
    bool operandRepeats = false;
};

// What the user asked of one subcommand.
struct ParsedArguments {
    const Subcommand* subcommand = nullptr;
    bool help = false;
    std::optional<std::string> operand;  // the first operand
    std::vector<std::string> operands;   // every operand, in the order given
    struct Given {
        const Option* option;
        std::string value;
    };
    std::vector<Given> given;

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The value of a non-repeatable option, or nullptr when it was not given.
    const std::string* find(std::string_view name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> all(std::string_view name) const;
};

// Splits the arguments after the subcommand's name by the subcommand's table. The
// rules are the same for every subcommand: `--name value` or `--name=value`; `--help`
// or `-h` anywhere asks for help (and nothing else is checked); `--` ends the options.
// Fails with one line naming the argument: an unknown option, a repeated one, a value
// missing or given to a flag, a stray word, a missing operand. A list operand is kept
// whole; its own command checks how many words it holds.
Outcome<ParsedArguments> parseArguments(const Subcommand& subcommand, std::span<const std::string> args);

// The help of one subcommand: its usage line, summary and options, from its table.
std::string subcommandHelp(const Subcommand& subcommand);

// The standard complaint about a value: "--window: '7' is not allowed for frequency;
// allowed: 1..5". `context` is empty or starts with a blank.
Failure badValue(std::string_view option, std::string_view value, std::string_view allowed,
                 std::string_view context = {});

}  // namespace kesto5
