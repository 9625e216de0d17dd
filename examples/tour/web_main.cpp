// The toolkit tour in a web page.
#include <string>
#include <string_view>

#include "examples/tour/tour.h"
#include "hosts/web/web_host.h"

int main() {
    web_host::install({.name = "Toolkit tour", .folder = "tour"});
    // The page's languages stand for LANGUAGE; the catalogs are packed at /locale.
    const std::string languages = web_host::page_languages();
    toolkit::load_translations({.option = "",
                                .program_domain = kTourDomain,
                                .locale_folder = "/locale",
                                .env = [&languages](const char* name) -> const char* {
                                    return std::string_view(name) == "LANGUAGE" ? languages.c_str()
                                                                                : nullptr;
                                }});
    const int status = tour_main();
    web_host::goodbye();
    return status;
}
