// Sumbuddy: an arithmetic flash-card drill for young children, in a web page.
#include "app/progress/in_page.h"
#include "app/sumbuddy.h"
#include "hosts/web/web_host.h"

int main() {
    web_host::install({.name = "Sumbuddy", .folder = "sumbuddy", .title = progress::page_title()});
    progress::keep_records_in_page();
    const int status = sumbuddy_main();
    web_host::goodbye();
    return status;
}
