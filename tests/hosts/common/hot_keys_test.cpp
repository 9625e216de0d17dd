// The hot keys: which presses the host keeps, and for what.
#include "hosts/common/hot_keys.h"

#include <gtest/gtest.h>

namespace {

using host_kit::hot_key;
using host_kit::HotKey;
using Key = host_kit::KeyPress::Key;

TEST(HotKeys, TheHostKeepsOnlyItsOwnKeys) {
    struct Case {
        host_kit::KeyPress press;
        HotKey expected;
    };
    // In a press the first flag after the key is Alt and the second Ctrl. The same key appears
    // with and without its modifier, because Enter, F4 and F8 belong to the host only in
    // combination, while F12 counts alone.
    const Case cases[] = {
        {{Key::Enter, true, false, false}, HotKey::FullScreen},
        {{Key::Enter, false, false, false}, HotKey::None},  // Enter is the program's
        {{Key::F12, false, false, false}, HotKey::Snapshot},
        {{Key::F8, false, true, false}, HotKey::Mute},
        {{Key::F8, false, false, false}, HotKey::None},
        {{Key::F4, true, false, false}, HotKey::Close},
        {{Key::F4, false, false, false}, HotKey::None},
        {{Key::Q, false, true, false}, HotKey::None},  // Ctrl+Q is the program's
        {{Key::Other, true, true, true}, HotKey::None},
    };
    for (const Case& c : cases) {
        // The call takes the press alone; auto-repeat and the mute state are handled by the input
        // queue's own hot_key, tested with the queue.
        EXPECT_EQ(hot_key(c.press), c.expected)
            << static_cast<int>(c.press.key) << " alt " << c.press.alt << " ctrl " << c.press.ctrl;
    }
}

}  // namespace
