// The left column: colour swatches for the window's body, two check boxes, a group of
// three radio buttons of which exactly one is checked, and a row each of text and picture
// buttons.
#include "examples/tour/tour.h"

namespace {

// Captions start at this x; the controls under them are set 4 pixels further in or more.
constexpr int kLeft = 10;

// ---- colour swatches ------------------------------------------------------------------
constexpr int kSwatchTop = 36;
constexpr int kSwatches = 6;
constexpr int kSwatchColors[kSwatches] = {WHITE,      LIGHTCYAN,    YELLOW,
                                          LIGHTGREEN, LIGHTMAGENTA, LIGHTGRAY};
Colorbutton swatches[kSwatches];

// ---- check boxes and radio buttons ----------------------------------------------------
Gcheckbox loop_tune;
Gcheckbox capitals;
constexpr int kRadios = 3;
// The index carries the meaning: 0 slow, 1 fast, 2 still. init_controls labels them in this order
// and chosen_animation reads them back by it.
Gradio radios[kRadios];

// ---- buttons --------------------------------------------------------------------------
Button clear_button;
Button hello_button;
constexpr int kPictureButtons = 6;
// The position of a name here is the number picture_button_clicked switches on, so the two must be
// changed together.
const char* const kPictureNames[kPictureButtons] = {"play",   "stop", "slower",
                                                    "faster", "open", "save"};
Button picture_buttons[kPictureButtons];

// Sets font, alignment and colour each time, since other drawing shares that state. The pointer is
// hidden while the text is drawn over the screen. The text goes through "%s", so a percent sign in
// a translation is printed as it stands.
void caption(int x, int y, const char* text) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(DARKGRAY);
    the_mouse.hide();
    gprintxy(x, y, "%s", text);
    the_mouse.show();
}

// Keeps exactly one radio button checked: the one that was hit.
void choose_radio(int chosen) {
    // Touches only buttons whose state has to change, so hitting the checked one does nothing.
    // Going from 2 to 0, button 0 is checked before 2 is unchecked, so both are checked for a
    // moment inside the loop.
    for (int i = 0; i < kRadios; ++i) {
        if (i == chosen && !radios[i].is_checked()) radios[i].check();
        if (i != chosen && radios[i].is_checked()) radios[i].uncheck();
    }
}

void toggle(Gcheckbox& box) {
    if (box.is_checked()) {
        box.uncheck();
    } else {
        box.check();
    }
}

// A button shown pressed until the left button comes up; true when released on it.
bool click(Button& button) {
    // The result is kept before show() draws the button up again, which happens whether or not the
    // release was on it.
    button.press();
    const bool on_it = button.pressed() == 1;
    button.show();
    return on_it;
}

void picture_button_clicked(int i) {
    switch (i) {
        case 0:
            play_tune();
            break;
        case 1:
            stop_tune();
            break;
        case 2:
            tune_slower();
            break;
        case 3:
            tune_faster();
            break;
        case 4:
            open_notes_window();
            break;
        case 5:
            park_notes_window();
            break;
        default:
            break;
    }
}

}  // namespace

// Has to run before show_controls and after the translations are loaded, because the labels are
// looked up here. Swatches are 20 wide and 28 apart, from x = 14 to 154.
void init_controls() {
    for (int i = 0; i < kSwatches; ++i) {
        swatches[i].init(kLeft + 4 + 28 * i, kSwatchTop + 14, 20, 20, kSwatchColors[i]);
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    loop_tune.init(kLeft + 4, 106, tour_text("Play the tune again"));
    capitals.init(kLeft + 4, 122, tour_text("Capitals in the form"));
    radios[0].init(kLeft + 4, 160, tour_text("Icons move slowly"));
    radios[1].init(kLeft + 4, 176, tour_text("Icons move fast"));
    radios[2].init(kLeft + 4, 192, tour_text("Icons keep still"));
    clear_button.init(kLeft + 4, 228, tour_text("Clear form"), 0);
    hello_button.init(kLeft + 110, 228, tour_text("Say hello"), 0);
    for (int i = 0; i < kPictureButtons; ++i) {
        picture_buttons[i].init(kLeft + 4 + 30 * i, 272, kPictureNames[i], 1);
    }
}

// Also sets the starting choices: the tune repeats and the icons move slowly. Calling it again
// would put those two back, whatever the user had chosen.
void show_controls() {
    caption(kLeft, kSwatchTop, tour_text("Window colour"));
    for (Colorbutton& swatch : swatches) swatch.show(BLACK);
    caption(kLeft, 92, tour_text("Check boxes"));
    loop_tune.show();
    loop_tune.check();
    capitals.show();
    caption(kLeft, 146, tour_text("Radio buttons"));
    for (Gradio& radio : radios) radio.show();
    choose_radio(0);
    caption(kLeft, 214, tour_text("Text buttons"));
    clear_button.show();
    hello_button.show();
    caption(kLeft, 258, tour_text("Picture buttons"));
    for (Button& button : picture_buttons) button.show();
}

// Takes one press of the mouse and tries the controls in turn. True means the press was used up
// here, for a button even when it was released elsewhere and nothing was done; false leaves it to
// the caller. A swatch counts only once clicked() agrees; otherwise the search goes on.
bool controls_press() {
    // clicked() waits for the release wherever the pointer is, so only the swatch that
    // was hit is asked.
    for (Colorbutton& swatch : swatches) {
        if (swatch.hit() && swatch.clicked()) {
            recolour_notes_window(swatch.getcolor());
            return true;
        }
    }
    if (loop_tune.hit() || capitals.hit()) {
        Gcheckbox& box = loop_tune.hit() ? loop_tune : capitals;
        toggle(box);
        // Only the capitals box acts at once on the form; the other box just holds its state until
        // loop_tune_checked is asked.
        if (&box == &capitals) set_form_capitals(capitals.is_checked());
        // The box has changed on the press, so the release is waited for here; otherwise the next
        // call would see the same press and toggle it back.
        while (the_mouse.LBP()) {
        }
        return true;
    }
    for (int i = 0; i < kRadios; ++i) {
        if (!radios[i].hit()) continue;
        choose_radio(i);
        // Holds until the release, so one press is handled once.
        while (the_mouse.LBP()) {
        }
        return true;
    }
    if (clear_button.hit()) {
        if (click(clear_button)) clear_notes_form();
        return true;
    }
    if (hello_button.hit()) {
        if (click(hello_button)) {
            const char* name = notes_form_name();
            status(tour_text("Hello, %s!"), name[0] ? name : tour_text("whoever you are"));
        }
        return true;
    }
    for (int i = 0; i < kPictureButtons; ++i) {
        if (!picture_buttons[i].hit()) continue;
        if (click(picture_buttons[i])) picture_button_clicked(i);
        return true;
    }
    return false;
}

// Button 2 is not asked: anything but slow or fast counts as still, including the time before
// show_controls has checked a button.
Animation chosen_animation() {
    if (radios[0].is_checked()) return Animation::slow;
    if (radios[1].is_checked()) return Animation::fast;
    return Animation::still;
}

// Reads the box itself, with no copy kept elsewhere, so the answer follows the latest toggle.
bool loop_tune_checked() {
    return loop_tune.is_checked() == 1;
}

bool capitals_checked() {
    return capitals.is_checked() == 1;
}
