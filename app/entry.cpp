// Sumbuddy: an arithmetic flash-card drill for young children, in its window or a web page
// (the main that calls this entry installs the build's host; the window opens at the first
// picture).
#include "app/command_line.h"
#include "app/progress/keeping.h"
#include "app/sumbuddy.h"
#include "this_program.h"

int sumbuddy_entry(int argc, char** argv) {
    // The command line is answered before anything opens a window, in the language in force.
    // The catalogs are read without the C library's locale, which stays "C" as it always
    // was: a locale the machine lacks still picks its language's catalog. In the page the
    // host has put the page's languages into LANGUAGE.
    command_line::Outcome outcome = command_line::parse(argc, argv);
    toolkit::load_translations({.option = outcome.options.language,
                                .program_domain = kTextDomain,
                                .locale_folder = "",
                                .env = nullptr});
    if (outcome.action == command_line::Outcome::Action::exit) {
        outcome = command_line::parse(argc, argv);  // again, in the language in force
        return command_line::report(outcome, this_program.name);
    }
    if (outcome.options.report) return progress::write_report(outcome.options);
    progress::keep_records(outcome.options);  // a child's record, when one is asked for
    return sumbuddy_main();
}
