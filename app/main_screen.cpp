// The main screen: title bar with its menu-bar buttons, the launch icons and the digit row.
#include <cstring>

#include "app/sumbuddy.h"
#include "gui/icon_file.h"

namespace {

// A child cannot read standard error: when a picture could not be read, the title bar says
// so too, at its right end, for whoever looks after the program.
// TRANSLATORS: the title bar's note, right-aligned; at most 30 characters, so that it keeps
// clear of the title "Sumbuddy" in the middle of the bar.
const char* const kPicturesMissing = N_("Some pictures are missing");

void draw_pictures_missing_note() {
    if (icon_file::placeholders_in_use() == 0) return;
    textsettingstype text{};
    gettextsettings(&text);
    const int colour = getcolor();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    setcolor(RED);
    gprintxy(getmaxx() - 8, 9, "%s", drawn_text(kPicturesMissing));
    settextjustify(text.horiz, text.vert);
    settextstyle(text.font, text.direction, text.charsize);
    setcolor(colour);
}

// The white title bar with the caption, which begins at the middle of the screen.
void draw_title_bar() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, getmaxx(), 10);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(BLACK);
    gprintxy(320, 9, "Sumbuddy");
}

void restore_text_state() {
    settextjustify(old.horiz, old.vert);
    settextstyle(old.font, old.direction, old.charsize);
    setcolor(oldcolor);
}

}  // namespace

void init_screen() {
    screen.VGA_480_16();
    screen.fill(LIGHTGRAY);
}

void init_mouse() {
    the_mouse.init();
    the_mouse.unarm();
    the_mouse.changeto(12);
    the_mouse.position(getmaxx() / 2, getmaxy() / 2);
    the_mouse.set_hor_bounds(10, getmaxx() - 10);
    the_mouse.set_ver_bounds(0, getmaxy() - 10);
    the_mouse.arm();
}

void init_menu() {
    // TRANSLATORS: the File menu's rows: at most 9 characters each (the menu cuts a longer
    // one). The row of underscores is a separator and stays as it is.
    const char* const file_items[] = {
        drawn_text("Add"), drawn_text("Subtract"), drawn_text("Multiply"), drawn_text("Divide"),
        "________",        drawn_text("Exit"),
    };
    // TRANSLATORS: the Options menu's rows, at most 9 characters each: how many cards a turn
    // has, which times table to practise, and the highest number the cards use.
    const char* const option_items[] = {
        drawn_text("# Cards"),
        drawn_text_in("times table", "Table"),
        drawn_text("Max Num."),
    };
    auto copy_row = [](char(&row)[10], const char* text) {
        std::strncpy(row, text, sizeof row - 1);
        row[sizeof row - 1] = '\0';
    };
    for (int i = 0; i < 6; ++i) copy_row(filemenuarray[i + 1], file_items[i]);
    for (int i = 0; i < 3; ++i) copy_row(optionmenuarray[i + 1], option_items[i]);

    draw_title_bar();

    // TRANSLATORS: the menu-bar buttons. "File" holds at most 6 characters (the Options
    // button begins 60 pixels to its right); "Options" at most 19.
    filemenubutton.init(10, 0, BLUE, WHITE, WHITE, BLUE, drawn_text("File"));
    optionmenubutton.init(70, 0, BLUE, WHITE, WHITE, BLUE, drawn_text("Options"));
    filemenubutton.show();
    optionmenubutton.show();

    filemenu.init(10, 11, 6, filemenuarray);
    optionmenu.init(70, 11, 3, optionmenuarray);
}

void init_icons() {
    the_mouse.unarm();
    for (int i = 0; i < 10; ++i) {
        icons[i].init(30 + 35 * i, 400, icon_names[i]);
        icons[i].show();
    }
    launchadd.init(250, 216, launchnames[0]);
    launchsub.init(285, 216, launchnames[1]);
    launchmult.init(320, 216, launchnames[2]);
    launchdiv.init(355, 216, launchnames[3]);
    launchadd.show();
    launchsub.show();
    launchmult.show();
    launchdiv.show();
    draw_pictures_missing_note();  // the title bar was drawn before the pictures were read
    the_mouse.arm();
}

void redraw_blank() {
    the_mouse.unarm();
    gettextsettings(&old);
    oldcolor = static_cast<int16_t>(getcolor());

    screen.fill(LIGHTGRAY);
    draw_title_bar();
    draw_pictures_missing_note();
    filemenubutton.show();
    optionmenubutton.show();
    for (Icon& icon : icons) icon.show();
    launchadd.show();
    launchsub.show();
    launchmult.show();
    launchdiv.show();

    restore_text_state();
    the_mouse.arm();
}
