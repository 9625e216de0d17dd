// A scripted user for the whole program on the headless host: where things are on the
// screen, when the program is ready for the next click, and pictures of the screen taken
// while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sumbuddy.h"

namespace drive {

struct Pt {
    int x, y;
};

// ---- Places ---------------------------------------------------------------------------
Pt digit_key(int digit);      // the middle of a digit icon
Pt launch_icon(Drill drill);  // the middle of a launch icon
constexpr Pt kFileButton{20, 5};
constexpr Pt kOptionsButton{80, 5};
Pt menu_row(bool file_menu, int item);  // the middle of a row of an open menu

// ---- The screen while the program runs ------------------------------------------------
using Page = std::vector<uint8_t>;  // 640 x 480 colour numbers of the visible page
Page page();
uint8_t pixel(const Page& p, int x, int y);
// Where the driver keeps the pointer: its hot spot after moving it far to each corner
// (then it is put back). Returns {min x, min y, max x, max y}.
std::vector<int> pointer_bounds();

// The main screen, whole and waiting (pointer armed, shape 12, launch icons shown).
bool main_screen_waiting();
// A menu list is open below its button.
bool menu_open(bool file_menu);
// A number box: its place, and the middles of its three icons.
struct Box {
    int x, y, w, h;
    Pt icon(int i) const;  // 0 minus, 1 ok, 2 plus
    Pt minus() const { return icon(0); }
    Pt ok() const { return icon(1); }
    Pt plus() const { return icon(2); }
};
// The box is up and waiting: pointer shape 4, its three icons drawn normal.
bool number_box_waiting(const Box& box);
// The pointer's hot spot now.
Pt pointer();

// The main screen as recorded at a moment it was waiting.
struct MainScreen {
    Page picture;
    int shape = 0;
    std::vector<int> bounds;
    Page held_launch_icon;  // while the launch icon was held (drills started with one)
    void record();
};

// ---- One card of a drill --------------------------------------------------------------
struct Card {
    Drill drill;
    int16_t a, b, result;
};
// The cards the program will deal from the generator's state under the current settings
// (seed it with srand15 first, and again before the program runs).
std::vector<Card> deal(Drill drill, int count);
// The digits a child clicks: the right answer, or one with the last digit changed.
std::vector<int> answer_digits(const Card& card, bool right);
// The card shows the problem, its circles are drawn and `entered` digits stand on it.
bool card_waiting(const Card& card, int entered);

// What the screen looked like during one card.
struct CardPictures {
    Page problem;                 // before the first click
    Page feedback;                // during the tones
    Page correct;                 // during the two seconds of the green answer (wrong answers only)
    std::vector<Page> held_keys;  // while each digit key was held
    int shape = 0;                // pointer shape before the first click
    Pt pointer{};                 // where the pointer stood then
    std::vector<int> bounds;      // pointer bounds then
};

// Script: start the drill with its launch icon (true) or the File menu.
void start_drill(Drill drill, bool with_launch_icon, MainScreen* before = nullptr);
// Script: answer every card, right or wrong as `right` says, recording the pictures.
void answer_cards(const std::vector<Card>& cards, const std::vector<bool>& right,
                  std::vector<CardPictures>* pictures);
// Script: choose an item of a menu from the main screen (recording the screen first).
void choose_menu_item(bool file_menu, int item, MainScreen* before = nullptr);
// Script: with the button held on a menu-bar button, drag to an item and release.
void choose_open_menu_item(bool file_menu, int item);
// Script: File, Exit, once the main screen waits.
void exit_program(MainScreen* before = nullptr);

// Pixels of a rectangle (inclusive corners) that differ between two pages; a message
// naming the first few, empty when they agree.
std::string compare_area(const Page& actual, const Page& expected, int left, int top, int right,
                         int bottom);

}  // namespace drive
