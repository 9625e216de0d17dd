// Hello in its window, or in a web page when built with Emscripten.
#include "hello.h"
#ifdef __EMSCRIPTEN__
#include "hosts/web/web_host.h"
#else
#include "hosts/sdl/sdl_host.h"
#endif

int main() {
#ifdef __EMSCRIPTEN__
    web_host::install({.name = "Hello", .folder = "hello"});
    const int status = hello_main();
    web_host::goodbye();
    return status;
#else
    sdl_host::install({.name = "Hello", .folder = "hello"});
    return hello_main();
#endif
}
