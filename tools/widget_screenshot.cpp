// widget_screenshot: draws the toolkit's buttons, check boxes, radio buttons and an OK box on
// the headless host and saves the picture for the documentation.
//
//   widget_screenshot OUT.png
//
// The picture buttons read play.btn and stop.btn, which this program draws and writes into a
// scratch folder of its own first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bgi/video.h"
#include "gui/gui.h"
#include "hosts/headless/headless.h"
#include "snapshot/png_file.h"

namespace {

// The shot is the top left corner of the page, so whatever should be seen must lie within x 0 to
// 479 and y 0 to 159.
constexpr int shot_width = 480;
constexpr int shot_height = 160;

// Held as an absolute path, because main changes the working folder before save_shot uses it.
std::string out_path;

// Draws a 20 x 20 picture at (400, 400), out of the shot, and writes it as <name>.btn.
template <typename Draw>
bool write_picture(const char* name, Draw draw) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(400, 400, 419, 419);
    setcolor(BLACK);
    rectangle(400, 400, 419, 419);
    draw();
    // Both corners are inclusive, so 400 to 419 gives 20 pixels each way; imagesize also counts
    // the header that getimage stores ahead of the pixels.
    std::vector<unsigned char> block(imagesize(400, 400, 419, 419));
    getimage(400, 400, 419, 419, block.data());
    // Paints the square back to the screen's background colour, so the next picture starts on a
    // clear patch.
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(400, 400, 419, 419);
    std::FILE* file = std::fopen((std::string(name) + ".btn").c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    // Closing comes first in the test, so the file is closed even after a short write, and an
    // error in flushing the buffer also counts as failure.
    return std::fclose(file) == 0 && written;
}

// Crops the visible page row by row, since the two row lengths differ. On a page 640 wide, pixel
// (10, 2) is read from index 2 * 640 + 10 = 1290 and stored at 2 * 480 + 10 = 970.
void save_shot() {
    bgi::VideoView view = bgi::visible_page();
    std::vector<uint8_t> pixels(shot_width * shot_height);
    for (int y = 0; y < shot_height; ++y) {
        for (int x = 0; x < shot_width; ++x)
            pixels[y * shot_width + x] = view.pixels[y * view.width + x];
    }
    if (!snapshot::write_png(out_path, pixels.data(), shot_width, shot_height, bgi::palette())) {
        std::fprintf(stderr, "widget_screenshot: cannot write %s\n", out_path.c_str());
        std::exit(1);
    }
    std::printf("wrote %s\n", out_path.c_str());
}

void caption(int x, int y, const char* text) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(DARKGRAY);
    outtextxy(x, y, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_screenshot OUT.png\n");
        return 2;
    }
    out_path = std::filesystem::absolute(argv[1]).string();
    // The process id keeps runs going on at the same time out of each other's folders.
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("widget_screenshot_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);

    headless::reset();
    screen.VGA_480_16();
    screen.fill(LIGHTGRAY);
    bool pictures = write_picture("play",
                                  [] {
                                      setfillstyle(SOLID_FILL, GREEN);
                                      setcolor(GREEN);
                                      // Four x, y pairs: the last repeats the first to close the
                                      // triangle.
                                      int triangle[] = {406, 404, 415, 409, 406, 415, 406, 404};
                                      fillpoly(4, triangle);
                                  }) &&
                    write_picture("stop", [] {
                        setfillstyle(SOLID_FILL, RED);
                        bar(405, 405, 414, 414);
                    });
    if (!pictures) {
        std::fprintf(stderr, "widget_screenshot: cannot write the button pictures\n");
        return 1;
    }
    the_mouse.arm();

    caption(16, 12, "Buttons");
    // A last argument of 1 makes init take the text as a picture's name, without .btn, so both
    // files must exist by now.
    Button ok, cancel, play, stop, play_down, stop_down;
    ok.init(16, 28, "  OK  ", 0);
    cancel.init(82, 28, "CANCEL", 0);
    play.init(150, 26, "play", 1);
    stop.init(178, 26, "stop", 1);
    play_down.init(16, 60, "play", 1);
    stop_down.init(44, 60, "stop", 1);
    Button help;
    help.init(82, 62, "Help", 0);
    ok.show();
    cancel.press();
    play.show();
    stop.show();
    play_down.press();
    stop_down.press();
    help.press();

    caption(16, 100, "Check boxes");
    Gcheckbox sound, music;
    sound.init(16, 116, "Sound");
    music.init(16, 134, "Music");
    sound.show();
    music.show();
    music.check();

    caption(120, 100, "Radio buttons");
    Gradio slow, fast;
    slow.init(120, 116, "Slow");
    fast.init(120, 134, "Fast");
    slow.show();
    fast.show();
    fast.check();

    // The OK box over a patch of pattern, which it puts back when answered.
    caption(250, 12, "OK box");
    for (int y = 26; y < 148; ++y) {
        // Makes squares of 8 pixels: (240, 26) gives 30 + 3 = 33, odd, so white; (248, 26) gives
        // 34, so cyan.
        for (int x = 240; x < 470; ++x) putpixel(x, y, (x / 8 + y / 8) % 2 ? WHITE : CYAN);
    }
    OKbox box;
    box.init(254, 56, "Start a new turn?");
    // Must be scheduled before show, which waits for an answer. A tenth of a second later the
    // callback takes the picture with the box still up, then sends Enter to close it.
    headless::at(headless::now_us() + 100000, [] {
        save_shot();
        headless::key(13, 0x1C);
    });
    box.show();

    // Steps out of the scratch folder first, as some systems refuse to remove the current one.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(scratch);
    return 0;
}
