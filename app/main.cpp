// Sumbuddy: an arithmetic flash-card drill for young children, in its window.
#include "app/command_line.h"
#include "app/sumbuddy.h"
#include "host.h"
#include "hosts/sdl/sdl_host.h"

int main(int argc, char** argv) {
    // The catalogs are read without the C library's locale, which stays "C" as it always
    // was: a locale the machine lacks still picks its language's catalog.
    host::set_program({.name = "Sumbuddy", .folder = "sumbuddy"});
    // The command line is answered before anything opens a window.
    command_line::Outcome outcome = command_line::parse(argc, argv);
    toolkit::load_translations({.option = outcome.options.language,
                                .program_domain = kTextDomain,
                                .locale_folder = "",
                                .env = nullptr});
    if (outcome.action == command_line::Outcome::Action::exit) {
        outcome = command_line::parse(argc, argv);  // again, in the language in force
        return command_line::report(outcome, "Sumbuddy");
    }
    sdl_host::install({.name = "Sumbuddy", .folder = "sumbuddy"});
    return sumbuddy_main();
}
