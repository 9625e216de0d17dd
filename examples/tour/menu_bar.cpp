// The menu bar: three pull-down menus under their buttons in the title bar.
#include <cstring>
#include <initializer_list>

#include "examples/tour/tour.h"

namespace {

// A title-bar button with the list it pulls down. Each row of items holds at most 9 characters and
// the terminating zero.
struct Menu {
    Gmenubutton button;
    Gmenu list;
    char items[80][10];
};
Menu tour_menu;
Menu window_menu;
Menu sound_menu;

void init_menu(Menu& menu, int x, const char* label, std::initializer_list<const char*> items) {
    std::memset(menu.items, 0, sizeof menu.items);
    int n = 0;
    for (const char* item : items) {
        ++n;
        std::strncpy(menu.items[n], item, sizeof menu.items[n] - 1);
        menu.items[n][sizeof menu.items[n] - 1] = '\0';
    }
    menu.button.init(x, 0, BLUE, WHITE, WHITE, BLUE, label);
    menu.list.init(x, 11, n, menu.items);
}

// Press-drag-release on one menu: the item released on, or 11 for none.
int track(Menu& menu) {
    // The list is taken down and the button redrawn before the choice is returned, so a command
    // starts drawing only once the menu is gone.
    menu.button.press();
    const int choice = menu.list.show();
    menu.list.hide();
    menu.button.show();
    return choice;
}

}  // namespace

void init_menu_bar() {
    // TRANSLATORS: the menu bar: "Tour" at most 5 characters, "Window" at most 7 (the
    // next menu begins there); the menus' rows at most 9.
    init_menu(tour_menu, 10, tour_text("Tour"),
              {tour_text("About"), "________", tour_text("Quit")});
    init_menu(window_menu, 60, tour_text("Window"), {tour_text("Open"), tour_text("Park")});
    init_menu(sound_menu, 130, tour_text("Sound"),
              {tour_text("Play"), tour_text("Stop"), tour_text("Faster"), tour_text("Slower")});
}

// The result is none both when no menu button was hit and when a menu closed without a command;
// tour_main then goes on to ask the other areas.
MenuCommand menu_bar_press() {
    if (tour_menu.button.hit()) {
        switch (track(tour_menu)) {
            case 1:
                return MenuCommand::about;
            case 3:
                return MenuCommand::quit;
            default:
                return MenuCommand::none;
        }
    }
    if (window_menu.button.hit()) {
        switch (track(window_menu)) {
            case 1:
                return MenuCommand::open_window;
            case 2:
                return MenuCommand::park_window;
            default:
                return MenuCommand::none;
        }
    }
    if (sound_menu.button.hit()) {
        switch (track(sound_menu)) {
            case 1:
                return MenuCommand::play;
            case 2:
                return MenuCommand::stop;
            case 3:
                return MenuCommand::faster;
            case 4:
                return MenuCommand::slower;
            default:
                return MenuCommand::none;
        }
    }
    return MenuCommand::none;
}
