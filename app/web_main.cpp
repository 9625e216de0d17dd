// Sumbuddy: an arithmetic flash-card drill for young children, in a web page.
#include "app/sumbuddy.h"
#include "hosts/web/web_host.h"

int main() {
    web_host::install({.name = "Sumbuddy", .folder = "sumbuddy"});
    const int status = sumbuddy_main();
    web_host::goodbye();
    return status;
}
