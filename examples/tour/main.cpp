// The toolkit tour: every widget of the toolkit on one screen, as a program would use them.
#include "examples/tour/tour.h"
#include "hosts/sdl/sdl_host.h"

int main() {
    sdl_host::install({.name = "Toolkit tour", .folder = "tour"});
    toolkit::load_translations(
        {.option = "", .program_domain = kTourDomain, .locale_folder = "", .env = nullptr});
    return tour_main();
}
