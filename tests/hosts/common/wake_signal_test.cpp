// The wake signal as a wait sees it: readable from a raise (on any thread, before the wait
// or during it) until it is cleared.
#include "hosts/common/wake_signal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

namespace {

bool readable(const host_kit::WakeSignal& w, int timeout_ms) {
    pollfd p{w.fd(), POLLIN, 0};
    return poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN) != 0;
}

TEST(WakeSignal, ARaiseEndsTheWaitUnderWayOrTheNextUntilCleared) {
    host_kit::WakeSignal w;
    ASSERT_GE(w.fd(), 0);
    EXPECT_FALSE(readable(w, 0));
    // Raised before the wait, many times over: readable, and one clear is enough.
    for (int i = 0; i < 100000; ++i) w.raise();
    EXPECT_TRUE(readable(w, 0));
    EXPECT_TRUE(readable(w, 0)) << "looking does not clear it";
    w.clear();
    EXPECT_FALSE(readable(w, 0));
    w.clear();  // clearing a signal that is not raised
    EXPECT_FALSE(readable(w, 0));
    // Raised from another thread while the wait is under way (a minute at most).
    std::thread other([&] { w.raise(); });
    EXPECT_TRUE(readable(w, 60000));
    other.join();
    w.clear();
    EXPECT_FALSE(readable(w, 0));
}

}  // namespace
