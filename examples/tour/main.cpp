// The toolkit tour: every widget of the toolkit on one screen, as a program would use them.
#include "examples/tour/tour.h"

int main() {
    return tour_main();
}
