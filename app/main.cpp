// Sumbuddy: an arithmetic flash-card drill for young children, in its window.
#include "app/sumbuddy.h"
#include "hosts/sdl/sdl_host.h"

int main() {
    sdl_host::install({.name = "Sumbuddy", .folder = "sumbuddy"});
    return sumbuddy_main();
}
