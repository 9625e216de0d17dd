// The OK box: its parts, the answers to every kind of input, and the screen put back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "pc/dos.h"

namespace {

using gui_test::GuiTest;
using gui_test::visible_pixel;
using gui_test::visible_pixels;

constexpr int ox = 100;  // the box of these tests covers (100, 100)-(300, 160)
constexpr int oy = 100;
// Points on the buttons: OK covers (120, 130)-(177, 149), CANCEL (220, 130)-(277, 149).
constexpr int ok_x = 140;
constexpr int ok_y = 140;
constexpr int cancel_x = 240;
constexpr int cancel_y = 140;
constexpr int outside_x = 200;  // inside the box, between the buttons
constexpr int outside_y = 140;

class OkboxTest : public GuiTest {
  protected:
    // GuiTest::SetUp comes first, because background asks getmaxx and getmaxy for the size of the
    // screen. The mouse is parked at (10, 10), outside the box, so the cursor is on neither button
    // when show starts.
    void SetUp() override {
        GuiTest::SetUp();
        background();
        headless::move(10, 10);
        the_mouse.arm();
    }
    // The machine as a test starts with it, for each case of a table.
    static void fresh_machine() {
        // SetUp runs once for a whole TEST_F, so a table of cases calls this to get the same start
        // for each row. The mode is set before the background is painted, since the mode decides
        // how many pixels there are.
        headless::reset(gui_test::test_program);
        heap::reset_accounting();
        reset_toolkit_state();
        Screen().VGA_480_16();
        background();
        headless::move(10, 10);
        the_mouse.arm();
    }
    // Detail everywhere, so that a wrong restore shows.
    static void background() {
        // The colour steps every 3 columns and every 5 rows, so a block put back a pixel off shows
        // at the borders. At (100, 100) it is (33 + 20) % 16 = 5.
        for (int y = 0; y <= getmaxy(); ++y) {
            for (int x = 0; x <= getmaxx(); ++x) putpixel(x, y, (x / 3 + y / 5) % 16);
        }
    }
};

// The box is drawn and waiting: both buttons raised.
bool box_waiting(const OKbox& box) {
    // The background cannot pass for the box: under these three points it has the colours 3, 6 and
    // 2, while WHITE is 15 and DARKGRAY 8.
    const Button& c = box.cancel_button;
    return visible_pixel(c.x, c.y) == WHITE && visible_pixel(c.x + c.width - 1, c.y) == DARKGRAY &&
           visible_pixel(box.ok_button.x, box.ok_button.y) == WHITE;
}

// A raised button has WHITE at its corner, so BLACK there with DARKGRAY one pixel further in tells
// the pressed look from the raised one.
bool looks_pressed(const Button& b) {
    return visible_pixel(b.x, b.y) == BLACK && visible_pixel(b.x + 1, b.y + 1) == DARKGRAY;
}

TEST_F(OkboxTest, InitLaysOutThePanelAndTheTwoButtons) {
    // Widgets are placed relative to the viewport they are made in, so a full-screen viewport
    // makes the coordinates below absolute.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    OKbox box;
    EXPECT_EQ(box.saved, nullptr);
    box.init(ox, oy, "Save the changes?");
    EXPECT_EQ(box.x, ox);
    EXPECT_EQ(box.y, oy);
    // 2 stands apart from the answers 1 (OK) and 0 (CANCEL): nothing has been answered since init.
    EXPECT_EQ(box.answer, 2);
    EXPECT_STREQ(box.text, "Save the changes?");
    EXPECT_EQ(box.panel.x, ox);
    EXPECT_EQ(box.panel.y, oy);
    EXPECT_EQ(box.panel.width, 200);
    EXPECT_EQ(box.panel.height, 60);
    // Not raised and not thin means a sunk panel with edges two pixels wide, dark at the top left
    // and white at the bottom right.
    EXPECT_EQ(box.panel.raised, 0);
    EXPECT_EQ(box.panel.thin, 0);
    // The blanks bring this label to six characters, as many as CANCEL has, and both buttons come
    // out 58 wide.
    EXPECT_STREQ(box.ok_button.label, "  OK  ");
    EXPECT_STREQ(box.cancel_button.label, "CANCEL");
    EXPECT_EQ(box.ok_button.x, 120);
    EXPECT_EQ(box.ok_button.y, 130);
    EXPECT_EQ(box.cancel_button.x, 220);
    EXPECT_EQ(box.cancel_button.y, 130);
    EXPECT_EQ(box.ok_button.width, 58);
    EXPECT_EQ(box.cancel_button.width, 58);

    // A message longer than the box can hold is cut, not refused: of 120 characters the first 89
    // stay, followed by the terminator.
    const std::string long_message(120, 'm');
    box.init(ox, oy, long_message.c_str());
    EXPECT_EQ(std::string(box.text), long_message.substr(0, 89));
}

TEST_F(OkboxTest, AnswersToMouseAndKeyboard) {
    using Steps = std::function<void()>;
    auto press_at = [](int x, int y) {
        headless::move(x, y);
        headless::press(1);
    };
    // Each row gives the input, the answer expected from show, and which buttons must have been
    // seen pressed before it returned.
    struct Case {
        const char* name;
        Steps input;  // runs once the box waits; schedules its own later steps
        int answer;
        bool ok_flashed;  // seen pressed on the way
        bool cancel_flashed;
    } cases[] = {
        {"click on OK",
         [=] {
             press_at(ok_x, ok_y);
             // The button stays down for a while, which gives the poll callback a chance to see it
             // drawn pressed.
             headless::after(50000, [] { headless::release(1); });
         },
         1, true, false},
        {"click on CANCEL",
         [=] {
             press_at(cancel_x, cancel_y);
             headless::after(50000, [] { headless::release(1); });
         },
         0, false, true},
        {"press on OK, release on CANCEL",
         [=] {
             // A press on OK is not final: sliding onto CANCEL with the button held presses that
             // one too, and the answer becomes 0.
             press_at(ok_x, ok_y);
             headless::after(50000, [] { headless::move(cancel_x, cancel_y); });
             headless::after(50000, [] { headless::release(1); });
         },
         0, true, true},
        {"press on OK, release outside both",
         [=] {
             // Leaving OK for a place on neither button does not take the press back, so the
             // answer is still 1.
             press_at(ok_x, ok_y);
             headless::after(50000, [] { headless::move(400, 300); });
             headless::after(50000, [] { headless::release(1); });
         },
         1, true, false},
        {"press on CANCEL, release on OK",
         [=] {
             // CANCEL is final once pressed: moving on to OK neither flashes OK nor changes the
             // answer.
             press_at(cancel_x, cancel_y);
             headless::after(50000, [] { headless::move(ok_x, ok_y); });
             headless::after(50000, [] { headless::release(1); });
         },
         0, false, true},
        {"a click outside both does nothing, then Esc",
         [=] {
             press_at(outside_x, outside_y);
             headless::after(50000, [] { headless::release(1); });
             headless::after(50000, [] { headless::key(27, 0x01); });
         },
         0, false, false},
        {"press outside both, then held onto OK and released",
         [=] {
             // The button need not go down on OK. Arriving there with it held counts as a press.
             press_at(outside_x, outside_y);
             headless::after(50000, [] { headless::move(ok_x, ok_y); });
             headless::after(50000, [] { headless::release(1); });
         },
         1, true, false},
        {"Enter", [] { headless::key(13, 0x1C); }, 1, false, false},
        {"Esc", [] { headless::key(27, 0x01); }, 0, false, false},
        {"another key, then Esc",
         [] {
             headless::key('x', 0x2D);
             headless::after(50000, [] { headless::key(27, 0x01); });
         },
         0, false, false},
        {"another key, then Enter",
         [] {
             headless::key(' ', 0x39);
             headless::after(50000, [] { headless::key(13, 0x1C); });
         },
         1, false, false},
        {"an extended key whose scan code is 27, then Enter",
         [] {
             // Here 27 is the scan code and the character is 0. Code that compared the wrong byte
             // would take it for Esc and answer 0 before Enter came.
             headless::key(0, 0x1B);
             headless::after(50000, [] { headless::key(13, 0x1C); });
         },
         1, false, false},
        {"Esc in the same pass as a click on OK",
         [=] {
             // A key beats the mouse when both arrive in one pass: OK is seen pressed, yet Esc
             // makes the answer 0. The next case is the reverse, with Enter giving 1.
             press_at(ok_x, ok_y);
             headless::key(27, 0x01);
             headless::after(50000, [] { headless::release(1); });
         },
         0, true, false},
        {"Enter in the same pass as a click on CANCEL",
         [=] {
             press_at(cancel_x, cancel_y);
             headless::key(13, 0x1C);
             headless::after(50000, [] { headless::release(1); });
         },
         1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        OKbox box;
        box.init(ox, oy, "Really quit?");
        std::vector<uint8_t> before = visible_pixels();
        bool cancel_flashed = false;
        bool ok_flashed = false;
        // The callback holds a reference to this round's box, which is gone after the round. The
        // shared flag outlives it, and once cleared makes the callback return before it touches
        // the box.
        auto watching = std::make_shared<bool>(true);
        headless::on_poll([&, watching] {
            if (!*watching) return false;
            // The pressed look is brief, so each poll adds to the flag and a later raised look
            // cannot clear it.
            cancel_flashed |= looks_pressed(box.cancel_button);
            ok_flashed |= looks_pressed(box.ok_button);
            return true;
        });
        headless::when([&] { return box_waiting(box); }, c.input);
        EXPECT_EQ(box.show(), c.answer);
        EXPECT_EQ(box.answer, c.answer);
        *watching = false;
        EXPECT_EQ(ok_flashed, c.ok_flashed);
        EXPECT_EQ(cancel_flashed, c.cancel_flashed);
        // The whole script must have run by now, including a release scheduled after the key that
        // decided the answer. No key may be left unread and no button held for whatever runs next.
        EXPECT_TRUE(headless::script_done());
        EXPECT_EQ(visible_pixels(), before);
        EXPECT_EQ(kbhit(), 0);
        EXPECT_EQ(the_mouse.LBP(), 0);
    }
}

TEST_F(OkboxTest, TheScreenUnderTheBoxComesBackExactly) {
    struct Mode {
        const char* name;
        int (Screen::*enter)();
        // The area is 201 x 61 pixels, both edges included, and a row rounds up to 26 groups of 8.
        // In 16 colours that is 4 * 26 * 61 + 6 = 6350 bytes, in 256 colours 8 * 26 * 61 + 6 =
        // 12694.
        long saved_bytes;
    } modes[] = {{"640 x 480", &Screen::VGA_480_16, 6350},
                 {"320 x 200", &Screen::VGA_200_256, 12694}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        (Screen().*m.enter)();
        background();
        the_mouse.arm();
        OKbox box;
        box.init(ox, oy, "Start again?");
        std::vector<uint8_t> before = visible_pixels();
        unsigned long free_before = farcoreleft();
        long saved_bytes = 0;
        bool drawn_over = false;
        headless::when([&] { return box_waiting(box); },
                       [&] {
                           // Measured while the box is up, because show frees the block and clears
                           // the pointer before it returns.
                           saved_bytes = heap::bytes_after(box.saved);
                           drawn_over = visible_pixel(ox + 100, oy + 5) == LIGHTGRAY &&
                                        visible_pixel(ox, oy) == DARKGRAY &&
                                        visible_pixel(ox + 200, oy + 60) == WHITE;
                           headless::key(13, 0x1C);
                       });
        EXPECT_EQ(box.show(), 1);
        EXPECT_EQ(saved_bytes, m.saved_bytes);
        EXPECT_TRUE(drawn_over);
        EXPECT_EQ(visible_pixels(), before);
        EXPECT_EQ(box.saved, nullptr);
        EXPECT_EQ(farcoreleft(), free_before);
        EXPECT_TRUE(gui_test::cursor_on_screen());
    }
}

TEST_F(OkboxTest, ASecondShowWithoutInitGivesThePreviousAnswerAtOnce) {
    OKbox box;
    box.init(ox, oy, "Again?");
    headless::when([&] { return box_waiting(box); }, [] { headless::key(27, 0x01); });
    EXPECT_EQ(box.show(), 0);
    std::vector<uint8_t> before = visible_pixels();
    uint64_t start = headless::now_us();
    // No input is scheduled for this call, so a box that waited again would have nothing to end
    // it. The 0 is the answer Esc gave above.
    EXPECT_EQ(box.show(), 0);
    EXPECT_LT(headless::now_us() - start, 100000u);
    EXPECT_EQ(visible_pixels(), before);
}

TEST_F(OkboxTest, WithoutMemoryForTheScreenUnderItTheBoxStillAnswersAndSaysSo) {
    OKbox box;
    box.init(ox, oy, "Delete it?");
    // At most 16 bytes stay free, far short of the 6350 the area under the box takes. The box is
    // initialised before this, so the shortage meets show.
    void* hog = farmalloc(farcoreleft() - 16);
    ASSERT_NE(hog, nullptr);
    headless::when([&] { return box_waiting(box); },
                   [] {
                       headless::move(cancel_x, cancel_y);
                       headless::press(1);
                   });
    headless::after(50000, [] { headless::release(1); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(box.show(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sumbuddy: OK box \"Delete it?\": no memory to keep the screen under it; it "
              "stays drawn\n");
    // With no saved block there is nothing to put back, so the buttons are still drawn, and raised
    // again after the click.
    EXPECT_TRUE(box_waiting(box));  // the box is still there
    EXPECT_EQ(box.saved, nullptr);
    farfree(hog);
}

}  // namespace
