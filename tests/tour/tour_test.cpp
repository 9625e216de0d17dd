// The whole tour on the headless host, walked by a script as a user would: every widget used
// once, the tune started and stopped, the window moved, parked, closed and opened again, the
// picture carried and double-clicked, and Quit answered with the OK box. At each place where a
// widget promised to give the screen back, the pixels say whether it did.
//
// With SUMBUDDY_TOUR_SCREENSHOT=path in the environment the walk also saves the screen, with
// the pointer, once every area is in use (the README's picture: target docs_tour_screenshot).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bgi/video.h"
#include "examples/tour/tour.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHoldUs = 60000;
constexpr uint64_t kSecond = 1000000;

uint8_t at(int x, int y) {
    const bgi::VideoView v = bgi::visible_page();
    return v.pixels[y * v.width + x];
}

// Every pixel of the rectangle (inclusive corners) outside `skip` has `colour`.
bool area_is(int left, int top, int right, int bottom, uint8_t colour,
             std::function<bool(int, int)> skip = nullptr) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if ((!skip || !skip(x, y)) && at(x, y) != colour) return false;
    return true;
}

std::vector<uint8_t> area(int left, int top, int right, int bottom) {
    std::vector<uint8_t> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pixels.push_back(at(x, y));
    return pixels;
}

// Script steps: a click at (x, y) once `ready` holds; a press-drag-release.
void click(std::function<bool()> ready, int x, int y) {
    headless::when(std::move(ready), [x, y] {
        headless::move(x, y);
        headless::press(1);
    });
    headless::after(kHoldUs, [] { headless::release(1); });
}
void drag(std::function<bool()> ready, int x0, int y0, int x1, int y1, uint64_t step_us = kHoldUs) {
    headless::when(std::move(ready), [x0, y0] {
        headless::move(x0, y0);
        headless::press(1);
    });
    headless::after(step_us, [x0, y0, x1, y1] { headless::move((x0 + x1) / 2, (y0 + y1) / 2); });
    headless::after(step_us, [x1, y1] { headless::move(x1, y1); });
    headless::after(step_us, [] { headless::release(1); });
}
void menu(std::function<bool()> ready, int button_x, int item) {
    drag(std::move(ready), button_x + 10, 5, button_x + 30, 11 + 15 * (item - 1) + 7);
}
void key(uint8_t code, uint8_t scan = 0) {
    headless::after(kHoldUs, [code, scan] { headless::key(code, scan); });
}
bool always() {
    return true;
}

// Places on the tour's screen.
constexpr int kTourMenu = 10, kWindowMenu = 60;
constexpr int kWindowX = 300, kWindowY = 40, kWindowW = 320, kWindowH = 170;
constexpr int kMovedX = 250, kMovedY = 140;  // where the window is dragged to
// The window's blue title bar and its black outer frame.
bool notes_window_at(int x, int y) {
    return at(x + 40, y + 10) == BLUE && at(x, y + 50) == BLACK && at(x + 40, y) == BLACK;
}
bool ok_box_up() {
    return at(250, 230) == WHITE && at(350, 230) == WHITE;
}
// The tour waits for the user with the pointer shown (drawing hides it for a moment).
bool pointer_visible() {
    return pc::current_frame().cursor.visible;
}
bool tune_sounding(uint32_t freq_hz) {
    const auto& timeline = headless::speaker_timeline();
    return !timeline.empty() && timeline.back().freq_hz == freq_hz;
}

class TourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        reset_toolkit_state();
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_dir = here;
        folder = fs::temp_directory_path() / ("tour_test_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous_dir.c_str()), 0);
        fs::remove_all(folder);
    }
    void copy_pictures() {
        for (const auto& entry : fs::directory_iterator(SUMBUDDY_DATA_DIR)) {
            const std::string ext = entry.path().extension();
            if (ext == ".icn" || ext == ".btn") fs::copy(entry.path(), folder);
        }
    }
    std::string previous_dir;
    fs::path folder;
};

TEST_F(TourTest, EveryWidgetOnceAndTheScreenComesBack) {
    copy_pictures();
    std::vector<uint8_t> wheel_before, before_ok_box, after_ok_box;
    bool wheel_moved = false;
    bool tune_went_on_while_dragging = false;
    bool old_place_given_back = false;
    bool window_place_given_back = false;
    bool picture_place_given_back = false;
    size_t changes_before_drag = 0;
    const char* screenshot = std::getenv("SUMBUDDY_TOUR_SCREENSHOT");

    // Colour swatches: yellow recolours the window's body.
    // Each check waits until the tour waits with the pointer shown; a pointer left hidden
    // stops the walk there, and the test fails.
    click([] { return notes_window_at(kWindowX, kWindowY) && pointer_visible(); }, 80, 60);
    headless::when([] { return at(kWindowX + 310, kWindowY + 60) == YELLOW; }, [] {});
    // Check box: capitals in the form; then type into the form.
    click(always, 20, 127);
    click([] { return capitals_checked(); }, 400, 88);
    key('a');
    key('n');
    key('n');
    key(0, 80);  // Down: the next field
    key('r');
    key('o');
    key(13);  // Enter confirms
    std::string name_typed;
    headless::after(kSecond / 4, [&] { name_typed = notes_form_name(); });
    // Radio buttons: "fast" takes the dot from "slow"; the icons move while the tour waits.
    click(always, 18, 181);
    headless::when([] { return chosen_animation() == Animation::fast; },
                   [&] { wheel_before = area(14, 322, 45, 353); });
    headless::after(kSecond, [&] { wheel_moved = area(14, 322, 45, 353) != wheel_before; });
    // Play (a picture button), then drag the window by its title bar while the tune plays:
    // the screen where it was comes back wherever the window no longer covers it.
    click(always, 26, 284);
    headless::when([] { return tune_sounding(262); },
                   [&] { changes_before_drag = headless::speaker_timeline().size(); });
    drag(always, kWindowX + 100, kWindowY + 10, kMovedX + 100, kMovedY + 10, kSecond / 2);
    headless::when(
        [] { return notes_window_at(kMovedX, kMovedY) && pointer_visible(); },
        [&] {
            tune_went_on_while_dragging = headless::speaker_timeline().size() > changes_before_drag;
            old_place_given_back = area_is(kWindowX, kWindowY, kWindowX + kWindowW,
                                           kWindowY + kWindowH, LIGHTGRAY, [](int x, int y) {
                                               return x >= kMovedX && x <= kMovedX + kWindowW &&
                                                      y >= kMovedY && y <= kMovedY + kWindowH;
                                           });
        });
    if (screenshot) {
        headless::after(kSecond / 2, [screenshot] {
            headless::move(420, 200);
            EXPECT_TRUE(headless::save_png(screenshot, true)) << screenshot;
        });
    }
    // Stop (a picture button): the note that sounds ends, then a tone above hearing.
    click(always, 56, 284);
    headless::when([] { return tune_sounding(1193182 / (1193181 / 40000)); }, [] {});
    // Window, Park: the screen under the window goes to NOTES.w.
    menu(always, kWindowMenu, 2);
    headless::when([] { return fs::exists("NOTES.w"); }, [] {});
    // The close box asks with the OK box; Enter closes; the screen comes back from the file.
    click(always, kMovedX + 10, kMovedY + 10);
    headless::when(ok_box_up, [] { headless::key(13); });
    headless::when([] { return at(kMovedX + 40, kMovedY + 10) == LIGHTGRAY && pointer_visible(); },
                   [&] {
                       window_place_given_back = area_is(kMovedX, kMovedY, kMovedX + kWindowW,
                                                         kMovedY + kWindowH, LIGHTGRAY);
                   });
    // Window, Open brings it back.
    menu(always, kWindowMenu, 1);
    headless::when([] { return notes_window_at(kMovedX, kMovedY); }, [] {});
    // The picture: carried 70 pixels down (its old place comes back), then double-clicked.
    drag(always, 200, 340, 200, 410);
    headless::when([] { return at(155, 397) == LIGHTBLUE && pointer_visible(); },
                   [&] { picture_place_given_back = area_is(150, 322, 249, 391, LIGHTGRAY); });
    click(always, 200, 420);
    click(always, 200, 420);
    headless::when([] { return at(155, 397) == (LIGHTBLUE ^ 15); }, [] {});
    // Tour, Quit: Esc keeps the tour and gives back the screen under the box (over the
    // window); Enter ends it.
    headless::when(always, [&] { before_ok_box = area(220, 200, 420, 260); });
    menu(always, kTourMenu, 3);
    headless::when(ok_box_up, [] {});
    key(27);
    headless::when([] { return !ok_box_up() && pointer_visible(); },
                   [&] { after_ok_box = area(220, 200, 420, 260); });
    menu(always, kTourMenu, 3);
    headless::when(ok_box_up, [] { headless::key(13); });

    EXPECT_EQ(tour_main(), 0);
    EXPECT_TRUE(headless::script_done());

    EXPECT_EQ(name_typed, "ANN") << "the form did not take capitals";
    EXPECT_TRUE(wheel_moved) << "the animated wheel did not turn";
    EXPECT_TRUE(tune_went_on_while_dragging) << "the tune stopped while the window was dragged";
    EXPECT_TRUE(old_place_given_back) << "the window's old place was not given back";
    EXPECT_TRUE(window_place_given_back) << "closing the parked window left the screen changed";
    EXPECT_TRUE(picture_place_given_back) << "the picture's old place was not given back";
    EXPECT_EQ(after_ok_box, before_ok_box) << "the OK box did not give the screen back";
    EXPECT_EQ(fs::file_size("NOTES.w"), imagesize(0, 0, kWindowW, kWindowH));
}

TEST_F(TourTest, RunsWithPlaceholdersWhenPicturesAreMissing) {
    menu([] { return notes_window_at(kWindowX, kWindowY); }, kTourMenu, 3);
    headless::when(ok_box_up, [] { headless::key(13); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(tour_main(), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    for (const char* file : {"spinner.icn", "swing.icn", "play.btn", "save.btn"})
        EXPECT_NE(errors.find(file), std::string::npos) << file << " not named in:\n" << errors;
}

// A click whose press and release reach the program together (a synthetic click, a dwell or
// switch tool, a touchpad's tap) on each of the tour's controls that show themselves pressed
// and then ask whether the button is still down: each takes it.
TEST_F(TourTest, EveryControlTakesAClickThatComesAllAtOnce) {
    struct Control {
        const char* name;
        int x, y;
        std::function<void()> before;  // script steps that set the scene (held clicks)
        std::function<bool()> taken;
    };
    auto status_is = [](const char* text) {
        return [text] { return std::string(status_text()) == text; };
    };
    auto body_is = [](uint8_t colour) {
        return [colour] { return at(kWindowX + 310, kWindowY + 60) == colour; };
    };
    const char* const kPlays = "The tune plays in the background. Try dragging the window.";
    copy_pictures();
    const std::vector<Control> controls = {
        {"white swatch", 24, 60,
         [=] {
             click(always, 80, 60);
             headless::when(body_is(YELLOW), [] {});
         },
         body_is(WHITE)},
        {"light cyan swatch", 52, 60, nullptr, body_is(LIGHTCYAN)},
        {"yellow swatch", 80, 60, nullptr, body_is(YELLOW)},
        {"light green swatch", 108, 60, nullptr, body_is(LIGHTGREEN)},
        {"light magenta swatch", 136, 60, nullptr, body_is(LIGHTMAGENTA)},
        {"light grey swatch", 164, 60, nullptr, body_is(LIGHTGRAY)},
        {"check box: play the tune again", 20, 111, nullptr, [] { return !loop_tune_checked(); }},
        {"check box: capitals", 20, 127, nullptr, [] { return capitals_checked(); }},
        {"radio button: slow", 18, 165,
         [] {
             click(always, 18, 197);
             headless::when([] { return chosen_animation() == Animation::still; }, [] {});
         },
         [] { return chosen_animation() == Animation::slow; }},
        {"radio button: fast", 18, 181, nullptr,
         [] { return chosen_animation() == Animation::fast; }},
        {"radio button: still", 18, 197, nullptr,
         [] { return chosen_animation() == Animation::still; }},
        {"button: Clear form", 40, 236,
         [] {
             click(always, 400, 88);
             key('a');
             key(13);
             headless::when([] { return std::string(notes_form_name()) == "a"; }, [] {});
         },
         [] { return notes_form_name()[0] == '\0'; }},
        {"button: Say hello", 140, 236, nullptr, status_is("Hello, whoever you are!")},
        {"picture button: play", 26, 284, nullptr, status_is(kPlays)},
        {"picture button: stop", 56, 284, nullptr,
         status_is("The tune stops after the note that sounds.")},
        {"picture button: slower", 86, 284, nullptr,
         status_is("The tune plays slower (1.33 times as long a note).")},
        {"picture button: faster", 116, 284, nullptr,
         status_is("The tune plays faster (0.75 times as long a note).")},
        {"picture button: open", 146, 284, nullptr, status_is("The notes window is open already.")},
        {"picture button: save", 176, 284, nullptr,
         status_is("The screen under the window is parked in NOTES.w.")},
        {"the notes window's close box", kWindowX + 10, kWindowY + 10, nullptr, ok_box_up},
    };
    // Press and release together, or 12 ms apart as `xdotool click` sends them; on a host
    // that wakes for input, and on one whose sleeps are a BIOS tick (input waits for them).
    struct Way {
        const char* name;
        uint64_t gap_us;
        uint64_t coarse_us;
    };
    const Way ways[] = {{"together", 0, 0},
                        {"12 ms apart", 12000, 0},
                        {"together, coarse sleeps", 0, 54925},
                        {"12 ms apart, coarse sleeps", 12000, 54925}};
    for (const Way& way : ways) {
        const uint64_t gap_us = way.gap_us;
        const uint64_t coarse_us = way.coarse_us;
        for (const Control& c : controls) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            headless::reset({.name = "Toolkit tour", .folder = "tour"});
            reset_toolkit_state();
            fs::remove("NOTES.w");
            if (coarse_us) headless::set_coarse_sleeps(coarse_us);
            // The screen of the case before is cleared first.
            headless::when([] { return !notes_window_at(kWindowX, kWindowY); }, [] {});
            headless::when([] { return notes_window_at(kWindowX, kWindowY) && pointer_visible(); },
                           [] {});
            if (c.before) c.before();
            bool taken = false;
            uint64_t deadline = 0;
            // The click comes once the tour has gone back to its loop (virtual time).
            headless::after(kHoldUs, [] {});
            headless::when([] { return pointer_visible(); },
                           [&c, &deadline, gap_us] {
                               deadline = headless::now_us() + 2 * kSecond;
                               headless::move(c.x, c.y);
                               headless::press(1);
                               if (gap_us == 0) headless::release(1);
                           });
            if (gap_us != 0) headless::after(gap_us, [] { headless::release(1); });
            headless::when([&] { return c.taken() || headless::now_us() > deadline; },
                           [&] { taken = c.taken(); });
            // Whatever the click opened is answered; closing the window ends the tour.
            headless::after(kSecond / 4, [] {
                if (ok_box_up()) headless::key(27);
            });
            headless::when([] { return !ok_box_up() && pointer_visible(); },
                           [] {
                               headless::send({.type = host::InputEvent::Type::Quit,
                                               .time_us = headless::now_us()});
                           });
            headless::when(ok_box_up, [] { headless::key(13); });
            EXPECT_EQ(tour_main(), 0);
            EXPECT_TRUE(headless::script_done());
            EXPECT_TRUE(taken) << "the click was lost";
        }
    }
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Window, Park once or twice, in a folder where NOTES.w may be something planted there.
TEST_F(TourTest, WindowParkSaysWhatBecameOfTheScreenUnderTheWindow) {
    const fs::path elsewhere = folder.string() + "_elsewhere";
    struct Case {
        const char* what;
        std::function<void()> plant;    // in the current folder, which is the tour's
        std::vector<std::string> said;  // the status line after each Park
        const char* error;              // what standard error says, or ""
        rlim_t file_size_limit = RLIM_INFINITY;
    } cases[] = {
        {"nothing there",
         [] {},
         {"The screen under the window is parked in NOTES.w.",
          "The screen under the window is parked in NOTES.w already."},
         ""},
        {"a link to a file of the user's elsewhere",
         [&] { fs::create_symlink(elsewhere / "mine.txt", "NOTES.w"); },
         {"Could not write NOTES.w; the screen stays in memory."},
         "Toolkit tour: NOTES.w: not a regular file; the screen under the window stays in "
         "memory\n"},
        {"a dangling link to a place elsewhere",
         [&] { fs::create_symlink(elsewhere / "new.txt", "NOTES.w"); },
         {"Could not write NOTES.w; the screen stays in memory."},
         "Toolkit tour: NOTES.w: not a regular file; the screen under the window stays in "
         "memory\n"},
        {"a file-size limit (ulimit -f 8) below the screen under the window",
         [] {},
         {"Could not write NOTES.w; the screen stays in memory."},
         "Toolkit tour: NOTES.w: File too large; the screen under the window stays in memory\n",
         8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset({.name = "Toolkit tour", .folder = "tour"});
        reset_toolkit_state();
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "mine.txt") << "the user's own words";
        fs::remove("NOTES.w");
        c.plant();

        std::vector<std::string> said;
        bool screen_back = false;
        headless::when([] { return notes_window_at(kWindowX, kWindowY) && pointer_visible(); },
                       [] {});
        for (std::size_t i = 0; i < c.said.size(); ++i) {
            menu(always, kWindowMenu, 2);
            headless::after(kSecond / 2, [&] { said.push_back(status_text()); });
        }
        // Closed, the window gives the screen back, from the file or from memory.
        click(always, kWindowX + 10, kWindowY + 10);
        headless::when(ok_box_up, [] { headless::key(13); });
        headless::when([] { return !notes_window_at(kWindowX, kWindowY) && pointer_visible(); },
                       [&] {
                           screen_back = area_is(kWindowX, kWindowY, kWindowX + kWindowW,
                                                 kWindowY + kWindowH, LIGHTGRAY);
                       });
        menu(always, kTourMenu, 3);
        headless::when(ok_box_up, [] { headless::key(13); });
        // Over the limit a write fails with EFBIG, as in a program, which ignores SIGXFSZ.
        struct rlimit old_limit {};
        getrlimit(RLIMIT_FSIZE, &old_limit);
        struct rlimit limit = old_limit;
        limit.rlim_cur = c.file_size_limit;
        auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(tour_main(), 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_signal);
        EXPECT_TRUE(headless::script_done());

        EXPECT_EQ(said, c.said);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left " << entry.path();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_TRUE(screen_back) << "closing the window left the screen changed";
        EXPECT_TRUE(contents(elsewhere / "mine.txt") == "the user's own words")
            << "the user's file elsewhere was overwritten";
        EXPECT_FALSE(fs::exists(elsewhere / "new.txt")) << "a file was made outside the folder";
    }
    fs::remove_all(elsewhere);
}

// Set while the tour runs: an end through exit() then is a fault of the test's program.
bool tour_running = false;

TEST_F(TourTest, ClosingTheWindowAsksAsQuitDoes) {
    copy_pictures();
    std::atexit([] {
        if (!tour_running) return;
        std::fputs("the tour ended without asking when its window was closed\n", stderr);
        std::_Exit(1);
    });
    auto close_window = [] {
        headless::send({.type = host::InputEvent::Type::Quit, .time_us = headless::now_us()});
    };
    std::string name_after_cancel;
    bool asked_again = false;
    // Notes typed into the form, then the window closed: the OK box asks; Esc keeps the tour
    // and the notes.
    click([] { return notes_window_at(kWindowX, kWindowY) && pointer_visible(); }, 400, 88);
    key('a');
    key('l');
    key(13);
    headless::after(kSecond / 4, close_window);
    headless::when(ok_box_up, [] {});
    key(27);
    headless::when([] { return !ok_box_up() && pointer_visible(); },
                   [&] { name_after_cancel = notes_form_name(); });
    // Closed again, Enter ends the tour the way Quit does.
    headless::after(kSecond / 4, close_window);
    headless::when(ok_box_up, [&] {
        asked_again = true;
        headless::key(13);
    });
    tour_running = true;
    EXPECT_EQ(tour_main(), 0);
    tour_running = false;
    EXPECT_TRUE(headless::script_done());
    EXPECT_EQ(name_after_cancel, "al") << "the notes were lost";
    EXPECT_TRUE(asked_again);
}

}  // namespace
