/*
 * Queues mouse moves, presses and releases on the headless host and reads the visible page back to
 * decide when each is due. The script functions only queue steps; their lambdas run later, while
 * the program runs, and store pictures through the pointers they were given. What those pointers
 * refer to must therefore outlive the run. The order of the calls is the order of the script, and
 * each step waits for a state of the screen or for a time after the step before it.
 */
#include "drive.h"

#include <cstdio>
#include <cstring>

#include "bgi/video.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"

namespace drive {

namespace {

// How long a button stays down, in microseconds. Two halves of it leave a moment in the middle of
// the hold for a picture.
constexpr uint64_t kHoldUs = 50000;
constexpr int kWidth = 640;

// Off the page this gives 0xFF, which is none of the 16 colour numbers, so a probe there matches
// no colour.
uint8_t at(int x, int y) {
    const bgi::VideoView v = bgi::visible_page();
    if (x < 0 || y < 0 || x >= v.width || y >= v.height) return 0xFF;
    return v.pixels[y * v.width + x];
}

// The answer cells on the card: hundreds, tens, ones.
constexpr int kColumns[3] = {33, 125, 220};

// Counts cells, not pixels: one hit inks a cell, so the result is 0 to 3. Every third pixel is
// sampled in both directions.
int inked_columns(uint8_t colour) {
    int count = 0;
    for (int column : kColumns) {
        bool ink = false;
        for (int y = 256; y <= 325 && !ink; y += 3)
            for (int x = column; x < column + 80 && !ink; x += 3) ink = at(x, y) == colour;
        count += ink;
    }
    return count;
}

// k counts from 0, six circles to a row. For the first operand, k = 7 is the second circle of the
// second row, at (410, 100).
Pt circle_centre(bool first_operand, int k) {
    const int row_y = first_operand ? 50 : 170;
    return {360 + 50 * (k % 6), row_y + (k >= 6 ? 50 : 0)};
}

void press_at(Pt p) {
    headless::move(p.x, p.y);
    headless::press(1);
}

}  // namespace

Pt digit_key(int digit) {
    return {30 + 35 * digit + 16, 416};
}
// Relies on the numeric order of Drill being the order of the icons from left to right.
Pt launch_icon(Drill drill) {
    return {250 + 35 * static_cast<int>(drill) + 16, 232};
}
// Items count from 1, in rows of 15 pixels: item 6 has its middle at y = 11 + 75 + 7 = 93.
Pt menu_row(bool file_menu, int item) {
    return {(file_menu ? 10 : 70) + 30, 11 + 15 * (item - 1) + 7};
}

Page page() {
    const bgi::VideoView v = bgi::visible_page();
    return Page(v.pixels, v.pixels + static_cast<std::size_t>(v.width) * v.height);
}

// Unlike at(), this checks no bounds: the page must have been filled and the point must lie on it.
uint8_t pixel(const Page& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * kWidth + x];
}

std::vector<int> pointer_bounds() {
    const host::Cursor before = pc::current_frame().cursor;
    headless::move(-10000, -10000);
    const host::Cursor low = pc::current_frame().cursor;
    headless::move(10000, 10000);
    const host::Cursor high = pc::current_frame().cursor;
    headless::move(before.x, before.y);
    return {low.x, low.y, high.x, high.y};
}

Pt pointer() {
    const host::Cursor c = pc::current_frame().cursor;
    return {c.x, c.y};
}

// x = 355 is 250 + 35 * 3, the left edge of the fourth launch icon.
bool main_screen_waiting() {
    return the_mouse.current_shape == 12 && the_mouse.disarmed == 0 && !filemenu.isshown() &&
           !optionmenu.isshown() && at(72, 13) == LIGHTGRAY && at(249, 215) == BLACK &&
           at(355, 216) == YELLOW &&  // the launch icons shown
           at(12, 13) == LIGHTGRAY && at(35, 35) == LIGHTGRAY && at(400, 400) == LIGHTGRAY;
}

// The second probe lies 5 pixels below the last row: six rows of 15 make 90, three make 45.
bool menu_open(bool file_menu) {
    const int x = file_menu ? 10 : 70;
    const int height = file_menu ? 90 : 45;
    return at(x + 2, 13) == WHITE && at(x + 105, 11 + height + 5) == DARKGRAY;
}

bool number_box_waiting(const Box& box) {
    if (the_mouse.current_shape != 4 || the_mouse.disarmed != 0) return false;
    const Pt minus = box.minus(), ok = box.ok(), plus = box.plus();
    return at(minus.x - 16, minus.y - 16) == YELLOW && at(ok.x - 16, ok.y - 16) == WHITE &&
           at(plus.x - 16, plus.y - 16) == YELLOW;
}

// The row of icons is centred in the box, then kept between x = 1 and 535. A box at x = 230, 135
// wide, gives ix = 230 + 67 - 52 = 245, so the middles are at 261, 296 and 331.
Pt Box::icon(int i) const {
    int ix = x + w / 2 - 52;
    if (ix < 1) ix = 1;
    if (ix > 535) ix = 535;
    return {ix + 35 * i + 16, y + h - 40 + 16};
}

// Draws with the program's own functions. Each draw moves the generator on, so a card depends on
// those dealt before it.
std::vector<Card> deal(Drill drill, int count) {
    std::vector<Card> cards;
    for (int i = 0; i < count; ++i) {
        Card c{drill, 0, 0, 0};
        draw_operands(drill, &c.a, &c.b);
        c.result = correct_result(drill, c.a, c.b);
        cards.push_back(c);
    }
    return cards;
}

// The wrong answer keeps the number of digits, so the card takes as many clicks: 144 becomes 1, 4,
// 5, and 9 becomes 0. The result must not be negative.
std::vector<int> answer_digits(const Card& card, bool right) {
    std::vector<int> digits;
    char text[8];
    std::snprintf(text, sizeof text, "%d", card.result);
    for (const char* p = text; *p; ++p) digits.push_back(*p - '0');
    if (!right) digits.back() = (digits.back() + 1) % 10;
    return digits;
}

// Probes only the last circle of the second operand, or of the first when the second is 0; with
// both 0 there is none to probe. Green in a cell means a correct answer is still showing, so the
// card is not ready.
bool card_waiting(const Card& card, int entered) {
    if (the_mouse.current_shape != 3 || the_mouse.disarmed != 0) return false;
    if (at(400, 400) != LIGHTGRAY || at(60, 245) != BLACK) return false;
    if (card.drill == Drill::addition || card.drill == Drill::subtraction) {
        const uint8_t second = card.drill == Drill::subtraction ? RED : GREEN;
        if (card.b > 0) {
            const Pt c = circle_centre(false, card.b - 1);
            if (at(c.x, c.y) != second) return false;
        } else if (card.a > 0) {
            const Pt c = circle_centre(true, card.a - 1);
            if (at(c.x, c.y) != GREEN) return false;
        }
    }
    return inked_columns(BLACK) == entered && inked_columns(GREEN) == 0;
}

void start_drill(Drill drill, bool with_launch_icon, MainScreen* before) {
    if (with_launch_icon) {
        headless::when(main_screen_waiting, [=] {
            if (before) before->record();
            press_at(launch_icon(drill));
        });
        headless::after(kHoldUs / 2, [=] {
            if (before) before->held_launch_icon = page();
        });
        headless::after(kHoldUs / 2, [] { headless::release(1); });
        return;
    }
    headless::when(main_screen_waiting, [=] {
        if (before) before->record();
        press_at(kFileButton);
    });
    // Drill counts from 0, menu items from 1.
    choose_open_menu_item(true, static_cast<int>(drill) + 1);
}

void MainScreen::record() {
    picture = page();
    shape = the_mouse.current_shape;
    bounds = pointer_bounds();
}

// The button must already be down on the menu's button; the list has to be open before the pointer
// moves to the row.
void choose_open_menu_item(bool file_menu, int item) {
    headless::when(
        [=] { return menu_open(file_menu); },
        [=] { headless::move(menu_row(file_menu, item).x, menu_row(file_menu, item).y); });
    headless::after(kHoldUs, [] { headless::release(1); });
}

void choose_menu_item(bool file_menu, int item, MainScreen* before) {
    headless::when(main_screen_waiting, [=] {
        if (before) before->record();
        press_at(file_menu ? kFileButton : kOptionsButton);
    });
    choose_open_menu_item(file_menu, item);
}

void answer_cards(const std::vector<Card>& cards, const std::vector<bool>& right,
                  std::vector<CardPictures>* pictures) {
    // Sized before any step is queued, because the steps index into it later; the caller must not
    // shrink it before the run ends.
    pictures->assign(cards.size(), CardPictures{});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card card = cards[i];
        const std::vector<int> digits = answer_digits(card, right[i]);
        for (std::size_t j = 0; j < digits.size(); ++j) {
            const int entered = static_cast<int>(j);
            const int digit = digits[j];
            // Waiting for exactly the digits already entered keeps a click from running ahead of
            // the program.
            headless::when([=] { return card_waiting(card, entered); },
                           [=] {
                               CardPictures& p = (*pictures)[i];
                               // Recorded before the press, and only for the first digit, while
                               // the cells are still empty.
                               if (entered == 0) {
                                   p.problem = page();
                                   p.shape = the_mouse.current_shape;
                                   p.pointer = pointer();
                                   p.bounds = pointer_bounds();
                               }
                               press_at(digit_key(digit));
                           });
            headless::after(kHoldUs / 2, [=] { (*pictures)[i].held_keys.push_back(page()); });
            headless::after(kHoldUs / 2, [] { headless::release(1); });
        }
        // The tones begin at once: a quarter second in, the feedback is up.
        headless::after(250000, [=] { (*pictures)[i].feedback = page(); });
        // A wrong answer's correct one stays two seconds after the 1.4 s of feedback.
        if (!right[i]) headless::after(2000000, [=] { (*pictures)[i].correct = page(); });
    }
}

void exit_program(MainScreen* after) {
    choose_menu_item(true, 6, after);
}

std::string compare_area(const Page& actual, const Page& expected, int left, int top, int right,
                         int bottom) {
    // A page that was never recorded is empty, so its size gives it away.
    if (actual.size() != expected.size()) return "no picture was taken";
    std::string out;
    int differing = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const uint8_t a = pixel(actual, x, y);
            const uint8_t e = pixel(expected, x, y);
            if (a == e) continue;
            // Every difference is counted, but only the first five are spelled out.
            if (++differing <= 5) {
                char line[80];
                std::snprintf(line, sizeof line, " (%d, %d) is %d, not %d;", x, y, a, e);
                out += line;
            }
        }
    if (differing == 0) return "";
    return std::to_string(differing) + " pixels differ:" + out;
}

}  // namespace drive
