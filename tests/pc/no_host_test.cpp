// A program that installs no host: the do-nothing host answers, so the machine runs (its
// clock moves as the program polls and waits) and the program draws into video memory that
// nobody shows.
#include <gtest/gtest.h>

#include <chrono>

#include "bgi/graphics.h"
#include "bgi/video.h"
#include "host.h"
#include "pc/dos.h"

TEST(NoHost, TheProgramRunsAndDrawsOnTheDoNothingHost) {
    EXPECT_EQ(&host::installed(), &host::null_host());
    EXPECT_EQ(kbhit(), 0);
    REGS r{};
    r.x.ax = 0;
    EXPECT_EQ(int86(0x33, &r, &r), 0xFFFF);

    const uint64_t before = host::installed().now_us();
    const auto wall = std::chrono::steady_clock::now();
    delay(5000);
    EXPECT_GE(host::installed().now_us() - before, 5000000u);
    EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(1));

    registerbgidriver(EGAVGA_driver);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    putpixel(10, 20, YELLOW);
    EXPECT_EQ(getpixel(10, 20), YELLOW);
    const bgi::VideoView v = bgi::visible_page();
    EXPECT_EQ(v.pixels[20 * v.width + 10], YELLOW);
    closegraph();
}
