// The mouse driver (int 0x33): register results, visibility, bounds, clicks and the cursor
// as hosts composite it.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using pc_test::buttons;
using pc_test::mouse;
using pc_test::PcTest;

using MouseDriver = PcTest;

// One call of int 0x33: `before` brings the machine to the wanted state after a reset and may be
// null, then AX to DX go in and the four `out_` values are expected back.
struct RegisterCase {
    const char* name;
    std::function<void()> before;
    uint16_t ax, bx, cx, dx;
    // What comes back; registers the function does not set come back as they went in.
    uint16_t out_ax, out_bx, out_cx, out_dx;
};

// Each case starts from a fresh reset, so a button held or a position set by one row cannot reach
// the next.
TEST_F(MouseDriver, FunctionsGiveTheirRegisterResults) {
    const std::vector<RegisterCase> cases = {
        {"reset: driver present, two buttons", nullptr, 0, 0x1111, 0x2222, 0x3333, 0xFFFF, 2,
         0x2222, 0x3333},
        {"status after reset: no button, centred", [] { mouse(0); }, 3, 0x1111, 0x2222, 0x3333, 3,
         0, 320, 240},
        {"status after set position", [] { mouse(4, 0, 100, 50); }, 3, 9, 9, 9, 3, 0, 100, 50},
        {"status with the left button held", [] { headless::press(1); }, 3, 0, 0, 0, 3, 1, 320,
         240},
        {"status with right and middle held",
         [] {
             // Buttons are numbered from 1 but reported as bits: 1 is left, 2 is right and 4 is
             // middle. Buttons 2 and 3 together therefore read as 2 + 4 = 6.
             headless::press(2);
             headless::press(3);
         },
         3, 0, 0, 0, 3, 6, 320, 240},
        {"show leaves the registers", nullptr, 1, 0x1111, 0x2222, 0x3333, 1, 0x1111, 0x2222,
         0x3333},
        {"hide leaves the registers", nullptr, 2, 0x1111, 0x2222, 0x3333, 2, 0x1111, 0x2222,
         0x3333},
        {"unknown function changes nothing", nullptr, 0x55, 0x1111, 0x2222, 0x3333, 0x55, 0x1111,
         0x2222, 0x3333},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        // An empty std::function converts to false; calling one would throw.
        if (c.before) c.before();
        REGS in{};
        in.x.ax = c.ax;
        in.x.bx = c.bx;
        in.x.cx = c.cx;
        in.x.dx = c.dx;
        // SI and DI carry marker values because no row expects them to change.
        in.x.si = 0x4444;
        in.x.di = 0x5555;
        // The results go to a separate, zeroed structure, so a register the driver leaves alone
        // passes only if its input value is carried across.
        REGS out{};
        const int ax = int86(0x33, &in, &out);
        EXPECT_EQ(ax, c.out_ax);
        EXPECT_EQ(out.x.ax, c.out_ax);
        EXPECT_EQ(out.x.bx, c.out_bx);
        EXPECT_EQ(out.x.cx, c.out_cx);
        EXPECT_EQ(out.x.dx, c.out_dx);
        EXPECT_EQ(out.x.si, 0x4444);
        EXPECT_EQ(out.x.di, 0x5555);
    }
}

// For the reversed case the limits 600..100 and 400..50 become 100..600 and 50..400, so a request
// for 630, 10 ends at 600, 50.
TEST_F(MouseDriver, BoundsClampTheCursorAndReversedLimitsAreSwapped) {
    struct Case {
        const char* name;
        int16_t xmin, xmax, ymin, ymax;  // as passed to functions 7 and 8
        int16_t to_x, to_y;              // then function 4 (or a pointer move)
        uint16_t x, y;                   // position reported
    };
    const Case cases[] = {
        {"inside", 100, 600, 50, 400, 300, 200, 300, 200},
        {"left of and above", 100, 600, 50, 400, 10, 10, 100, 50},
        {"right of and below", 100, 600, 50, 400, 630, 470, 600, 400},
        {"reversed limits", 600, 100, 400, 50, 630, 10, 600, 50},
        {"single point", 200, 200, 300, 300, 0, 479, 200, 300},
        {"negative position", 0, 639, 0, 479, -5, -7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        mouse(7, 0, static_cast<uint16_t>(c.xmin), static_cast<uint16_t>(c.xmax));
        mouse(8, 0, static_cast<uint16_t>(c.ymin), static_cast<uint16_t>(c.ymax));
        // Negative coordinates travel as 16-bit patterns: -5 goes in as 0xFFFB. The driver has to
        // take it as signed to arrive at 0; taken as 65531 it would be held at 639 instead.
        mouse(4, 0, static_cast<uint16_t>(c.to_x), static_cast<uint16_t>(c.to_y));
        REGS r = mouse(3);
        EXPECT_EQ(r.x.cx, c.x);
        EXPECT_EQ(r.x.dx, c.y);
        headless::move(c.to_x, c.to_y);  // the pointer itself is held in the same way
        r = mouse(3);
        EXPECT_EQ(r.x.cx, c.x);
        EXPECT_EQ(r.x.dx, c.y);
    }
}

// The position is set first and nothing moves the cursor afterwards, so functions 7 and 8
// themselves have to pull it from 600, 400 to 300, 200.
TEST_F(MouseDriver, NewBoundsPullTheCursorIn) {
    mouse(4, 0, 600, 400);
    mouse(7, 0, 0, 300);
    mouse(8, 0, 0, 200);
    const REGS r = mouse(3);
    EXPECT_EQ(r.x.cx, 300);
    EXPECT_EQ(r.x.dx, 200);
}

// Button changes that reach the machine together, each stamped `ago_us` before now: presses
// held longer than a display frame at the host, so that what the driver keeps is seen read
// by read (a click that comes all at once is held for the program: input_order_test.cpp).
void changes_ago(std::initializer_list<std::pair<bool, uint64_t>> changes, int button = 1) {
    headless::after(100000, [] {});  // a while with nothing to see
    while (!headless::script_done()) buttons();
    for (const auto& [down, ago_us] : changes) {
        host::InputEvent e{};
        e.type = down ? host::InputEvent::Type::ButtonDown : host::InputEvent::Type::ButtonUp;
        e.button = static_cast<uint8_t>(button);
        e.time_us = headless::now_us() - ago_us;
        headless::send(e);
    }
}

// Clicks while the program polls are never lost; presses it could not see during a pause
// are dropped.
TEST_F(MouseDriver, ClicksBetweenReadsAndDuringPauses) {
    struct Case {
        const char* name;
        std::function<void()> happen;
        std::vector<uint16_t> reads;  // successive function 3 results
    };
    const std::vector<Case> cases = {
        {"press only", [] { headless::press(1); }, {1, 1}},
        {"press and release between two reads",
         [] {
             changes_ago({{true, 30000}, {false, 0}});
         },
         {1, 0, 0}},
        {"double click between two reads",
         [] {
             changes_ago({{true, 90000}, {false, 60000}, {true, 30000}, {false, 0}});
         },
         {1, 0}},
        {"release and press again while held",
         [] {
             changes_ago({{true, 0}});
             buttons();
             changes_ago({{false, 10000}, {true, 0}});
         },
         {0, 1}},
        {"right click",
         [] {
             changes_ago({{true, 30000}, {false, 0}}, 2);
         },
         {2, 0}},
        {"press and release inside a pause",
         [] {
             headless::after(100000, [] { headless::press(1); });
             headless::after(100000, [] { headless::release(1); });
             delay(500);
         },
         {0, 0}},
        {"press inside a pause, held after it",
         [] {
             headless::after(100000, [] { headless::press(1); });
             delay(500);
         },
         {1, 1}},
        {"press inside a pause, released after it before a read",
         [] {
             headless::after(100000, [] { headless::press(1); });
             delay(500);
             headless::release(1);
         },
         {1, 0}},
        {"press before a pause, release inside it",
         [] {
             headless::press(1);
             headless::after(100000, [] { headless::release(1); });
             delay(500);
         },
         {1, 0}},
        {"focus lost while held",
         [] {
             headless::press(1);
             buttons();
             host::InputEvent e{};
             e.type = host::InputEvent::Type::FocusLost;
             e.time_us = headless::now_us();
             headless::send(e);
         },
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        c.happen();
        std::vector<uint16_t> got;
        for (size_t i = 0; i < c.reads.size(); ++i) got.push_back(buttons());
        EXPECT_EQ(got, c.reads);
    }
}

// The driver keeps a count that starts at -1 and shows the cursor at 0. Here it goes to 0, stays
// at 0 on the second show, drops to -1 and -2 with the two hides, and needs two shows to climb
// through -1 back to 0.
TEST_F(MouseDriver, ShowAndHideCountAsTheDriverDoes) {
    pc_test::vga_640x480();
    mouse(0);
    auto visible = [] { return pc::current_frame().cursor.visible; };
    EXPECT_FALSE(visible()) << "hidden after reset";
    mouse(1);
    EXPECT_TRUE(visible());
    mouse(1);
    EXPECT_TRUE(visible()) << "show never counts above shown";
    mouse(2);
    EXPECT_FALSE(visible()) << "one hide hides after two shows";
    mouse(2);
    mouse(1);
    EXPECT_FALSE(visible()) << "two hides need two shows";
    mouse(1);
    EXPECT_TRUE(visible());
}

// Function 0x10 takes one corner of the region in CX, DX and the opposite one in SI, DI. Entering
// the region hides the cursor until function 1 is called, which also drops the region.
TEST_F(MouseDriver, ConditionalOffHidesUntilTheNextShow) {
    pc_test::vga_640x480();
    mouse(0);
    mouse(1);
    auto visible = [] { return pc::current_frame().cursor.visible; };
    mouse(4, 0, 100, 100);
    mouse(0x10, 0, 300, 300, 400, 400);  // the cursor is elsewhere: stays on
    EXPECT_TRUE(visible());
    headless::move(350, 350);
    mouse(3);
    EXPECT_FALSE(visible()) << "entered the region";
    headless::move(100, 100);
    mouse(3);
    EXPECT_FALSE(visible()) << "stays off after leaving";
    mouse(1);
    EXPECT_TRUE(visible()) << "show ends it";
    headless::move(350, 350);
    EXPECT_TRUE(visible()) << "the region is gone";
    // A region given in reverse order, over the cursor at once.
    mouse(0x10, 0, 400, 400, 300, 300);
    // The cursor is still at 350, 350. The corners have to be put in order for the region to
    // contain it, and no further move is needed to hide it.
    EXPECT_FALSE(visible());
}

// Screen mask 1 / cursor 0 leaves, 1 / 1 inverts, 0 / 0 blackens, 0 / 1 whitens. The
// cursor is composited for the host and never written into video memory.
TEST_F(MouseDriver, CursorIsCompositedWithEachMaskCombination) {
    pc_test::vga_640x480();
    // Inverting flips the four colour bits: 5 XOR 15 = 10. Magenta thus keeps all four results
    // apart: 5, 10, 15 and 0.
    setfillstyle(SOLID_FILL, MAGENTA);  // 5: inverted it is 10
    bar(0, 0, 639, 479);
    // Four columns of four pixels: unchanged, inverted, black, white.
    uint16_t masks[32];
    for (int row = 0; row < 16; ++row) {
        // The highest bit is the leftmost column, so 0xFF00 keeps the picture in columns 0 to 7
        // and clears it in 8 to 15, while 0xF0F0 flips columns 0 to 3 and 8 to 11.
        masks[row] = 0xFF00;
        masks[16 + row] = 0xF0F0;
    }
    // Group (columns)   screen cursor  result
    //   0-3             1      1       inverted
    //   4-7             1      0       unchanged
    //   8-11            0      1       white
    //   12-15           0      0       black
    mouse(0);
    pc_test::set_shape(masks, 2, 3);
    mouse(4, 0, 200, 100);
    mouse(1);
    // The hot spot 2, 3 lies on the driver's position, so the upper left corner of the shape falls
    // at 198, 97.
    const int left = 200 - 2, top = 100 - 3;
    struct Probe {
        int dx;
        int colour;
    };
    // The probes take the first and last column of each group, and column 16 as the first one
    // outside the shape.
    for (const Probe p : {Probe{0, 10}, Probe{3, 10}, Probe{4, 5}, Probe{7, 5}, Probe{8, 15},
                          Probe{11, 15}, Probe{12, 0}, Probe{15, 0}, Probe{16, 5}}) {
        SCOPED_TRACE(p.dx);
        EXPECT_EQ(pc_test::shown(left + p.dx, top), p.colour);
        EXPECT_EQ(pc_test::shown(left + p.dx, top + 15), p.colour);
    }
    EXPECT_EQ(pc_test::shown(left, top - 1), 5) << "above the cursor";
    EXPECT_EQ(pc_test::shown(left, top + 16), 5) << "below the cursor";
    // Video memory and image blocks never hold the cursor.
    for (int dx = 0; dx < 16; ++dx) EXPECT_EQ(pc_test::in_memory(left + dx, top), 5);
    // The same block is read with the cursor shown and then hidden; equal bytes mean getimage did
    // not pick the cursor up.
    std::vector<uint8_t> block(imagesize(left, top, left + 15, top + 15));
    std::vector<uint8_t> expected(block.size());
    getimage(left, top, left + 15, top + 15, block.data());
    mouse(2);
    getimage(left, top, left + 15, top + 15, expected.data());
    EXPECT_EQ(block, expected);
    EXPECT_EQ(pc_test::shown(left, top), 5) << "hidden: the picture as it is";
}

TEST_F(MouseDriver, CursorIsClippedAtTheEdges) {
    pc_test::vga_640x480();
    uint16_t masks[32];
    for (int row = 0; row < 16; ++row) {
        masks[row] = 0;
        masks[16 + row] = 0xFFFF;  // all white
    }
    mouse(0);
    // With the hot spot in the middle, the shape at 0, 0 spans -8 to 7 both ways, so part of it
    // lies outside the picture at each corner while the corner pixel itself stays covered.
    pc_test::set_shape(masks, 8, 8);
    mouse(1);
    struct Case {
        int x, y;
        int inside_x, inside_y;
    };
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{639, 479, 639, 479}, Case{639, 0, 639, 0}, Case{0, 479, 0, 479}}) {
        mouse(4, 0, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
        EXPECT_EQ(pc_test::shown(c.inside_x, c.inside_y), WHITE);
    }
    // Far off the picture with a hot spot that throws it further: nothing drawn, no fault.
    uint16_t far_masks[32] = {};
    // Position minus hot spot gives 639 + 100 = 739 across and 479 - 200 = 279 down, so the whole
    // shape lies right of the last column, 639.
    pc_test::set_shape(far_masks, -100, 200);
    mouse(4, 0, 639, 479);
    int w = 0, h = 0;
    const auto frame = headless::composited_frame(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// In the 320-wide mode the driver's x runs 0..639; a cursor column is one pixel of the 320
// picture.
TEST_F(MouseDriver, TheNarrowModeDoublesX) {
    pc_test::vga_320x200();
    ASSERT_EQ(getmaxx(), 319);
    REGS r = mouse(0);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    r = mouse(3);
    // The centre is given in driver units: 320 across is picture column 160, while y is not
    // doubled.
    EXPECT_EQ(r.x.cx, 320);
    EXPECT_EQ(r.x.dx, 100);
    headless::move(639, 199);
    r = mouse(3);
    EXPECT_EQ(r.x.cx, 639);
    EXPECT_EQ(r.x.dx, 199);
    headless::move(2000, 2000);
    r = mouse(3);
    EXPECT_EQ(r.x.cx, 639) << "bounds are the whole screen in driver units";
    EXPECT_EQ(r.x.dx, 199);

    uint16_t masks[32];
    for (int row = 0; row < 16; ++row) {
        masks[row] = 0xFFFF;
        masks[16 + row] = 0x4000;  // column 1 inverted
    }
    pc_test::set_shape(masks, 0, 0);
    mouse(4, 0, 100, 50);
    mouse(1);
    // Driver x 100 is halved to picture column 50. Mask column 1 is then pixel 51, where
    // background 0 inverts to 15 and its neighbours stay 0.
    EXPECT_EQ(pc::current_frame().cursor.x, 50);
    EXPECT_EQ(pc_test::shown(50, 50), 0);
    EXPECT_EQ(pc_test::shown(51, 50), 15);
    EXPECT_EQ(pc_test::shown(52, 50), 0);
}

// The limits 10..20 set in the first mode must not outlive the reset: a far move then reports 639
// and not 20.
TEST_F(MouseDriver, ResetAfterAModeChangeTakesTheNewScreen) {
    pc_test::vga_640x480();
    mouse(0);
    mouse(7, 0, 10, 20);
    pc_test::vga_320x200();
    mouse(0);
    headless::move(5000, 5000);
    REGS r = mouse(3);
    EXPECT_EQ(r.x.cx, 639);
    EXPECT_EQ(r.x.dx, 199);
    // And back: the cursor shown across the change leaves nothing in video memory.
    mouse(1);
    pc_test::vga_640x480();
    mouse(0);
    // The row is sampled every seventh pixel, closer than the 16-column width of a cursor.
    for (int x = 0; x < 640; x += 7) EXPECT_EQ(pc_test::in_memory(x, 100), 0);
    r = mouse(3);
    EXPECT_EQ(r.x.cx, 320);
    EXPECT_EQ(r.x.dx, 240);
}

// FP_SEG hands out a segment that stands for a pointer, and MK_FP turns it back. Null and segment
// 0 map to each other, and a segment that was not handed out gives null.
TEST_F(MouseDriver, FarPointersAreStableAndBounded) {
    static const uint16_t a[32] = {}, b[32] = {};
    const uint16_t sa = FP_SEG(a), sb = FP_SEG(b);
    EXPECT_NE(sa, 0);
    EXPECT_NE(sa, sb);
    EXPECT_EQ(FP_SEG(a), sa) << "the same pointer keeps its segment";
    EXPECT_EQ(FP_OFF(a), 0);
    EXPECT_EQ(MK_FP(sa, 0), a);
    // The offset counts bytes, not elements: 4 is two uint16_t further on.
    EXPECT_EQ(MK_FP(sb, 4), reinterpret_cast<const char*>(b) + 4);
    EXPECT_EQ(FP_SEG(nullptr), 0);
    EXPECT_EQ(MK_FP(0, 0), nullptr);
    EXPECT_EQ(MK_FP(0xFFFF, 0), nullptr);
    static char many[1000];
    // A thousand different addresses go in, and the last one must still translate back afterwards.
    for (char& c : many) FP_SEG(&c);  // the table gives up its oldest entries, no fault
    EXPECT_EQ(MK_FP(FP_SEG(&many[999]), 0), &many[999]);
    // A shape from a segment nobody gave: ignored.
    REGS r{};
    SREGS s{};
    r.x.ax = 9;
    s.es = 0x1234;
    // Nothing is expected of the result; the check is that this call, and the one below without
    // segment registers, return.
    int86x(0x33, &r, &r, &s);
    r.x.ax = 9;
    int86(0x33, &r, &r);
}

}  // namespace

namespace {

// Function 9 reads 64 bytes at ES:DX: only from memory that holds them.
TEST_F(MouseDriver, AShapeReachingPastItsMemoryChangesNothing) {
    pc_test::vga_640x480();
    mouse(0);
    mouse(1);
    // A copy of the cursor as it was before any shape is offered, against which each refused call
    // is compared.
    const host::Cursor arrow = pc::current_frame().cursor;
    const std::vector<uint16_t> small(8, 0x0F0F);  // 16 bytes on the heap
    static uint16_t whole[32], other[32];
    for (uint16_t& w : whole) w = 0x00FF;
    struct Case {
        const char* name;
        uint16_t es, dx;
    };
    // A shape needs 64 bytes from ES:DX onwards. `whole` has exactly that many, so starting at
    // offset 2 leaves 62 and is refused.
    const Case cases[] = {
        {"a pointer to 16 bytes", FP_SEG(small.data()), 0},
        {"64 bytes starting 2 bytes in", FP_SEG(whole), 2},
        {"an offset far past the end", FP_SEG(whole), 0xFFF0},
        {"a pointer with no size", FP_SEG(static_cast<const void*>(other)), 0},
    };
    for (const Case& c : cases) {
        REGS r{};
        SREGS s{};
        r.x.ax = 9;
        // The hot spot comes in the same call as the masks, and a refusal must leave both as they
        // were.
        r.x.bx = 5;
        r.x.cx = 5;
        r.x.dx = c.dx;
        s.es = c.es;
        int86x(0x33, &r, &r, &s);
        const host::Cursor now = pc::current_frame().cursor;
        EXPECT_EQ(now.hot_x, arrow.hot_x) << c.name;
        EXPECT_EQ(std::memcmp(now.screen_mask, arrow.screen_mask, sizeof now.screen_mask), 0)
            << c.name;
    }
    // The counterpart to the refusals: `whole` from offset 0 with the same hot spot is accepted,
    // so it was the memory range that decided above. set_shape takes the array by reference, which
    // keeps its size known.
    pc_test::set_shape(whole, 5, 5);  // the whole array: taken
    EXPECT_EQ(pc::current_frame().cursor.hot_x, 5);
    EXPECT_EQ(pc::current_frame().cursor.screen_mask[0], 0x00FF);
}

}  // namespace
