// Hello on the headless host, walked by a script as a user would: once the greeting is up it
// ticks the check box with the picture button, presses Goodbye and answers the OK box with
// Enter. Each step waits for the picture the step before should have drawn, so a program
// that draws something else never ends its walk: the host then stops it with status 3.
//   hello_check [OUT.png]   OUT.png: the screen with the box ticked
// Its main, made by sumbuddy_add_program(... HOST headless ENTRY hello_check_entry), has
// reset the headless host before this entry runs.
#include <cstdio>

#include "bgi/graphics.h"
#include "hello.h"
#include "hosts/headless/headless.h"

namespace {

// The icon from smile.icn (white corner, yellow face, black eye), the heart from heart.btn
// (red) on its button, and the caption beside the check box.
bool greeting_drawn() {
    using namespace hello;
    return getpixel(kIconX, kIconY) == WHITE && getpixel(kIconX + 16, kIconY + 17) == YELLOW &&
           getpixel(kIconX + 11, kIconY + 12) == BLACK &&
           getpixel(kHeartX + 10, kHeartY + 10) == LIGHTRED;
}

bool box_ticked() {
    return getpixel(hello::kLikedX + 5, hello::kLikedY + 5) == BLACK;
}

}  // namespace

int hello_check_entry(int argc, char** argv) {
    using namespace hello;
    headless::set_idle_limit_us(20'000'000);
    const char* picture = argc > 1 ? argv[1] : nullptr;

    headless::click_when(greeting_drawn, kHeartX + 12, kHeartY + 10);
    headless::when(box_ticked, [picture] {
        if (picture != nullptr && !headless::save_png(picture)) {
            std::fprintf(stderr, "hello_check: cannot write %s\n", picture);
        }
    });
    headless::click_when(nullptr, kGoodbyeX + 20, kGoodbyeY + 8);
    headless::after(500000, [] { headless::key(13, 0x1C); });  // the OK box: Enter is OK

    char* hello_args[] = {argv[0], nullptr};  // hello's command line: its name alone
    const int status = hello_entry(1, hello_args);
    if (status != 0 || !headless::script_done()) {
        std::fprintf(stderr, "hello_check: ended with %d before the walk was done\n", status);
        return 1;
    }
    std::puts("hello_check: greeting drawn, box ticked, goodbye said");
    return 0;
}
