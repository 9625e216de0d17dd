// The flash card: its frame on the left of the screen, and answer entry on the digit row.
#include "app/sumbuddy.h"
#include "host.h"

namespace {

// Answer columns on the card, by place value: hundreds, tens, ones.
constexpr int16_t kHundredsX = 33;
constexpr int16_t kTensX = 125;
constexpr int16_t kOnesX = 220;
constexpr int16_t kAnswerBottom = 335;

// When the left button last went down over the digit row.
uint64_t press_us = 0;

}  // namespace

// Saves the text settings and colour in old and oldcolor for shutdown_card to put back, so the two
// must be called as a pair, with nothing between them that saves into the same globals.
void setup_card() {
    Panel card;
    the_mouse.unarm();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(200, 100, 400, 300);  // the launch icons go
    card.init(30, 30, 300, 300, 1, 0);

    // The pen pointer, held to the digit row.
    the_mouse.position(50, 420);
    // The digit icons start at x = 30 + 35 * digit and y = 400, so the last one begins at 345,
    // inside these bounds.
    the_mouse.set_hor_bounds(30, 375);
    the_mouse.set_ver_bounds(400, 430);
    the_mouse.changeto(3);

    card.show();
    gettextsettings(&old);
    oldcolor = static_cast<int16_t>(getcolor());
    setfillstyle(SOLID_FILL, YELLOW);
    bar(33, 33, 327, 327);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 10);
    total_right = 0;
    the_mouse.arm();
}

// The text state goes back before redraw_blank runs, because that function saves the current state
// into the same old and oldcolor and would otherwise keep the card's settings.
void shutdown_card() {
    settextjustify(old.horiz, old.vert);
    settextstyle(old.font, old.direction, old.charsize);
    setcolor(oldcolor);

    the_mouse.unarm();
    the_mouse.set_ver_bounds(0, getmaxy() - 10);
    the_mouse.set_hor_bounds(10, getmaxx() - 10);
    the_mouse.changeto(12);
    the_mouse.arm();

    redraw_blank();
}

int get_icon_hit() {
    while (!the_mouse.LBP()) {
    }
    press_us = host::installed().now_us();
    for (int i = 0; i < 10; ++i) {
        if (!icons[i].hit()) continue;
        icons[i].choose();
        while (the_mouse.LBP()) {
        }
        icons[i].show();
        return i;
    }
    return -1;
}

int get_answer(int expected) {
    static constexpr int16_t one_digit[] = {kOnesX};
    static constexpr int16_t two_digits[] = {kTensX, kOnesX};
    static constexpr int16_t three_digits[] = {kHundredsX, kTensX, kOnesX};
    const int16_t* columns = one_digit;
    int count = 1;
    if (expected >= 100) {
        columns = three_digits;
        count = 3;
    } else if (expected >= 10) {
        columns = two_digits;
        count = 2;
    }

    int entered = 0;
    for (int i = 0; i < count; ++i) {
        int digit;
        do {
            digit = get_icon_hit();
        } while (digit < 0);
        gprintxy(columns[i], kAnswerBottom, "%s", digits[digit]);
        entered = entered * 10 + digit;
        last_answer.digits[i] = static_cast<char>('0' + digit);
    }
    last_answer.digits[count] = '\0';
    last_answer.last_press_us = press_us;
    return entered == expected ? 1 : 0;
}
