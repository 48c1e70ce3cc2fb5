#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

// The manual pages and the bash completion are written by hand; these tests hold them to the
// programs' own --help, so that a command or option added later is not missing from either.
namespace lumtar {
namespace {

using Names = std::set<std::string>;

const std::string kSource = LUMTAR_SOURCE_DIR;

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string help_of(std::vector<std::string> argv)
{
    argv.push_back("--help");
    const test::ProcessResult run = test::run_process(argv, std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

// The long options of a help text's option lines ("  -o,--output TEXT  ..."); --help is
// everyone's and is documented once.
Names long_options(const std::string& help)
{
    static const std::regex line(R"(^\s+(-[^\s]+))");
    Names names;
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_search(text, match, line))
            continue;
        std::istringstream flags(match[1].str());
        for (std::string flag; std::getline(flags, flag, ',');)
            if (flag.starts_with("--") && flag != "--help")
                names.insert(flag);
    }
    return names;
}

// The names listed under the help text's sub-command heading.
Names subcommands(const std::string& help)
{
    static const std::regex entry(R"(^  ([a-z][a-z-]*)\s)");
    Names names;
    bool listing = false;
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        if (text.starts_with("Subcommands:") || text.starts_with("SUBCOMMANDS:")) {
            listing = true;
            continue;
        }
        std::smatch match;
        if (listing && std::regex_search(text, match, entry))
            names.insert(match[1].str());
        else if (listing && !text.empty() && text[0] != ' ')
            listing = false;
    }
    return names;
}

// A manual page with the roff escapes of the hyphen undone.
std::string plain_page(const std::string& name)
{
    return std::regex_replace(read_text(kSource + "/docs/man/" + name), std::regex(R"(\\-)"), "-");
}

// The long options a text names.
Names mentioned_options(const std::string& text)
{
    static const std::regex option(R"(--[a-z0-9][a-z0-9-]*)");
    Names names;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert(it->str());
    return names;
}

// The long options named in the tags of a page's entries: the line after ".TP".
Names tagged_options(const std::string& page)
{
    Names names;
    std::istringstream lines(page);
    bool tag = false;
    for (std::string text; std::getline(lines, text);) {
        if (tag)
            names.merge(mentioned_options(text));
        tag = text == ".TP";
    }
    return names;
}

// The part of a page from ".SS <name>" to the next heading; empty when there is none.
std::string page_section(const std::string& page, const std::string& name)
{
    const std::string heading = "\n.SS " + name + "\n";
    const std::size_t start = page.find(heading);
    if (start == std::string::npos)
        return {};
    const std::size_t end = page.find("\n.S", start + heading.size());
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// What the completion offers for the word being typed, the last of the words given.
Names completions(const std::string& script, const std::string& function, const std::vector<std::string>& words)
{
    std::vector<std::string> argv{"/bin/bash", "--norc", "-c",
                                  "source \"$1\"; shift; f=$1; shift; COMP_WORDS=(\"$@\"); "
                                  "COMP_CWORD=$(($# - 1)); \"$f\"; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                  "bash", kSource + "/data/completion/" + script, function};
    argv.insert(argv.end(), words.begin(), words.end());
    const test::ProcessResult run = test::run_process(argv, std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    Names names;
    std::istringstream lines(run.out);
    for (std::string text; std::getline(lines, text);)
        if (!text.empty())
            names.insert(text);
    return names;
}

Names without_help(Names names)
{
    names.erase("--help");
    return names;
}

TEST(CommandDocs, EveryCommandOfTheCommandLineIsInItsManualPageAndCompletion)
{
    const std::string help = help_of({LUMTAR_CLI});
    const Names commands = subcommands(help);
    ASSERT_GT(commands.size(), 20U) << help;
    EXPECT_EQ(completions("lumtar-cli", "_lumtar_cli", {"lumtar-cli", ""}), commands);
    EXPECT_EQ(without_help(completions("lumtar-cli", "_lumtar_cli", {"lumtar-cli", "--"})), long_options(help));

    const std::string page = plain_page("lumtar-cli.1");
    const Names entries = tagged_options(page);
    for (const std::string& option : long_options(help))
        EXPECT_TRUE(entries.contains(option)) << option << " has no entry in the page";
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const Names options = long_options(help_of({LUMTAR_CLI, command}));
        EXPECT_EQ(without_help(completions("lumtar-cli", "_lumtar_cli", {"lumtar-cli", command, "--"})), options);
        const std::string section = page_section(page, command);
        ASSERT_FALSE(section.empty()) << "no section in the manual page";
        // An option of its own has an entry in the section; the shared ones are in its synopsis.
        const Names named = mentioned_options(section);
        for (const std::string& option : options)
            EXPECT_TRUE(named.contains(option)) << option << " is not in the section";
    }
}

TEST(CommandDocs, EveryOptionOfTheSimulatorIsInItsManualPageAndCompletion)
{
    const Names options = long_options(help_of({LUMTAR_SIM}));
    ASSERT_GT(options.size(), 40U);
    EXPECT_EQ(without_help(completions("lumtar-sim", "_lumtar_sim", {"lumtar-sim", "--"})), options);
    const Names entries = tagged_options(plain_page("lumtar-sim.1"));
    for (const std::string& option : options)
        EXPECT_TRUE(entries.contains(option)) << option << " has no entry in the page";
}

// Values with a known set are offered after their option.
TEST(CommandDocs, TheCompletionOffersTheKnownValues)
{
    struct Case {
        const char* script;
        const char* function;
        std::vector<std::string> words;
        Names offered;
    };
    const Case cases[] = {
        {"lumtar-cli", "_lumtar_cli", {"lumtar-cli", "--lang", ""}, {"1", "2", "3", "4", "5", "6", "7"}},
        {"lumtar-cli", "_lumtar_cli", {"lumtar-cli", "outputs", "--port", "/dev/pts/1", "O"}, {"O1", "O2", "OUT5", "OUT6", "OUT7", "OUT8", "Op"}},
        {"lumtar-cli", "_lumtar_cli", {"lumtar-cli", "text", "--section", "c"}, {"captions", "charsets"}},
        {"lumtar-cli", "_lumtar_cli", {"lumtar-cli", "--lang", "2", "fw-"}, {"fw-get", "fw-info", "fw-list"}},
        {"lumtar-sim", "_lumtar_sim", {"lumtar-sim", "--boot", "p"}, {"packet", "page"}},
        {"lumtar-sim", "_lumtar_sim", {"lumtar-sim", "--dial-outcome", "n"}, {"no-carrier"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(completions(c.script, c.function, c.words), c.offered);
    }
}

// The model names the completion offers to "new" are the ones the command takes.
TEST(CommandDocs, TheCompletedModelNamesAreAccepted)
{
    const Names models = completions("lumtar-cli", "_lumtar_cli", {"lumtar-cli", "new", ""});
    ASSERT_FALSE(models.empty());
    const std::string file = testing::TempDir() + "lumtar-completed-model.kvx";
    for (const std::string& model : models) {
        const test::ProcessResult run =
            test::run_process({LUMTAR_CLI, "--lang", "2", "new", model, "-o", file}, std::chrono::seconds(30));
        EXPECT_EQ(run.exit_code, 0) << model << ": " << run.err;
    }
    std::remove(file.c_str());
}

}  // namespace
}  // namespace lumtar
