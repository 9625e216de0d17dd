// The BIOS tick count, the timer interrupt and the interrupt vectors.
#include <vector>

#include "pc/machine.h"
#include "pc_fixture.h"

namespace {

using Clock = pc_test::PcTest;

uint32_t ticks() {
    return peekl(0x40, 0x6C);
}

TEST_F(Clock, TicksAtTheNormalRate) {
    // 1193182 / 65536 = 18.2065 ticks a second, in pauses and in busy waits alike.
    delay(10000);
    EXPECT_EQ(ticks(), 182u);
    // A busy wait sleeps from tick to tick: each read gives the count of its moment.
    uint32_t t = 0;
    uint64_t at = 0;
    while (headless::now_us() < 20000000) {
        t = ticks();
        at = headless::now_us();
    }
    EXPECT_EQ(t, at * 1193182 / 65536 / 1000000);
    EXPECT_GE(t, 364u);
    // Tick n falls due at n * 65536 / 1193182 s.
    headless::reset();
    delay(54);
    EXPECT_EQ(ticks(), 0u);
    delay(1);
    EXPECT_EQ(ticks(), 1u);
}

// A handler of the program at 500 Hz that passes every 27th call on, as a background
// sound player does.
namespace fast {
isr_t old_handler = nullptr;
int calls = 0;
int since_chain = 0;
std::vector<uint64_t> call_times;

void handler() {
    outportb(0x20, 0x20);
    ++calls;
    if (call_times.size() < 8) call_times.push_back(headless::now_us());
    if (++since_chain == 27) {
        since_chain = 0;
        old_handler();
    }
}

void install() {
    calls = 0;
    since_chain = 0;
    call_times.clear();
    old_handler = pc_test::take_over_timer(handler, 2386);
}

void restore() {
    pc_test::give_back_timer(old_handler);
}
}  // namespace fast

TEST_F(Clock, AProgramHandlerRunsAtTheProgrammedRateAndChains) {
    fast::install();
    delay(10000);
    // 1193182 / 2386 = 500.08 calls a second; the ticks follow every 27th.
    EXPECT_EQ(fast::calls, 5000);
    EXPECT_EQ(ticks(), 5000u / 27);
    // Each call came at its own time (2386 PIT clocks apart, about 2 ms).
    ASSERT_EQ(fast::call_times.size(), 8u);
    for (size_t i = 1; i < fast::call_times.size(); ++i) {
        const uint64_t gap = fast::call_times[i] - fast::call_times[i - 1];
        EXPECT_GE(gap, 1999u);
        EXPECT_LE(gap, 2001u);
    }
    // Busy polling calls it just the same.
    const int before = fast::calls;
    const uint64_t start = headless::now_us();
    while (headless::now_us() < start + 1000000) ticks();
    EXPECT_NEAR(fast::calls - before, 500, 1);
    fast::restore();
    const uint32_t t = ticks();
    delay(1000);
    EXPECT_NEAR(static_cast<double>(ticks() - t), 18.2, 1.0) << "back to the normal rate";
}

TEST_F(Clock, DisableHoldsTheHandlerOffAndOneCallIsKept) {
    fast::install();
    delay(100);
    const int before = fast::calls;
    disable();
    delay(100);
    EXPECT_EQ(fast::calls, before);
    enable();
    EXPECT_EQ(fast::calls, before + 1) << "the held-off interrupt comes once";
    delay(100);
    EXPECT_NEAR(fast::calls, before + 51, 1);
    fast::restore();
}

TEST_F(Clock, TheCountWrapsAtMidnight) {
    REGS r{};
    r.h.ah = 1;  // int 0x1A function 1: set the count
    r.x.cx = 0x0018;
    r.x.dx = 0x00B0 - 2;
    int86(0x1A, &r, &r);
    EXPECT_EQ(ticks(), 0x1800B0u - 2);
    delay(220);  // four ticks
    EXPECT_EQ(ticks(), 2u);
    EXPECT_EQ(peekb(0x40, 0x70), 1) << "midnight passed";
    r.h.ah = 0;  // function 0 reads it and clears the flag
    int86(0x1A, &r, &r);
    EXPECT_EQ(r.h.al, 1);
    EXPECT_EQ((static_cast<uint32_t>(r.x.cx) << 16) | r.x.dx, 2u);
    EXPECT_EQ(peekb(0x40, 0x70), 0);
}

TEST_F(Clock, TheTickCountReadsAsOneValue) {
    REGS r{};
    r.h.ah = 1;
    r.x.cx = 0x0000;
    r.x.dx = 0xFFFF;
    int86(0x1A, &r, &r);
    delay(60);
    EXPECT_EQ(ticks(), 0x10000u);
    EXPECT_EQ(peek(0x40, 0x6C), 0);
    EXPECT_EQ(peek(0x40, 0x6E), 1);
    EXPECT_EQ(peekb(0x40, 0x6E), 1);
}

TEST_F(Clock, DosReportsItsVersionAndTheMouseVector) {
    REGS r{};
    SREGS s{};
    r.h.ah = 0x30;
    int86(0x21, &r, &r);
    EXPECT_GE(r.h.al, 3) << "DOS major version";
    r.h.ah = 0x35;
    r.h.al = 0x33;
    int86x(0x21, &r, &r, &s);
    EXPECT_TRUE(s.es != 0 || r.x.bx != 0) << "a mouse driver is installed";
    EXPECT_NE(getvect(0x33), nullptr);
    r.h.ah = 0x35;
    r.h.al = 0x60;  // nobody's
    int86x(0x21, &r, &r, &s);
    EXPECT_EQ(s.es, 0);
    EXPECT_EQ(r.x.bx, 0);
}

TEST_F(Clock, ResetRestoresTheTimerAndVectors) {
    fast::install();
    delay(100);
    headless::reset();
    EXPECT_EQ(ticks(), 0u);
    EXPECT_NE(getvect(8), fast::handler);
    const int calls = fast::calls;
    delay(1000);
    EXPECT_EQ(fast::calls, calls);
    EXPECT_EQ(ticks(), 18u);
}

TEST_F(Clock, NothingAProgramPassesBreaksTheMachine) {
    REGS r{};
    for (int intno : {-1, 0, 0x10, 0x13, 0x16, 0x2F, 0x67, 0xFF, 1000}) {
        r.x.ax = 0x1234;
        r.x.bx = 0x5678;
        const REGS in = r;
        int86(intno, &r, &r);
        EXPECT_EQ(r.x.ax, in.x.ax);
        EXPECT_EQ(r.x.bx, in.x.bx);
    }
    int86(0x33, nullptr, nullptr);
    for (int port = 0; port < 0x400; port += 3) outportb(static_cast<uint16_t>(port), 0xA5);
    for (int port = 0; port < 0x400; port += 5) inportb(static_cast<uint16_t>(port));
    setvect(-5, nullptr);
    setvect(300, nullptr);
    EXPECT_EQ(getvect(300), nullptr);
    setvect(8, nullptr);  // a program that clears the timer vector: nothing runs
    delay(100);
    EXPECT_EQ(peekl(0x40, 0x1000), 0u);
    EXPECT_EQ(peekl(0xB800, 0), 0u);
    host::InputEvent e{};
    e.type = static_cast<host::InputEvent::Type>(99);
    headless::send(e);
    e.type = host::InputEvent::Type::ButtonDown;
    e.button = 9;
    headless::send(e);
    EXPECT_EQ(pc_test::buttons(), 0);
    disable();
    disable();
    enable();
    enable();
}

}  // namespace
