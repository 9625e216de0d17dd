// Start-up, the main loop and shut-down.
#include "app/sumbuddy.h"

namespace {

// What Gmenu::show returns when nothing was chosen.
constexpr int16_t kNoChoice = 11;
// The row of "Exit" in filemenuarray, counting from 1 as init_menu fills it. The case numbers
// below follow the same rows, so reordering the items means changing both.
constexpr int16_t kExit = 6;

}  // namespace

int sumbuddy_main() {
    int16_t menu_choice = kNoChoice;
    // These two start as zero, unlike table, which is already -1 where it is defined. The limit of
    // 12 is also the last index of numbers, which run_drill reads with the operands.
    num_cards = 5;
    max_num = 12;
    // The order matters: the mouse set-up asks for the screen size, so the graphics mode comes
    // first, and init_icons may write its note on the title bar that init_menu draws.
    init_screen();
    init_mouse();
    init_menu();
    init_icons();
    randomize();

    while (menu_choice != kExit) {
        if (!the_mouse.LBP()) continue;
        if (filemenubutton.hit()) {
            filemenubutton.press();
            menu_choice = static_cast<int16_t>(filemenu.show());
            filemenu.hide();
            redraw_blank();
            switch (menu_choice) {
                case 1:
                    addition();
                    break;
                case 2:
                    subtraction();
                    break;
                case 3:
                    multiplication();
                    break;
                case 4:
                    division();
                    break;
                default:
                    break;  // 5 the separator, 6 Exit, 11 nothing
            }
        } else if (optionmenubutton.hit()) {
            optionmenubutton.press();
            menu_choice = static_cast<int16_t>(optionmenu.show());
            optionmenu.hide();
            redraw_blank();
            switch (menu_choice) {
                case 1:
                    set_num_cards();
                    break;
                case 2:
                    set_table();
                    break;
                case 3:
                    set_max_num();
                    break;
                default:
                    break;
            }
        } else {
            // Both arrays are in the same order, since index i pairs an icon with its drill.
            Icon* const launchers[] = {&launchadd, &launchsub, &launchmult, &launchdiv};
            void (*const drills[])() = {addition, subtraction, multiplication, division};
            for (int i = 0; i < 4; ++i) {
                if (!launchers[i]->hit()) continue;
                launchers[i]->choose();
                // setup_card moves the pointer onto the digit row, where a button still held could
                // be taken as the first answer digit.
                while (the_mouse.LBP()) {
                }
                launchers[i]->show();
                drills[i]();
                // One press starts at most one drill.
                break;
            }
        }
    }
    closegraph();
    return 0;
}
