// Sumbuddy: an arithmetic flash-card drill for young children, in a web page.
#include <string>
#include <string_view>

#include "app/sumbuddy.h"
#include "hosts/web/web_host.h"

int main() {
    web_host::install({.name = "Sumbuddy", .folder = "sumbuddy"});
    // The page's languages stand for LANGUAGE; the catalogs are packed at /locale.
    const std::string languages = web_host::page_languages();
    toolkit::load_translations({.option = "",
                                .program_domain = kTextDomain,
                                .locale_folder = "/locale",
                                .env = [&languages](const char* name) -> const char* {
                                    return std::string_view(name) == "LANGUAGE" ? languages.c_str()
                                                                                : nullptr;
                                }});
    const int status = sumbuddy_main();
    web_host::goodbye();
    return status;
}
