// Animated icons: the frame file, showing frames, the two step orders and their timing.
#include <algorithm>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "pc/dos.h"
#include "picture_files.h"

namespace {

using gui_test::GuiTest;
using gui_test::ScratchDir;

// The icon's top-left corner. With 32 x 32 frames it covers 300..331 by 200..231, so ax - 1 and ax
// + 32 are the first columns outside it.
constexpr int ax = 300;
constexpr int ay = 200;

// Frame k is solid colour k + 1, so the colour on screen names the frame.
std::vector<uint8_t> solid_frame(int k) {
    // Colour 0 is kept for "nothing drawn", which limits k to 0..14 in a 16-colour mode;
    // frames_file keeps to that with k % 15.
    return gui_test::planar_block(32, 32, [k](int, int) { return k + 1; });
}

// last_index is the file's leading word, the index of the last frame and not a count. It is
// separate from `frames` so that a file can announce more than it holds: (3, 4) agrees with
// itself, (40, 32) announces 41 pictures and holds 32.
std::vector<uint8_t> frames_file(uint16_t last_index, int frames) {
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < frames; ++k) pictures.push_back(solid_frame(k % 15));
    return gui_test::icon_file_640(last_index, pictures);
}

// The frame on screen, or -1 when the icon's place is still blank.
int frame_on_screen() {
    return static_cast<int>(getpixel(ax + 10, ay + 10)) - 1;
}

// Waits for the start of a tick so that counts of whole ticks come out exact.
void align_to_tick() {
    uint32_t t = getticks();
    // Tests for a change, not for a larger value, so the loop also ends when the count starts
    // again at midnight.
    while (getticks() == t) {
    }
}

// Each test loads a frames file into icon_, calls its steps or show, and reads the result back
// from the screen through frame_on_screen. The step counters and times are not members of the
// icon, so they carry over from one call or icon to the next.
class ActiconTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        headless::move(600, 400);  // well away from the icon
    }
    // `base` has no extension, as init adds ".icn" itself. Only init runs under the capture, so
    // stderr_ holds just the messages about this file.
    void load(const std::vector<uint8_t>& content, const char* base = "spin") {
        gui_test::write_file(std::string(base) + ".icn", content);
        testing::internal::CaptureStderr();
        icon_.init(ax, ay, base);
        stderr_ = testing::internal::GetCapturedStderr();
    }
    ScratchDir dir_;
    Acticon icon_;
    std::string stderr_;
};

TEST_F(ActiconTest, AnimateCyclesAndBackforthSwings) {
    load(frames_file(3, 4));
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(icon_.last_frame, 3);
    EXPECT_EQ(icon_.frames[4], nullptr);
    EXPECT_EQ(frame_on_screen(), -1);  // init draws nothing

    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        icon_.animate(0);
        seen.push_back(frame_on_screen());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1}));

    seen.clear();
    for (int i = 0; i < 8; ++i) {
        icon_.backforth(0);
        seen.push_back(frame_on_screen());
    }
    // The swing turns without repeating an end frame: 3 is followed by 2, and 0 by 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    EXPECT_EQ(getpixel(ax - 1, ay - 1), static_cast<unsigned>(BLACK));
    EXPECT_EQ(getpixel(ax + 32, ay + 32), static_cast<unsigned>(BLACK));
}

TEST_F(ActiconTest, AStepWaitsForItsDelayInTicks) {
    load(frames_file(3, 4));
    using Step = void (Acticon::*)(int);
    // animate and backforth keep separate frame counters and times, so the second pass starts at
    // frame 0 again.
    for (Step step : {&Acticon::animate, &Acticon::backforth}) {
        // Counted from the time the last step took, whatever its drawing cost.
        const uint32_t& last_step = step == &Acticon::animate ? animate_time : backforth_time;
        auto wait_until = [&last_step](uint32_t ticks) {
            while (ticks_between(last_step, getticks()) < ticks) {
            }
        };
        // Wipes the frame left by the previous pass; otherwise -1 could not show that a step drew
        // nothing.
        cleardevice();
        align_to_tick();
        (icon_.*step)(5);  // the first call only takes the time
        EXPECT_EQ(frame_on_screen(), -1);
        wait_until(4);
        (icon_.*step)(5);
        // Four ticks are too few for a delay of 5, while exactly five are enough.
        EXPECT_EQ(frame_on_screen(), -1);
        wait_until(5);
        (icon_.*step)(5);
        EXPECT_EQ(frame_on_screen(), 0);
        wait_until(4);
        (icon_.*step)(5);
        EXPECT_EQ(frame_on_screen(), 0);
        wait_until(5);
        (icon_.*step)(5);
        EXPECT_EQ(frame_on_screen(), 1);
    }
}

TEST_F(ActiconTest, StepsGoOnAcrossMidnight) {
    load(frames_file(3, 4));
    // The wait covers most of a day, 86400 s, so the idle limit is raised to 200000 s. The coarse
    // 10 s delays, about 182 ticks each, stop within 400 ticks of midnight without passing it, and
    // 10 ms delays do the rest.
    headless::set_idle_limit_us(uint64_t{200000} * 1000000);
    while (getticks() < ticks_per_day - 400) delay(10000);
    while (getticks() < ticks_per_day - 2) delay(10);
    icon_.animate(0);
    ASSERT_EQ(frame_on_screen(), 0);
    dlay(5);
    // Proves that the count restarted during the wait; without that the next step would not cross
    // midnight.
    ASSERT_LT(getticks(), 10u);
    icon_.animate(5);
    EXPECT_EQ(frame_on_screen(), 1);
}

TEST_F(ActiconTest, ShowHidesTheCursorOnlyWhenThePointerIsNear) {
    load(frames_file(3, 4));
    the_mouse.changeto(1);
    the_mouse.arm();
    // The pointer counts as near from 16 pixels before the icon's left edge: x = 284 hides the
    // cursor, 283 does not.
    struct Case {
        int px, py;
        bool hidden;
    } cases[] = {{ax + 40, ay, false},
                 {ax + 33, ay - 16, true},
                 {ax - 16, ay + 33, true},
                 {ax - 17, ay, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
        headless::move(c.px, c.py);
        bool ever_hidden = false;
        bool watching = true;
        // show has the cursor back by the time it returns, so the final state cannot tell whether
        // it was hidden. The callback samples `shown` while show is running.
        headless::on_poll([&] {
            if (the_mouse.shown == 0) ever_hidden = true;
            return watching;
        });
        icon_.show(2);
        watching = false;
        EXPECT_EQ(ever_hidden, c.hidden);
        EXPECT_EQ(frame_on_screen(), 2);
        EXPECT_EQ(the_mouse.shown, 1);
    }
}

TEST_F(ActiconTest, ChooseInvertsFrameZeroWhicheverFrameShows) {
    load(frames_file(3, 4));
    icon_.show(2);
    EXPECT_EQ(icon_.ispressed(), 0);
    icon_.choose();
    EXPECT_EQ(icon_.ispressed(), 1);
    // Frame 0 is colour 1, which inverts to 14; inverting the visible frame 2, colour 3, would
    // give 12.
    EXPECT_EQ(getpixel(ax, ay), static_cast<unsigned>(15 - 1));
    EXPECT_EQ(getpixel(ax + 31, ay + 31), static_cast<unsigned>(15 - 1));
    icon_.show(3);
    EXPECT_EQ(icon_.ispressed(), 0);
    EXPECT_EQ(frame_on_screen(), 3);
}

TEST_F(ActiconTest, FrameNumbersOutsideTheIconDrawNothingAndSharedCountersWrap) {
    load(frames_file(3, 4));
    std::vector<uint8_t> blank = gui_test::visible_pixels();
    // One past the last frame, one before the first, and the last of the 32 places, which this
    // icon leaves unfilled.
    icon_.show(4);
    icon_.show(-1);
    icon_.show(31);
    EXPECT_EQ(gui_test::visible_pixels(), blank);

    // Counters left high by an icon with more frames start again at the ends.
    animate_frame = 20;
    icon_.animate(0);
    EXPECT_EQ(frame_on_screen(), 0);
    backforth_frame = 20;
    backforth_forward = 1;
    // Going forward from beyond the end lands on the last frame, 3, and turns there, so the next
    // step gives 2.
    icon_.backforth(0);
    EXPECT_EQ(frame_on_screen(), 3);
    icon_.backforth(0);
    EXPECT_EQ(frame_on_screen(), 2);
}

TEST_F(ActiconTest, ASingleFrameSwingsOnTheSpot) {
    load(frames_file(0, 1));
    EXPECT_EQ(icon_.last_frame, 0);
    for (int i = 0; i < 4; ++i) {
        // Cleared before the step, so that frame 0 on screen was drawn by this call and is not
        // left from an earlier one.
        cleardevice();
        icon_.backforth(0);
        EXPECT_EQ(frame_on_screen(), 0) << i;
        icon_.animate(0);
        EXPECT_EQ(frame_on_screen(), 0) << i;
    }
}

TEST_F(ActiconTest, FaultyFramesFilesAreReadAsFarAsTheyMakeSense) {
    // More than 32 announced: the first 32 are used.
    load(frames_file(40, 32), "many");
    EXPECT_EQ(icon_.last_frame, 31);
    EXPECT_EQ(stderr_, "sumbuddy: many.icn: holds 41 pictures, only the first 32 are used\n");
    icon_.show(31);
    EXPECT_EQ(frame_on_screen(), 31 % 15);

    // Four announced, two and a half present: the missing ones are placeholders.
    auto short_file = frames_file(3, 3);
    // A 32 x 32 block takes 518 bytes: 4 of header, 32 rows of 4 planes of 4 bytes, and 2 spare.
    // The leading word, two blocks and 100 bytes of the third make 1138, against 2 + 4 * 518 =
    // 2074 for the whole file.
    short_file.resize(2 + 2 * 518 + 100);
    load(short_file, "short");
    EXPECT_EQ(icon_.last_frame, 3);
    EXPECT_EQ(stderr_, "sumbuddy: short.icn: is 1138 bytes, 4 pictures of 32 x 32 need 2074\n");
    icon_.show(1);
    EXPECT_EQ(frame_on_screen(), 1);
    for (int k : {2, 3}) {
        icon_.show(k);
        // At the top row the placeholder's cross touches only the corners, so column 5 shows the
        // ground and column 0 the cross.
        EXPECT_EQ(getpixel(ax + 5, ay), static_cast<unsigned>(LIGHTGRAY));
        EXPECT_EQ(getpixel(ax, ay), static_cast<unsigned>(DARKGRAY));
    }

    // A leading word and nothing else.
    load({1, 0}, "bare");
    EXPECT_EQ(icon_.last_frame, 1);
    // One line for the file, not one for each of the two absent frames.
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1);
}

TEST_F(ActiconTest, AMissingFileRingsTheBellAndLeavesAnIconThatDrawsNothing) {
    size_t tones_before = headless::speaker_timeline().size();
    testing::internal::CaptureStderr();
    Acticon missing;
    missing.init(ax, ay, "absent");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sumbuddy: absent.icn: file not found\n");
    EXPECT_GT(headless::speaker_timeline().size(), tones_before);  // the bell
    EXPECT_EQ(missing.ispressed(), 0);

    std::vector<uint8_t> blank = gui_test::visible_pixels();
    missing.show(0);
    missing.choose();
    missing.animate(0);
    missing.backforth(0);
    EXPECT_EQ(gui_test::visible_pixels(), blank);

    // A base name too long for the name buffer is refused the same way.
    testing::internal::CaptureStderr();
    Acticon long_name;
    // 28 characters, one more than the limit.
    long_name.init(ax, ay, "abcdefghijklmnopqrstuvwxyz01");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sumbuddy: abcdefghijklmnopqrstuvwxyz01.icn: base name longer than 27 characters\n");
    long_name.show(0);
    EXPECT_EQ(gui_test::visible_pixels(), blank);
}

}  // namespace
