// Sumbuddy: an arithmetic flash-card drill for young children, in its window.
#include "app/command_line.h"
#include "app/sumbuddy.h"
#include "hosts/sdl/sdl_host.h"

int main(int argc, char** argv) {
    // The command line is answered before anything opens a window.
    const command_line::Outcome outcome = command_line::parse(argc, argv);
    if (outcome.action == command_line::Outcome::Action::exit) {
        return command_line::report(outcome, "Sumbuddy");
    }
    sdl_host::install({.name = "Sumbuddy", .folder = "sumbuddy"});
    return sumbuddy_main();
}
