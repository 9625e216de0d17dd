// Widgets set the drawing state they draw with: whatever line style, write mode, fill,
// text style, justification or colour a caller left behind, a widget that sets that part of
// the state itself draws exactly what it draws from a fresh graphics mode.
#include <functional>
#include <vector>

#include "gui_fixture.h"

namespace {

using gui_test::visible_pixels;

// Draws each widget scene twice from the same prepared screen and demands identical pictures. The
// first run passes an empty callback, the second one that calls disturb() with the bits listed for
// that case. Scenes call the callback just before the drawing under test, so a state that the
// widget fails to set shows up as differing pixels. fresh_machine() has to run before both scenes,
// since the comparison covers the whole visible page, background included.
enum Disturb : unsigned {
    line_style = 1,   // thick dotted lines
    write_mode = 2,   // XOR
    fill_style = 4,   // red hatching
    text_style = 8,   // vertical text at size 3
    justify = 16,     // right, bottom
    draw_colour = 32  // magenta
};

// Tests each bit on its own, so flags combine freely; parts whose bit is clear keep the state they
// had.
void disturb(unsigned what) {
    if (what & line_style) setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
    if (what & write_mode) setwritemode(XOR_PUT);
    if (what & fill_style) setfillstyle(HATCH_FILL, RED);
    if (what & text_style) settextstyle(DEFAULT_FONT, VERT_DIR, 3);
    if (what & justify) settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    if (what & draw_colour) setcolor(MAGENTA);
}

void fresh_machine() {
    headless::reset();
    heap::reset_accounting();
    reset_toolkit_state();
    Screen().VGA_480_16();
    for (int y = 0; y < 200; ++y) {
        // Blocks 4 wide and 3 high run through the 16 colours: at (100, 50) the sum is 25 + 16 =
        // 41, colour 9. Over plain black, XOR drawing would give the same pixels as copying and
        // write_mode would go unnoticed.
        for (int x = 0; x < 320; ++x) putpixel(x, y, (x / 4 + y / 3) % 16);
    }
}

// Builds the widget, lets `upset` change the drawing state, draws, and gives the picture.
using Picture = std::vector<uint8_t>;
using Scene = std::function<Picture(const std::function<void()>& upset)>;

TEST(DrawingState, WidgetsDrawTheSameWhateverStateTheCallerLeft) {
    constexpr unsigned all =
        line_style | write_mode | fill_style | text_style | justify | draw_colour;
    struct Case {
        const char* name;
        // Add a bit here only when the widget sets that part itself; otherwise the second run
        // draws with the caller's setting and may differ.
        unsigned disturbed;  // only what the widget sets for itself
        Scene scene;
    } cases[] = {
        {"text button raised", all,
         [](auto& upset) {
             Button b;
             b.init(100, 50, "  OK  ", 0);
             upset();
             b.show();
             return visible_pixels();
         }},
        {"text button pressed", all,
         [](auto& upset) {
             Button b;
             b.init(100, 50, "CANCEL", 0);
             upset();
             b.press();
             return visible_pixels();
         }},
        {"swatch", line_style | fill_style | draw_colour,
         [](auto& upset) {
             Colorbutton s;
             s.init(100, 50, 15, 15, GREEN);
             upset();
             s.show(BLACK);
             return visible_pixels();
         }},
        {"close box", line_style | fill_style | draw_colour,
         [](auto& upset) {
             Closebutton c;
             c.init(100, 50, 15, 15, LIGHTGRAY);
             upset();
             c.show();
             return visible_pixels();
         }},
        {"check box shown, checked, unchecked", line_style | fill_style | justify | draw_colour,
         [](auto& upset) {
             Gcheckbox c;
             c.init(100, 50, "Sound");
             upset();
             c.show();
             // Disturbed again because show() has just set state of its own, which check() could
             // otherwise lean on.
             upset();
             c.check();
             // The picture is taken once, at the end, so a second box is unchecked while the first
             // stays checked, and both results are in it.
             Gcheckbox d;
             d.init(100, 80, "Music");
             d.show();
             d.check();
             upset();
             d.uncheck();
             return visible_pixels();
         }},
        {"radio button shown, checked, unchecked", fill_style | justify | draw_colour,
         [](auto& upset) {
             Gradio r;
             r.init(100, 50, "Fast");
             upset();
             r.show();
             upset();
             r.check();
             Gradio s;
             s.init(100, 80, "Slow");
             s.show();
             s.check();
             upset();
             s.uncheck();
             return visible_pixels();
         }},
        {"window", line_style | fill_style | justify | draw_colour,
         [](auto& upset) {
             Gwindow w;
             w.init(60, 40, 200, 100, 0, WHITE, WHITE, BLUE, "Notes");
             upset();
             w.redraw();
             return visible_pixels();
         }},
        {"text field", fill_style | justify | draw_colour,
         [](auto& upset) {
             Gstring f;
             f.init(100, 60, 10, 0);
             f.preset("abc");
             upset();
             f.show();
             return visible_pixels();
         }},
        {"OK box", fill_style | text_style | justify | draw_colour,
         [](auto& upset) {
             OKbox box;
             box.init(60, 40, "Start again?");
             upset();
             // It puts the screen back before it returns: look while it waits.
             Picture seen;
             // Has to be queued before show(), which does not return until the key arrives. The
             // callback fills `seen` by reference while this frame is still alive, then sends
             // Enter to end the wait.
             headless::at(headless::now_us() + 100000, [&seen] {
                 seen = visible_pixels();
                 headless::key(13, 0x1C);
             });
             box.show();
             return seen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        Picture clean = c.scene([] {});
        fresh_machine();
        Picture upset = c.scene([&c] { disturb(c.disturbed); });
        // Two empty pictures would compare equal, for instance if the OK box callback never ran,
        // so an empty one stops the test here.
        ASSERT_FALSE(clean.empty());
        EXPECT_TRUE(upset == clean);
    }
}

}  // namespace
