// Two animated icons: a wheel that turns round and a ball that swings to and fro. They
// move on their own ticks while the loop waits for the user.
//
// Every Acticon of a program shares one `animate` clock and one `backforth` clock, so two
// icons that both cycle would take turns. The wheel cycles and the ball swings: each has a
// clock to itself.
#include "examples/tour/tour.h"

namespace {

Acticon wheel;
Acticon ball;

constexpr int kTop = 322;

void caption() {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(DARKGRAY);
    the_mouse.hide();
    gprintxy(10, kTop - 14, "%s", tour_text("Animated icons"));
    the_mouse.show();
}

}  // namespace

void init_animations() {
    wheel.init(14, kTop, "spinner");
    ball.init(60, kTop, "swing");
}

void show_animations() {
    caption();
    wheel.show(0);
    ball.show(0);
}

void step_animations(Animation how) {
    switch (how) {
        case Animation::slow:
            wheel.animate(3);
            ball.backforth(4);
            break;
        case Animation::fast:
            wheel.animate(1);
            ball.backforth(1);
            break;
        case Animation::still:
            break;
    }
}
