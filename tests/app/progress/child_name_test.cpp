// A child's name: what is taken (trimmed), and what is refused with which reason.
#include "app/progress/child_name.h"

#include <gtest/gtest.h>

#include "app/progress/texts.h"

namespace {

using namespace progress;

// Trimming takes the spaces at both ends and leaves everything between as typed, so quotes,
// slashes and SQL come back byte for byte.
TEST(ChildNameTest, TakesAnyScriptAndEmojiTrimmed) {
    struct Case {
        std::string raw, taken;
    };
    // The last three rows set the limit at 40 characters, counted after trimming: 40 letters and
    // three spaces pass, and so do 41 bytes holding 40 characters, because é takes two bytes in
    // UTF-8.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"  Ada Lovelace  ", "Ada Lovelace"},
        {"O'Brien \"Bo\"", "O'Brien \"Bo\""},
        {"a/b", "a/b"},  // data, never a path
        {"'); DROP TABLE children; --", "'); DROP TABLE children; --"},
        {"\xF0\x9F\xA6\x8A Fox", "\xF0\x9F\xA6\x8A Fox"},          // an emoji
        {"\xD7\xA9\xD7\xA8\xD7\x94", "\xD7\xA9\xD7\xA8\xD7\x94"},  // Hebrew
        {"\xE5\xB0\x8F\xE6\x98\x8E", "\xE5\xB0\x8F\xE6\x98\x8E"},  // Chinese
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(40, 'x') + "   ", std::string(40, 'x')},
        {"\xC3\xA9" + std::string(39, 'e'), "\xC3\xA9" + std::string(39, 'e')},  // 40, not bytes
    };
    for (const Case& c : cases) {
        std::string name, why;
        EXPECT_TRUE(take_child_name(c.raw, &name, &why)) << c.raw << ": " << why;
        EXPECT_EQ(name, c.taken);
    }
}

TEST(ChildNameTest, RefusesWithOneReason) {
    struct Case {
        std::string raw;
        const char* why;
    };
    // Literals such as the right-to-left mark before Ada are split because a hex escape runs on
    // through every hex digit that follows: the A, d and a would join \x8F. The tab row shows that
    // trimming does not remove a trailing control character; the name is refused instead.
    const Case cases[] = {
        {"", texts::kNameEmpty},
        {"   ", texts::kNameEmpty},
        {std::string(41, 'x'), texts::kNameTooLong},
        {"Ada\xFF", texts::kNameNotUtf8},
        {"\xC0\xAF", texts::kNameNotUtf8},          // an overlong '/'
        {"\xED\xA0\x80", texts::kNameNotUtf8},      // a surrogate
        {"\xF4\x90\x80\x80", texts::kNameNotUtf8},  // past U+10FFFF
        {"Ad\xC3", texts::kNameNotUtf8},            // cut short
        {"Ada\nBob", texts::kNameControl},
        {"Ada\t", texts::kNameControl},
        {"Ada\x7F", texts::kNameControl},
        {"Ada\xC2\x85", texts::kNameControl},  // U+0085
        {"\xE2\x80\x8F"
         "Ada",
         texts::kNameInvisible},  // a right-to-left mark
        {"A\xE2\x80\x8B"
         "da",
         texts::kNameInvisible},                     // a zero-width space
        {"Ada\xE2\x80\xAE", texts::kNameInvisible},  // U+202E
        {"Ada\xE2\x81\xA6", texts::kNameInvisible},  // U+2066
        {"\xEF\xBB\xBF"
         "Ada",
         texts::kNameInvisible},  // a byte-order mark
    };
    for (const Case& c : cases) {
        // A refusal must leave the caller's name alone, so this marker has to survive the call
        // while why receives the reason.
        std::string name = "unchanged", why;
        EXPECT_FALSE(take_child_name(c.raw, &name, &why)) << c.raw;
        EXPECT_EQ(why, c.why) << c.raw;
        EXPECT_EQ(name, "unchanged");
    }
}

}  // namespace
