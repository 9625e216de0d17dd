// The toolkit tour: every widget of the toolkit on one screen, as a program would use them,
// in its window or a web page (the main that calls this entry installs the build's host).
#include "examples/tour/tour.h"

int tour_entry(int, char**) {
    return tour_main();
}
