// The window host itself, driven directly through host::Host on SDL's offscreen video
// driver: what a presented frame looks like in the window, the input it turns SDL events
// into, and its keys of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host.h"
#include "hosts/sdl/sdl_host.h"
#include "snapshot/png_file.h"

namespace {

using host::InputEvent;
using Type = host::InputEvent::Type;

// Distinct colours for all 256 colour numbers.
const std::array<host::Rgb, 256> kPalette = [] {
    // Red equals the colour number, which alone keeps the 256 entries distinct, so a wrong colour
    // number in the window can't pass as the right one. Blue wraps at 256: entry 10 is (10, 245,
    // 114), since 370 - 256 = 114.
    std::array<host::Rgb, 256> p{};
    for (int i = 0; i < 256; ++i) {
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                static_cast<uint8_t>(i * 37)};
    }
    return p;
}();

// A 16 x 16 cursor: a white-outlined black block, hot spot in its middle.
host::Cursor block_cursor(int32_t x, int32_t y) {
    host::Cursor c;
    c.visible = true;
    c.x = x;
    c.y = y;
    c.hot_x = 8;
    c.hot_y = 8;
    // Rows 0 to 11 carry the shape. In the last four rows the masks are all ones and all zeros,
    // which under the mouse driver's rule (AND with the first, then XOR with the second) leave the
    // picture as it was.
    for (int row = 0; row < 16; ++row) {
        c.screen_mask[row] = row < 12 ? 0xF000 : 0xFFFF;
        c.cursor_mask[row] = row < 12 ? 0x9000 : 0x0000;
    }
    return c;
}

// Video memory of a mode, with a generation of its own (the host reads pixels again only
// when the generation changes).
struct Picture {
    int width = 640;
    int height = 480;
    uint32_t generation = 0;
    // One byte per pixel, row after row. A frame points into this buffer rather than copying it,
    // so the Picture must outlive the frames made from it.
    std::vector<uint8_t> pixels;

    Picture(int w, int h, int seed = 0) : width(w), height(h), pixels(size_t(w) * h) {
        // The counter is shared by the pictures built here, so a newly built one starts with a
        // number of its own and the host reads its pixels. A copy keeps the generation of its
        // source.
        static uint32_t last_generation = 1000;
        generation = ++last_generation;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A step right adds 3 and a step down adds 7, modulo 256, so a picture shifted by
                // one pixel shows wrong colours: with seed 0, (1, 1) is 10 and its right neighbour
                // 13.
                pixels[size_t(y) * w + x] = static_cast<uint8_t>((x * 3 + y * 7 + seed) % 256);
            }
        }
    }
    host::Frame frame(const host::Cursor& cursor = {}) const {
        host::Frame f;
        f.video = {pixels.data(), static_cast<int16_t>(width), static_cast<int16_t>(height), 256,
                   generation};
        f.palette = kPalette.data();
        f.cursor = cursor;
        return f;
    }
};

class WindowHost : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "disk", 0);
    }
    void SetUp() override {
        // Drops a callback left by an earlier test: the redraw test's captures a local counter by
        // reference, and the present below would otherwise call it after that counter is gone.
        sdl_host::on_present(nullptr);
        // The window opens at the first present.
        static const Picture blank(640, 480);
        host().present(blank.frame());
    }

    // The window lives on from test to test, so tests that resize it set 640 x 480 again at their
    // end.
    host::Host& host() { return sdl_host::window_host(); }

    // Called with its result ignored, this empties the queue, so that events from opening or
    // resizing the window don't mix with those a test pushes.
    std::vector<InputEvent> pump() {
        std::vector<InputEvent> events;
        host().pump(events);
        return events;
    }
    // Only the events of the given types, in order.
    static std::vector<InputEvent> only(const std::vector<InputEvent>& events,
                                        std::initializer_list<Type> types) {
        std::vector<InputEvent> kept;
        for (const InputEvent& e : events) {
            if (std::find(types.begin(), types.end(), e.type) != types.end()) kept.push_back(e);
        }
        return kept;
    }

    // Checks the window against the frame: every output pixel on the picture shows the frame
    // pixel that the pointer would report there, and the bars are black.
    void expect_window_shows(const host::Frame& frame) {
        const int fw = frame.video.width;
        const int fh = frame.video.height;
        std::vector<uint8_t> composed(size_t(fw) * fh);
        host::compose(frame, composed.data());
        sdl_host::WindowPicture shot;
        ASSERT_TRUE(sdl_host::read_window(&shot));
        const host_kit::Rect pic = shot.picture;
        EXPECT_EQ(pic, host_kit::picture_rect(shot.width, shot.height));
        size_t on_picture = 0;
        for (int oy = 0; oy < shot.height; ++oy) {
            for (int ox = 0; ox < shot.width; ++ox) {
                const uint8_t* rgb = &shot.rgb[(size_t(oy) * shot.width + ox) * 3];
                bool inside = false;
                // The added half is the centre of the output pixel. At scale 2, outputs 0 and 1
                // map to 0.25 and 0.75, both in frame pixel 0, and no sample falls on the boundary
                // between two frame pixels.
                const auto p = host_kit::frame_pixel(pic, fw, fh, ox + 0.5, oy + 0.5, &inside);
                const host::Rgb want =
                    inside ? kPalette[composed[size_t(p.y) * fw + p.x]] : host::Rgb{0, 0, 0};
                on_picture += inside;
                // ASSERT stops at the first wrong pixel instead of reporting hundreds of
                // thousands. It returns from this helper alone; the calling test goes on.
                ASSERT_TRUE(rgb[0] == want.r && rgb[1] == want.g && rgb[2] == want.b)
                    << "output " << ox << "," << oy << (inside ? " frame " : " bar ") << p.x << ","
                    << p.y;
            }
        }
        // The count guards the mapping itself: if frame_pixel put too few pixels inside, the loop
        // would simply expect black there. For a 640 x 480 picture it must be 307200.
        EXPECT_EQ(on_picture, size_t(pic.w) * pic.h);
    }
};

TEST_F(WindowHost, PresentedFrameIsShownScaledAndLetterboxed) {
    const Picture picture(640, 480);
    const host::Frame frame = picture.frame(block_cursor(100, 50));
    host().present(frame);
    sdl_host::WindowPicture shot;
    ASSERT_TRUE(sdl_host::read_window(&shot));
    // The first window is the largest whole scale within 90% of the desktop (the offscreen
    // driver's is 1024 x 768: scale 1).
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    expect_window_shows(frame);

    struct Size {
        int width, height;
    };
    for (const Size s : {Size{1400, 1000}, Size{1280, 960}, Size{2000, 1000}, Size{500, 600}}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        // No present follows the resize, so the host has to show the last frame at the new size by
        // itself.
        sdl_host::resize_window(s.width, s.height);
        expect_window_shows(frame);
    }
    sdl_host::resize_window(640, 480);
}

TEST_F(WindowHost, EveryModeFillsTheSameFourByThreeArea) {
    struct Mode {
        int width, height;
    };
    // The heights differ but the shown area does not, so frame rows are stretched: at scale 1 a
    // row of a 200-line mode covers 480 / 200 = 2.4 output rows, one of a 350-line mode about
    // 1.37. Some rows therefore come out taller than others, which the pixel check follows through
    // frame_pixel.
    for (const Mode m : {Mode{640, 350}, Mode{640, 200}, Mode{320, 200}, Mode{640, 480}}) {
        SCOPED_TRACE(testing::Message() << m.width << " x " << m.height);
        Picture picture(m.width, m.height, m.height);
        const host::Cursor cursor = block_cursor(m.width / 2, m.height / 2);
        const host::Frame frame = picture.frame(cursor);
        for (const int scale : {1, 2}) {
            // 700 x 500 holds the 640 x 480 picture with bars of 30 at the sides and 10 above and
            // below; doubling the window must double the picture.
            sdl_host::resize_window(700 * scale, 500 * scale);
            host().present(frame);
            sdl_host::WindowPicture shot;
            ASSERT_TRUE(sdl_host::read_window(&shot));
            EXPECT_EQ(shot.picture.w, 640 * scale);
            EXPECT_EQ(shot.picture.h, 480 * scale);
            expect_window_shows(frame);
        }
    }
    sdl_host::resize_window(640, 480);
}

TEST_F(WindowHost, RedrawsWhenThePictureOrCursorChangesAndOnlyThen) {
    int draws = 0;
    sdl_host::on_present([&](uint64_t) { ++draws; });
    Picture picture(640, 480, 5);
    host().present(picture.frame(block_cursor(10, 10)));
    EXPECT_EQ(draws, 1);
    // The frame is a new object, but its generation and cursor are equal to the last one's, so the
    // host must compare contents to know that it can skip the redraw.
    host().present(picture.frame(block_cursor(10, 10)));
    EXPECT_EQ(draws, 1) << "nothing changed";

    host().present(picture.frame(block_cursor(300, 200)));  // the cursor moved
    EXPECT_EQ(draws, 2);
    expect_window_shows(picture.frame(block_cursor(300, 200)));

    host::Cursor hidden = block_cursor(300, 200);
    hidden.visible = false;
    host().present(picture.frame(hidden));
    EXPECT_EQ(draws, 3);
    expect_window_shows(picture.frame(hidden));

    // Video memory is read again only when its generation says it may have changed.
    const Picture before = picture;
    // The pixels change in place while the generation stays, so the window must go on showing the
    // earlier content, which the copy has kept.
    picture.pixels.assign(picture.pixels.size(), 9);
    host().present(picture.frame(hidden));
    EXPECT_EQ(draws, 3);
    expect_window_shows(before.frame(hidden));
    ++picture.generation;
    host().present(picture.frame(hidden));
    EXPECT_EQ(draws, 4);
    expect_window_shows(picture.frame(hidden));
}

SDL_Event mouse_event(Uint32 type, int x, int y, Uint8 button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    return e;
}

TEST_F(WindowHost, PointerIsInFramePixelsClampedToThePicture) {
    sdl_host::resize_window(1920, 1080);  // scale 2: picture at (320, 60), 1280 x 960
    const Picture picture(640, 480);
    host().present(picture.frame());
    pump();

    struct Case {
        SDL_Event event;
        std::vector<InputEvent> expected;  // time left out
    };
    auto move = [](int32_t x, int32_t y) {
        InputEvent e{.type = Type::PointerMove, .time_us = 0};
        e.x = x;
        e.y = y;
        return e;
    };
    // Position stays at its default: a button event carries none, and the pointer move before it
    // says where it happened.
    auto button = [](Type type, uint8_t b) {
        InputEvent e{.type = type, .time_us = 0};
        e.button = b;
        return e;
    };
    // Frame position is (window - picture origin) / 2, rounded down: (1000 - 320) / 2 = 340 and
    // (500 - 60) / 2 = 220. Off the picture each axis is clamped by itself, so (-40, 700) keeps
    // its row, (700 - 60) / 2 = 320. A press or release sends a move first. Buttons are numbered
    // left 1, right 2, middle 3, unlike SDL's, where middle is 2 and right 3. The extra button
    // gives nothing, not even a move.
    const Case cases[] = {
        {mouse_event(SDL_MOUSEMOTION, 320, 60), {move(0, 0)}},
        {mouse_event(SDL_MOUSEMOTION, 1599, 1019), {move(639, 479)}},
        {mouse_event(SDL_MOUSEMOTION, 1000, 500), {move(340, 220)}},
        {mouse_event(SDL_MOUSEMOTION, 5, 5), {move(0, 0)}},  // on the bar
        {mouse_event(SDL_MOUSEMOTION, 1900, 1070), {move(639, 479)}},
        {mouse_event(SDL_MOUSEMOTION, -40, 700), {move(0, 320)}},  // dragged out of the window
        {mouse_event(SDL_MOUSEBUTTONDOWN, 330, 70, SDL_BUTTON_LEFT),
         {move(5, 5), button(Type::ButtonDown, 1)}},
        {mouse_event(SDL_MOUSEBUTTONUP, 332, 70, SDL_BUTTON_LEFT),
         {move(6, 5), button(Type::ButtonUp, 1)}},
        {mouse_event(SDL_MOUSEBUTTONDOWN, 330, 70, SDL_BUTTON_RIGHT),
         {move(5, 5), button(Type::ButtonDown, 2)}},
        {mouse_event(SDL_MOUSEBUTTONUP, 330, 70, SDL_BUTTON_MIDDLE),
         {move(5, 5), button(Type::ButtonUp, 3)}},
        {mouse_event(SDL_MOUSEBUTTONDOWN, 330, 70, SDL_BUTTON_X1), {}},
    };
    for (const Case& c : cases) {
        // In SDL's structures x and y sit at the same place for motion and button events, so this
        // reads right for both.
        SCOPED_TRACE(testing::Message()
                     << "event at " << c.event.button.x << "," << c.event.button.y);
        // A copy, because the case is const and SDL_PushEvent takes a pointer it writes through:
        // it stamps the time.
        SDL_Event e = c.event;
        const uint64_t before = host().now_us();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        const auto got = only(pump(), {Type::PointerMove, Type::ButtonDown, Type::ButtonUp});
        const uint64_t after = host().now_us();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type);
            EXPECT_EQ(got[i].x, c.expected[i].x);
            EXPECT_EQ(got[i].y, c.expected[i].y);
            EXPECT_EQ(got[i].button, c.expected[i].button);
            // On the host clock: at most SDL's millisecond stamp before the push.
            EXPECT_GE(got[i].time_us + 2000, before);
            EXPECT_LE(got[i].time_us, after);
        }
    }
    sdl_host::resize_window(640, 480);
}

SDL_Event key_event(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text_event(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

TEST_F(WindowHost, KeysTextAndShiftFlags) {
    const Picture picture(640, 480);
    host().present(picture.frame());
    pump();
    auto key = [](uint8_t code, uint8_t scan) {
        InputEvent e{.type = Type::Key, .time_us = 0};
        e.code = code;
        e.scan = scan;
        return e;
    };
    auto flags = [](uint8_t f) {
        InputEvent e{.type = Type::ShiftFlags, .time_us = 0};
        e.shift_flags = f;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<InputEvent> expected;
    };
    // A letter's key press alone gives nothing; its text event supplies the character and the
    // press the scan code. Text with no press, as from an input method, has scan code 0 and gives
    // one key per character. Flags are reported when they change, not per event: with Shift held,
    // B brings no second report. In the Ctrl case no Ctrl key event is pushed, so 0x04 comes from
    // the letter's own modifiers. The cases share one host, so each that sets a flag ends by
    // clearing it.
    const Case cases[] = {
        {"typed letter with its scan code",
         {key_event(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), text_event("a"),
          key_event(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A)},
         {key('a', 0x1E)}},
        {"accented letters from an input method",
         {text_event("\xC3\xA9\xC3\xBC")},
         {key(0x82, 0), key(0x81, 0)}},
        {"Enter, Esc, Backspace, Tab",
         {key_event(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN),
          key_event(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE),
          key_event(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
          key_event(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB)},
         {key(13, 0x1C), key(27, 0x01), key(8, 0x0E), key(9, 0x0F)}},
        {"extended keys",
         {key_event(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT),
          key_event(SDL_KEYDOWN, SDLK_DELETE, SDL_SCANCODE_DELETE),
          key_event(SDL_KEYDOWN, SDLK_F8, SDL_SCANCODE_F8)},
         {key(0, 0x4B), key(0, 0x53), key(0, 0x42)}},
        {"Shift held around a capital",
         {key_event(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
          key_event(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT), text_event("B"),
          key_event(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0)},
         {flags(0x02), key('B', 0x30), flags(0)}},
        {"Ctrl with a letter",
         {key_event(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL),
          key_event(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, 0)},
         {flags(0x04), key(3, 0x2E), flags(0)}},
        {"the host's own keys reach nobody",
         {key_event(SDL_KEYDOWN, SDLK_F8, SDL_SCANCODE_F8, KMOD_LCTRL),
          key_event(SDL_KEYDOWN, SDLK_F8, SDL_SCANCODE_F8, KMOD_LCTRL),
          key_event(SDL_KEYUP, SDLK_F8, SDL_SCANCODE_F8, 0)},
         {flags(0x04), flags(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
        const auto got = only(pump(), {Type::Key, Type::ShiftFlags});
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type) << i;
            EXPECT_EQ(got[i].code, c.expected[i].code) << i;
            EXPECT_EQ(got[i].scan, c.expected[i].scan) << i;
            EXPECT_EQ(got[i].shift_flags, c.expected[i].shift_flags) << i;
        }
    }
}

TEST_F(WindowHost, F12SavesThePictureWithoutCursorAtItsOwnSize) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sumbuddy-f12-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    // Pictures are named after the folder the program named for its own.
    const host::Program before = host::program();
    // The program is global state, saved above and put back after the pump. The pump is where the
    // picture gets written, so the folder name must stay set until then.
    host::set_program({.name = "Sumbuddy", .folder = "sumbuddy"});

    // With the window at 1400 x 1000 and the frame at 640 x 350, the file's size tells whether the
    // frame or the window was saved.
    sdl_host::resize_window(1400, 1000);
    const Picture picture(640, 350, 11);
    host().present(picture.frame(block_cursor(20, 20)));
    SDL_Event e = key_event(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_TRUE(only(pump(), {Type::Key}).empty());
    host::set_program(before);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("sumbuddy-"));
    EXPECT_EQ(files[0].extension(), ".png");
    snapshot::Image image;
    ASSERT_TRUE(snapshot::read_png(files[0].string(), &image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    // Compared with the bare pixels, not a composed frame: the cursor presented at (20, 20) would
    // show up as a mismatch.
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const host::Rgb c = kPalette[picture.pixels[i]];
        ASSERT_EQ(image.rgb[i * 3], c.r) << i;
        ASSERT_EQ(image.rgb[i * 3 + 1], c.g) << i;
        ASSERT_EQ(image.rgb[i * 3 + 2], c.b) << i;
    }
    unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(dir);
    sdl_host::resize_window(640, 480);
}

TEST_F(WindowHost, AltEnterTogglesFullScreen) {
    const Picture picture(640, 480);
    host().present(picture.frame());
    pump();
    SDL_Event e = key_event(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_TRUE(only(pump(), {Type::Key}).empty());
    pump();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    sdl_host::WindowPicture shot;
    ASSERT_TRUE(sdl_host::read_window(&shot));
    EXPECT_EQ(shot.width, desktop.w);
    EXPECT_EQ(shot.height, desktop.h);
    expect_window_shows(picture.frame());

    ASSERT_EQ(SDL_PushEvent(&e), 1);
    pump();
    SDL_Window* window = nullptr;
    // The test has no handle on the host's window, so it tries the first ids; SDL counts windows
    // from 1.
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // The constant has two bits, one of them the plain full-screen flag, so a zero result rules
    // out both kinds of full screen.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(WindowHost, ClosingTheWindowAndLosingFocusAreReported) {
    const Picture picture(640, 480);
    host().present(picture.frame());
    pump();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    auto got = only(pump(), {Type::FocusLost, Type::Quit});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, Type::FocusLost);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    got = only(pump(), {Type::FocusLost, Type::Quit});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, Type::Quit);

    // Alt+F4 closes the window even where no window manager turns it into a close request.
    SDL_Event alt_f4{};
    alt_f4.type = SDL_KEYDOWN;
    alt_f4.key.keysym.sym = SDLK_F4;
    alt_f4.key.keysym.scancode = SDL_SCANCODE_F4;
    alt_f4.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&alt_f4), 1);
    // pc_key on its own turns Alt+F4 into the key (0, 0x6B). Keeping Key in the filter shows that
    // the program gets the Quit and not that key as well.
    got = only(pump(), {Type::Key, Type::Quit});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, Type::Quit);
}

// A wake from another thread ends the sleep under way; one that came before the sleep ends
// the next one at once, and once only. Neither is input.
TEST_F(WindowHost, AWakeEndsTheSleepUnderWayOrTheNextOne) {
    const Picture picture(640, 480);
    host().present(picture.frame());
    pump();
    // Twenty seconds is a limit, not a wait: a lost wake fails the test after that time instead of
    // hanging it.
    const uint64_t far = host().now_us() + 20000000;
    std::thread other([this] {
        // Gives the sleep time to begin. Should the wake still come first, it ends the sleep as
        // soon as it starts, and the test passes either way.
        SDL_Delay(50);
        host().wake();
    });
    host().sleep_until_us(far);
    other.join();
    EXPECT_LT(host().now_us(), far) << "the wake did not end the sleep";
    EXPECT_TRUE(pump().empty());

    host().wake();
    host().sleep_until_us(far);
    EXPECT_LT(host().now_us(), far) << "a wake before the sleep did not end it";
    EXPECT_TRUE(pump().empty());
    // Taken: the next sleep lasts its time.
    const uint64_t soon = host().now_us() + 30000;
    // A wake left over would end this sleep at once, and the clock would then read less than the
    // deadline.
    host().sleep_until_us(soon);
    EXPECT_GE(host().now_us(), soon);
}

}  // namespace
