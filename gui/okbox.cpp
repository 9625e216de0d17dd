// OKbox: a modal box with a one-line message and the buttons "  OK  " and "CANCEL". show
// keeps the screen under the box, waits for the answer and puts the screen back.
//
// One pass of the wait, tested in this order until there is an answer:
//   left button down on OK          -> OK pressed until release, answer 1
//   then, wherever the pointer is   -> on CANCEL: CANCEL pressed until release, answer 0
//   a key waiting                   -> Enter 1, Esc 0, any other key read and ignored
// So a press on OK released on CANCEL answers 0, a press on OK released outside both
// answers 1, a press outside both does nothing, and a key in the same pass as a click
// has the last word.
#include <cstdio>
#include <cstring>
#include <string>

#include "bgi/graphics.h"
#include "gui/gui.h"
#include "gui/report.h"
#include "heap/alloc.h"
#include "pc/dos.h"

namespace {

constexpr int box_width = 200;  // the box covers x .. x + 200 and y .. y + 60
constexpr int box_height = 60;
constexpr int waiting = 2;
constexpr int key_enter = 13;
constexpr int key_escape = 27;

void wait_for_left_release() {
    while (the_mouse.LBP()) {
    }
}

}  // namespace

OKbox::OKbox() : text{}, saved(nullptr), answer(waiting) {}

OKbox::~OKbox() {}

void OKbox::init(int new_x, int new_y, const char* message) {
    panel.init(new_x, new_y, box_width, box_height, 0, 0);
    std::strncpy(text, message, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    ok_button.init(new_x + 20, new_y + 30, "  OK  ", 0);
    cancel_button.init(new_x + 120, new_y + 30, "CANCEL", 0);
    saved = nullptr;
    answer = waiting;
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
}

int OKbox::show() {
    int right = x + box_width;
    int bottom = y + box_height;
    the_mouse.hide();
    uint16_t bytes = imagesize(x, y, right, bottom);
    saved = bytes != 0 ? farmalloc(bytes) : nullptr;
    if (saved != nullptr) {
        getimage(x, y, right, bottom, saved);
    } else {
        const std::string subject = std::string("OK box \"") + text + "\"";
        toolkit::report(subject.c_str(), "no memory to keep the screen under it; it stays drawn");
    }
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x, y, right, bottom);
    Panel& surface = panel;
    surface.show();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(BLACK);
    outtextxy(x + 100, y + 15, text);
    // Through the virtual slots; each show ends with the pointer shown.
    Button& ok = ok_button;
    Button& cancel = cancel_button;
    ok.show();
    cancel.show();

    while (answer == waiting) {
        if (the_mouse.LBP()) {
            if (ok.hit()) {
                ok.press();
                wait_for_left_release();
                ok.show();
                answer = 1;
            }
            if (cancel.hit()) {
                cancel.press();
                wait_for_left_release();
                cancel.show();
                answer = 0;
            }
        }
        if (kbhit()) {
            int key = getch();
            if (key == key_enter) {
                answer = 1;
            } else if (key == key_escape) {
                answer = 0;
            } else if (key == 0) {
                getch();  // an extended key comes as 0 and its scan code: one key, ignored
            }
        }
    }

    if (saved != nullptr) {
        putimage(x, y, saved, COPY_PUT);
        farfree(saved);
        saved = nullptr;
    }
    the_mouse.show();
    return answer;
}
