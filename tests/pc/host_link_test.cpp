// Links sumbuddy_host_headless but calls only the machine: the host must still be there.
#include <gtest/gtest.h>

#include "pc/dos.h"

TEST(HostLink, TheMachineFindsItsHost) {
    EXPECT_EQ(kbhit(), 0);
    REGS r{};
    r.x.ax = 0;
    EXPECT_EQ(int86(0x33, &r, &r), 0xFFFF);
}
