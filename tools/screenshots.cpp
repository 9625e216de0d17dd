// screenshots: retakes the README's pictures by running the whole program on the headless
// host with a script: the main screen after start-up, and a card with its "RIGHT!"
// feedback.
//
//   screenshots PICTURE_DIR OUT_DIR      (PICTURE_DIR holds the .icn files)
//
// writes OUT_DIR/main-screen.png and OUT_DIR/card-feedback.png.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/sumbuddy.h"
#include "bgi/video.h"
#include "hosts/headless/headless.h"

namespace {

// A card with a few circles of each colour makes a friendly picture.
constexpr uint16_t kFirstSeed = 1;
uint16_t chosen_seed = 0;

uint8_t at(int x, int y) {
    const bgi::VideoView v = bgi::visible_page();
    return v.pixels[y * v.width + x];
}

std::string out_dir;

void save(const char* name) {
    const std::string path = out_dir + "/" + name;
    if (!headless::save_png(path, true)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("wrote %s\n", path.c_str());
}

void click(int x, int y) {
    headless::move(x, y);
    headless::press(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots PICTURE_DIR OUT_DIR\n");
        return 2;
    }
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    out_dir = argv[2][0] == '/' ? argv[2] : std::string(here) + "/" + argv[2];
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "screenshots: no folder %s\n", argv[1]);
        return 1;
    }

    // Find a seed whose first addition card is a small sum with distinct operands.
    max_num = 12;
    int16_t a = 0, b = 0;
    for (uint16_t s = kFirstSeed; s < 5000 && !chosen_seed; ++s) {
        srand15(s);
        draw_operands(Drill::addition, &a, &b);
        if (a >= 3 && b >= 2 && a != b && a + b <= 9) chosen_seed = s;
    }
    randomize_clock = [](std::time_t* t) -> std::time_t {
        if (t) *t = chosen_seed;
        return chosen_seed;
    };

    headless::reset();
    auto main_waiting = [] {
        return the_mouse.current_shape == 12 && the_mouse.disarmed == 0 && at(355, 216) == YELLOW &&
               at(35, 35) == LIGHTGRAY;
    };
    headless::when(main_waiting, [] { save("main-screen.png"); });
    headless::after(1000, [] { click(250 + 16, 216 + 16); });
    headless::after(50000, [] { headless::release(1); });
    const int answer = a + b;
    const int last_circle_x = 360 + 50 * ((b - 1) % 6);
    headless::when(
        [=] {
            return the_mouse.current_shape == 3 && at(60, 245) == BLACK &&
                   at(last_circle_x, 170) == GREEN;
        },
        [=] {
            // Rest the pen between the keys while the picture is taken.
            click(30 + 35 * answer + 16, 416);
        });
    headless::after(50000, [] {
        headless::release(1);
        headless::move(30 + 35 * 9 + 20, 425);
    });
    headless::after(250000, [] {
        save("card-feedback.png");
        std::exit(0);
    });
    sumbuddy_main();
    return 1;  // the script ends the program before this
}
