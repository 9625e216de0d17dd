// The toolkit tour in a web page.
#include "examples/tour/tour.h"
#include "hosts/web/web_host.h"

int main() {
    web_host::install({.name = "Toolkit tour", .folder = "tour"});
    const int status = tour_main();
    web_host::goodbye();
    return status;
}
