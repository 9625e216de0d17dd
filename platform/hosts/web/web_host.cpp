// The browser host: installing it, starting and stopping. The rest is in the files
// page_host.h lists.
#include "hosts/web/web_host.h"

#include <cstdlib>
#include <string>

#include "hosts/web/page_bridge.h"
#include "hosts/web/page_host.h"

namespace web_host {

PageHost& the_host() {
    static PageHost* const host = new PageHost;
    return *host;
}

void PageHost::start() {
    if (started_) return;
    started_ = true;
    last_yield_us_ = clock_us();
    listen();
    layout();
}

void PageHost::stop() {
    if (stopped_) return;
    stopped_ = true;
    emscripten_html5_remove_all_event_listeners();
    input_.clear();
    page_goodbye();
}

void install(const host::Program& program) {
    host::set_program(program);
    // The page's languages stand for LANGUAGE, as a desktop's environment does for a program
    // in a window: the toolkit chooses its catalogs from them.
    const std::string languages = page_languages();
    if (!languages.empty()) setenv("LANGUAGE", languages.c_str(), 1);
    page_name_program(program.name, program.folder);
    if (program.title != nullptr) page_set_title(program.title);
    host::install(the_host());
}

void goodbye() {
    the_host().stop();
}

}  // namespace web_host
