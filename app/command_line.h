// The drill's command line: what `sumbuddy --help` lists, `--version`, and the refusal of
// anything else, before a window opens.
//
// Options are read as a Debian program reads them: `--name value` or `--name=value`, `--`
// ends the options, `-h` is `--help`. An unknown option, an option without its value, a value
// given to an option that takes none and a plain argument are each refused with one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command_line {

// What the options ask for. Options that later features add keep their values here.
struct Options {
    std::string child;                 // --child NAME, trimmed; empty: no record is kept
    std::vector<std::string> records;  // --records FILE (several for --report)
    bool report = false;               // --report: write the report instead of the drill
    bool csv = false;                  // --csv: the report as every card, for a spreadsheet
    std::string out;                   // --out FILE: where the report goes
    bool practice = false;             // --practice: favour the child's facts not yet fluent
    std::string language;  // --language: the texts' language ("fr", "pt_BR"), empty: as set
};

struct Outcome {
    enum class Action { run, exit } action = Action::run;
    int status = 0;      // the exit status when action is exit: 0 (help, version) or 2 (refused)
    std::string output;  // for standard output (help, version)
    std::string error;   // one line for standard error, without the program's prefix
    Options options;     // what to run with, when action is run
};

// Reads the arguments after the program's own name. `program` is the command's name as a
// user types it (for the usage and its hints), `title` the program's name in its messages.
Outcome parse(const std::vector<std::string_view>& args, std::string_view program = "sumbuddy");

// The same from main's arguments.
Outcome parse(int argc, char** argv);

// Prints what an outcome has to say: output to standard output, an error to standard error
// as "<title>: <error>". Returns the status to exit with when the program should not run.
int report(const Outcome& outcome, std::string_view title);

}  // namespace command_line
