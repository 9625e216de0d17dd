// The toolkit tour: every widget of the toolkit on one screen, as a program would use them,
// in its window or a web page (the main that calls this entry installs the build's host).
#include "examples/tour/tour.h"

int tour_entry(int, char**) {
    // Its texts in the language in force: LANGUAGE, LC_ALL, LC_MESSAGES, LANG (in the page,
    // the page's languages, which the host put into LANGUAGE).
    toolkit::load_translations(
        {.option = "", .program_domain = kTourDomain, .locale_folder = "", .env = nullptr});
    return tour_main();
}
