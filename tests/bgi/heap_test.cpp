// The far heap: the shrinking free figure and the sizes behind pointers.
#include <gtest/gtest.h>

#include "heap/alloc.h"

namespace {

TEST(FarHeap, CountsWhatIsTakenAndGivenBack) {
    heap::reset_accounting();
    const unsigned long fresh = farcoreleft();
    EXPECT_EQ(fresh, 400ul * 1024);
    // The two blocks are freed in the reverse order of taking, so the free figure must step back
    // through after_a to exactly fresh.
    void* a = farmalloc(1000);
    ASSERT_NE(a, nullptr);
    const unsigned long after_a = farcoreleft();
    EXPECT_LT(after_a, fresh);
    // At least, not exactly, 1000: the heap may charge more for a block than the caller asked for.
    EXPECT_GE(fresh - after_a, 1000u);
    void* b = farcalloc(10, 50);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(static_cast<unsigned char*>(b)[i], 0);
    EXPECT_LT(farcoreleft(), after_a);
    farfree(b);
    EXPECT_EQ(farcoreleft(), after_a);
    farfree(a);
    EXPECT_EQ(farcoreleft(), fresh);
    // What does not fit what is left is refused.
    EXPECT_EQ(farmalloc(fresh + 1), nullptr);
    EXPECT_EQ(farmalloc(0), nullptr);
    // The product is 2^60, far over 400 KB. Where unsigned long has 32 bits it would wrap to 0.
    EXPECT_EQ(farcalloc(1ul << 30, 1ul << 30), nullptr);
    farfree(nullptr);
    int local = 0;
    farfree(&local);  // not a heap block: ignored
    EXPECT_EQ(farcoreleft(), fresh);
}

TEST(FarHeap, BytesAfterFindsTheBlockAroundAPointer) {
    auto* a = static_cast<unsigned char*>(farmalloc(246));
    auto* b = static_cast<unsigned char*>(farmalloc(10));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The count runs from the pointer to the block's end: 246 - 100 = 146, and the last byte still
    // counts itself.
    EXPECT_EQ(heap::bytes_after(a), 246);
    EXPECT_EQ(heap::bytes_after(a + 100), 146);
    EXPECT_EQ(heap::bytes_after(a + 245), 1);
    EXPECT_EQ(heap::bytes_after(b + 9), 1);
    static unsigned char outside[16];
    EXPECT_EQ(heap::bytes_after(outside), -1);
    EXPECT_EQ(heap::bytes_after(nullptr), -1);
    farfree(a);
    EXPECT_EQ(heap::bytes_after(b), 10);
    farfree(b);
    // The freed pointer serves purely as an address to look up here, and nothing reads through it.
    EXPECT_EQ(heap::bytes_after(b), -1);
}

TEST(FarHeap, ResetForgetsLiveBlocksButKeepsThemValid) {
    void* a = farmalloc(4096);
    ASSERT_NE(a, nullptr);
    // The block stays live while the figure returns to full, so adding its 4096 bytes on farfree
    // would exceed 409600.
    heap::reset_accounting();
    EXPECT_EQ(farcoreleft(), 400ul * 1024);
    EXPECT_EQ(heap::bytes_after(a), 4096);
    farfree(a);
    EXPECT_EQ(farcoreleft(), 400ul * 1024) << "an uncounted block gives nothing back";
}

}  // namespace
