// A program for the window test of the sound queue: a tune plays from a SoundQ that lives
// on main's stack (so no destructor of it runs when the window is closed), while the
// program polls the mouse as the drill does. At exit, after everything of the toolkit and
// the machine that runs at exit before it, it reports on standard error what the system
// was left with:
//   vector bios|ours, count normal|fast, speaker off|on, handler still|running
// It prints "playing" once the tune has started, and ends by itself after 30 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "gui/gui.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/dos.h"

namespace {

isr_t system_handler = nullptr;

void report_at_exit() {
    // Channel 0's count, latched a few times: it runs down from the divisor.
    unsigned highest = 0;
    for (int i = 0; i < 20; ++i) {
        outportb(0x43, 0x00);
        const unsigned lo = inportb(0x40);
        const unsigned hi = inportb(0x40);
        highest = std::max(highest, lo | hi << 8);
        delay(1);
    }
    const int16_t index = backindex;
    const int16_t left = backduration;
    delay(100);
    const bool still = index == backindex && left == backduration;
    std::fprintf(stderr, "vector %s, count %s, speaker %s, handler %s\n",
                 getvect(8) == system_handler ? "bios" : "ours",
                 highest > sound_timer_divisor ? "normal" : "fast",
                 (inportb(0x61) & 3) == 0 ? "off" : "on", still ? "still" : "running");
}

}  // namespace

int main() {
    sdl_host::install({.name = "Sound queue probe"});
    system_handler = getvect(8);
    std::atexit(report_at_exit);  // before the queue's own exit hook, so it runs after it

    Screen modes;
    modes.VGA_480_16();
    modes.fill(LIGHTGRAY);
    the_mouse.init();
    the_mouse.show();

    SoundQ tune;
    for (int i = 0; i < 600; ++i) tune.play(400 + 50 * (i % 12), 24);  // 30 s
    while (backindex < 3) the_mouse.get_status();
    std::fprintf(stderr, "playing\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) the_mouse.get_status();
    std::fprintf(stderr, "the tune ended before the window was closed\n");
    return 1;
}
