// The drill's command line: what it answers, what it refuses, and that it refuses in one line.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = command_line::Outcome::Action;

// The list holds only what follows the program's name, so an empty one stands for a bare start.
// The name passed here is fixed because the usage line and the hint in every refusal are compared
// with it as exact text.
command_line::Outcome parse(std::vector<std::string_view> args) {
    return command_line::parse(args, "sumbuddy");
}

TEST(CommandLineTest, NoArgumentsRunsTheDrill) {
    const auto outcome = parse({});
    EXPECT_EQ(outcome.action, Action::run);
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_TRUE(outcome.error.empty());
    // A lone "--" ends the options and leaves no argument after it, so it still runs the drill.
    EXPECT_EQ(parse({"--"}).action, Action::run);
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
    for (const char* help : {"--help", "-h"}) {
        const auto outcome = parse({help});
        EXPECT_EQ(outcome.action, Action::exit) << help;
        EXPECT_EQ(outcome.status, 0) << help;
        // A search by rfind from position 0 can match only at the very start, so 0 means the
        // output begins with the usage line, not merely that it holds it somewhere.
        EXPECT_EQ(outcome.output.rfind("Usage: sumbuddy [OPTION]...\n", 0), 0u) << outcome.output;
        EXPECT_NE(outcome.output.find("--version"), std::string::npos);
        EXPECT_TRUE(outcome.error.empty());
    }
    const auto version = parse({"--version"});
    EXPECT_EQ(version.action, Action::exit);
    EXPECT_EQ(version.status, 0);
    // The version macro must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.output, "Sumbuddy " SUMBUDDY_VERSION "\n");
    // The first of them wins, as it is read first.
    EXPECT_EQ(parse({"--version", "--bogus"}).status, 0);
}

TEST(CommandLineTest, AnythingElseIsRefusedInOneLineWithStatusTwo) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    // An unknown option is named without its "=" part, and a lone "-" counts as an argument, not
    // an option. After "--" even "--help" is an argument. "--language=" gets the same message as a
    // missing value.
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
        // The table holds only the part that differs; the hint is the same for each refusal and is
        // added here.
        EXPECT_EQ(outcome.error, c.error + " (try 'sumbuddy --help')");
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos);
        EXPECT_TRUE(outcome.output.empty());
    }
}

TEST(CommandLineTest, TheRecordsOptionsFillTheOptions) {
    // Spaces around the name are dropped and its UTF-8 bytes kept: the two bytes after "Zo" are
    // one letter. One value follows as its own argument, the other after "=".
    const auto drill = parse({"--child", "  Zo\xC3\xAB  ", "--practice", "--records=/tmp/r.db"});
    ASSERT_EQ(drill.action, Action::run) << drill.error;
    EXPECT_EQ(drill.options.child, "Zo\xC3\xAB");
    EXPECT_TRUE(drill.options.practice);
    EXPECT_EQ(drill.options.records, std::vector<std::string>{"/tmp/r.db"});
    EXPECT_FALSE(drill.options.report);

    // With "--report" the record files add up in the order given, and a child may be named without
    // "--practice".
    const auto report = parse({"--report", "--records", "a.db", "--records", "b.db", "--csv",
                               "--out", "x.csv", "--child=Ada"});
    ASSERT_EQ(report.action, Action::run) << report.error;
    EXPECT_TRUE(report.options.report);
    EXPECT_TRUE(report.options.csv);
    EXPECT_EQ(report.options.out, "x.csv");
    EXPECT_EQ(report.options.child, "Ada");
    EXPECT_EQ(report.options.records, (std::vector<std::string>{"a.db", "b.db"}));

    // Names that are data to a shell or SQL are plain names.
    for (const char* name : {"'); DROP TABLE cards; --", "a/b", "\"quoted\"", "\xF0\x9F\xA6\x8A"}) {
        // The name must come back byte for byte, including the last one, a single character of
        // four UTF-8 bytes.
        EXPECT_EQ(parse({"--child", name}).options.child, name);
    }
}

TEST(CommandLineTest, TheRecordsOptionsAreRefusedInOneLineWhenTheyDoNotFit) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    // Each row has one fault. Three spaces trim down to an empty name; the byte FF never occurs in
    // UTF-8; the long name has 41 characters, one over the limit. The direction mark stands in a
    // literal of its own because "Ada" is made of hex digits, which the escape before it would
    // otherwise swallow.
    const std::vector<Case> cases = {
        {{"--child"}, "option '--child' needs a value (NAME)"},
        {{"--child", ""}, "the child's name is empty"},
        {{"--child", "   "}, "the child's name is empty"},
        {{"--child", "Ada\xFF"}, "the child's name is not valid UTF-8"},
        {{"--child",
          "\xE2\x80\x8F"
          "Ada"},
         "the child's name holds an invisible or direction mark"},
        {{"--child", "A\nB"}, "the child's name holds a control character"},
        {{"--child", "12345678901234567890123456789012345678901"},
         "the child's name is longer than 40 characters"},
        {{"--child", "Ada", "--child", "Bob"}, "'--child' is given twice"},
        {{"--practice"}, "'--practice' needs '--child NAME'"},
        {{"--practice=1", "--child", "Ada"}, "option '--practice' takes no value"},
        {{"--csv"}, "'--csv' goes with '--report'"},
        {{"--out", "x.html"}, "'--out' goes with '--report'"},
        {{"--report", "--out", ""}, "'--out' needs a value that is not empty"},
        {{"--records", ""}, "'--records' needs a value that is not empty"},
        {{"--child", "Ada", "--records", "a", "--records", "b"},
         "'--records' is given once, except with '--report'"},
        {{"--report", "--child", "Ada", "--practice"},
         "'--practice' is for the drill, not for '--report'"},
        {{"--report", "--report"}, "'--report' is given twice"},
    };
    for (const Case& c : cases) {
        const auto outcome = parse(c.args);
        EXPECT_EQ(outcome.action, Action::exit) << c.error;
        EXPECT_EQ(outcome.status, 2) << c.error;
        EXPECT_EQ(outcome.error, c.error + " (try 'sumbuddy --help')");
        // For the name with a line break in it, this also holds the message to not echoing the
        // name.
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLineTest, LanguageIsTakenInEitherFormAndListedInTheHelp) {
    // The vector type is spelled out because a range-for cannot deduce one from nested braces.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--language", "pt_BR"},
          std::vector<std::string_view>{"--language=pt_BR"}}) {
        const auto outcome = parse(args);
        EXPECT_EQ(outcome.action, Action::run);
        EXPECT_EQ(outcome.options.language, "pt_BR");
    }
    // The last language wins, whereas a second "--child" or "--report" is refused.
    EXPECT_EQ(parse({"--language", "fr", "--language", "uk"}).options.language, "uk");
    // The spacing is part of the match, so realigning the help's columns means changing this text
    // too.
    EXPECT_NE(parse({"--help"}).output.find("--language LANG   texts in LANG"), std::string::npos);
}

// A help or a refusal ends the parse where it stands; it is still in the language asked for.
TEST(CommandLineTest, TheLanguageAskedForHoldsForAnswersAndRefusals) {
    // The language counts on either side of the argument that ends the parse, as "--help" before
    // "--language=uk" shows. After "--" it is a plain argument and leaves the language empty.
    const struct {
        std::vector<std::string_view> args;
        const char* language;
    } cases[] = {
        {{"--language", "pl", "--help"}, "pl"},        {{"--help", "--language=uk"}, "uk"},
        {{"--language=fr", "--child", ""}, "fr"},      {{"--language", "de", "--practice"}, "de"},
        {{"--out", "--language", "--report"}, ""},  // the out file's name, not the option
        {{"--version", "--", "--language", "fr"}, ""},
    };
    for (const auto& c : cases) {
        // Only the language is compared, as the rows end in different ways. The first argument
        // labels a failure, so no row may have an empty list.
        EXPECT_EQ(parse(c.args).options.language, c.language) << c.args.front();
    }
}

}  // namespace
