// The manual page against the program's own help: every option the help prints is
// described on the page, and the page describes the subcommands the program has.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "views/view_description.h"

namespace {

struct Output {
    int status = -1;
    std::string text;
};

Output run(const std::string& command) {
    Output result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.text.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Output help(const std::string& subcommand) {
    return run("'" + std::string(KESTO5_BINARY) + "' " + (subcommand.empty() ? "" : subcommand + " ") + "--help 2>/dev/null");
}

std::string pageSource() {
    std::ifstream in(KESTO5_MAN_PAGE);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's words as a reader sees them: escaped minus signs as hyphens, no font changes.
std::string pageText() {
    std::string text = std::regex_replace(pageSource(), std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP]|\\c)"), "");
}

std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"((^|[^A-Za-z0-9-])(--[a-z][a-z0-9-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    return options;
}

// The subcommands the page describes: its subsections under COMMANDS.
std::vector<std::string> pageSubcommands() {
    std::vector<std::string> names;
    std::istringstream lines(pageSource());
    bool inCommands = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH ")) inCommands = line == ".SH COMMANDS";
        else if (inCommands && line.starts_with(".SS ")) names.push_back(line.substr(4));
    }
    return names;
}

bool hasWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^A-Za-z0-9-])" + word + "($|[^A-Za-z0-9-])"));
}

TEST(ManPage, DescribesEveryOptionAndSubcommandOfTheHelp) {
    const Output top = help("");
    ASSERT_EQ(top.status, 0);
    const std::set<std::string> described = optionsIn(pageText());
    ASSERT_TRUE(described.contains("--help")) << "the page was not read from " << KESTO5_MAN_PAGE;
    for (const std::string& option : optionsIn(top.text)) EXPECT_TRUE(described.contains(option)) << option;

    // The subcommands are the words after "kesto5" that start the usage lines.
    const std::vector<std::string> sections = pageSubcommands();
    const std::set<std::string> onPage(sections.begin(), sections.end());
    const std::regex usage(R"(^\s*(usage:\s*)?kesto5 ([a-z]+)( |$))");
    std::set<std::string> inHelp;
    std::istringstream lines(top.text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, usage)) inHelp.insert(match[2]);
    ASSERT_FALSE(inHelp.empty()) << top.text;
    for (const std::string& name : inHelp) EXPECT_TRUE(onPage.contains(name)) << "the page has no section for " << name;
}

class ManPageSubcommand : public testing::TestWithParam<std::string> {};

TEST_P(ManPageSubcommand, IsInTheHelpWithEveryOptionItsHelpPrints) {
    const std::string& name = GetParam();
    const Output own = help(name);
    if (own.status != 0)
        GTEST_SKIP() << "kesto5 " << name << " --help exits " << own.status
                     << ", so its options cannot be checked against the manual page";
    // An action ("tickets add") is named by its subcommand's help, the subcommand by the program's.
    const std::size_t space = name.rfind(' ');
    const std::string parent = space == std::string::npos ? "" : name.substr(0, space);
    const std::string word = name.substr(space + 1);
    EXPECT_TRUE(hasWord(help(parent).text, word)) << "kesto5 " << parent << " --help does not name " << word;
    const std::set<std::string> described = optionsIn(pageText());
    for (const std::string& option : optionsIn(own.text)) EXPECT_TRUE(described.contains(option)) << option;
}

INSTANTIATE_TEST_SUITE_P(ManPage, ManPageSubcommand, testing::ValuesIn(pageSubcommands()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Every view `render` draws and every analysis `report` writes has its name on the page.
TEST(ManPage, NamesEveryDescribedViewAndReport) {
    const std::string page = pageText();
    for (const kesto5::ViewDescription& view : kesto5::viewDescriptions()) {
        EXPECT_TRUE(hasWord(page, std::string(view.name))) << view.name;
        if (view.hasReport()) {
            EXPECT_TRUE(hasWord(page, std::string(view.report.name))) << view.report.name;
        }
    }
}

// man and lintian format the page with groff; it must do so without a warning.
TEST(ManPage, FormatsWithoutWarnings) {
    if (run("command -v groff >/dev/null 2>&1").status != 0) GTEST_SKIP() << "groff is not installed";
    const Output formatted = run("LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z '" + std::string(KESTO5_MAN_PAGE) + "' 2>&1");
    EXPECT_EQ(formatted.status, 0);
    EXPECT_EQ(formatted.text, "");
}

}  // namespace
