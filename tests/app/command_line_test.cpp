// The drill's command line: what it answers, what it refuses, and that it refuses in one line.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = command_line::Outcome::Action;

command_line::Outcome parse(std::vector<std::string_view> args) {
    return command_line::parse(args, "sumbuddy");
}

TEST(CommandLineTest, NoArgumentsRunsTheDrill) {
    const auto outcome = parse({});
    EXPECT_EQ(outcome.action, Action::run);
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(parse({"--"}).action, Action::run);
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
    for (const char* help : {"--help", "-h"}) {
        const auto outcome = parse({help});
        EXPECT_EQ(outcome.action, Action::exit) << help;
        EXPECT_EQ(outcome.status, 0) << help;
        EXPECT_EQ(outcome.output.rfind("Usage: sumbuddy [OPTION]...\n", 0), 0u) << outcome.output;
        EXPECT_NE(outcome.output.find("--version"), std::string::npos);
        EXPECT_TRUE(outcome.error.empty());
    }
    const auto version = parse({"--version"});
    EXPECT_EQ(version.action, Action::exit);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "Sumbuddy " SUMBUDDY_VERSION "\n");
    // The first of them wins, as it is read first.
    EXPECT_EQ(parse({"--version", "--bogus"}).status, 0);
}

TEST(CommandLineTest, AnythingElseIsRefusedInOneLineWithStatusTwo) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-"}, "unexpected argument '-'"},
        {{"cards"}, "unexpected argument 'cards'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--language"}, "option '--language' needs a value (LANG)"},
        {{"--language="}, "option '--language' needs a value (LANG)"},
    };
    for (const Case& c : cases) {
        const auto outcome = parse(c.args);
        EXPECT_EQ(outcome.action, Action::exit) << c.error;
        EXPECT_EQ(outcome.status, 2) << c.error;
        EXPECT_EQ(outcome.error, c.error + " (try 'sumbuddy --help')");
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos);
        EXPECT_TRUE(outcome.output.empty());
    }
}

TEST(CommandLineTest, LanguageIsTakenInEitherFormAndListedInTheHelp) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--language", "pt_BR"},
          std::vector<std::string_view>{"--language=pt_BR"}}) {
        const auto outcome = parse(args);
        EXPECT_EQ(outcome.action, Action::run);
        EXPECT_EQ(outcome.options.language, "pt_BR");
    }
    EXPECT_EQ(parse({"--language", "fr", "--language", "uk"}).options.language, "uk");
    EXPECT_NE(parse({"--help"}).output.find("--language LANG  texts in LANG"), std::string::npos);
}

}  // namespace
