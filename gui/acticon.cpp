// Acticon: an icon with up to 32 frames from one picture file, shown one at a time or
// stepped through by a caller that polls it.
//
// Choices where a frame is missing:
// - a damaged file in the current folder gives way to the installed one, when that one is
//   whole (gui/data_file.h);
// - a file that cannot be opened leaves the icon without frames (last_frame -1); then
//   show, choose, animate and backforth draw nothing;
// - a leading word above 31 loads the first 32 frames;
// - a frame the file does not hold completely, or whose block is not 32 x 32, is replaced
//   by the placeholder picture, so the icon keeps the frame count its file announces;
// - show(n) with n outside 0..last_frame draws nothing; a shared step counter left beyond
//   this icon's last frame by an icon with more frames starts again at the ends;
// - backforth on a single frame shows frame 0 at each step.
// Steps are timed in ticks counted across midnight.
#include <cstdio>
#include <string>

#include "bgi/graphics.h"
#include "gui/data_file.h"
#include "gui/gui.h"
#include "gui/icon_file.h"
#include "gui/report.h"
#include "heap/alloc.h"
#include "pc/dos.h"

int16_t animate_started;
uint32_t animate_time;
int16_t animate_frame;
int16_t backforth_started;
uint32_t backforth_time;
int16_t backforth_frame;
int16_t backforth_forward = 1;

namespace {

// "<base>.icn" and its terminating NUL: a base name has at most 27 characters.
constexpr std::size_t acticon_name_bytes = 32;
constexpr int max_frames = 32;

// Whether `delay` ticks (a negative delay: none) have passed from `then` to `now`.
bool step_due(uint32_t then, uint32_t now, int delay) {
    if (delay <= 0) return true;
    return ticks_between(then, now) >= static_cast<uint32_t>(delay);
}

}  // namespace

Acticon::Acticon() : frames{}, chosen(0), last_frame(-1) {}

Acticon::~Acticon() {
    for (void*& frame : frames) {
        icon_file::forget(frame);
        if (frame != nullptr) farfree(frame);
        frame = nullptr;
    }
}

void Acticon::init(int new_x, int new_y, const char* name) {
    x = static_cast<int16_t>(new_x);
    y = static_cast<int16_t>(new_y);
    const auto clear = [this] {
        for (void*& frame : frames) {
            icon_file::forget(frame);
            if (frame != nullptr) farfree(frame);
            frame = nullptr;
        }
        last_frame = -1;
    };
    clear();
    chosen = 0;

    char file_name[acticon_name_bytes];
    if (!icon_file::build_name(file_name, sizeof file_name, name)) {
        dos_printf("%c", 7);
        icon_file::report(name, "base name longer than %zu characters", acticon_name_bytes - 5);
        return;
    }

    // The first fault found is what the file is said to have; more pictures than the icon
    // takes is said only of a file that is otherwise whole.
    std::string more_than_taken;
    const auto read = [&](std::FILE* file) -> std::string {
        clear();
        more_than_taken.clear();
        uint8_t word[2];
        std::size_t got = icon_file::read_bytes(file, word, 2);
        if (got < 2) {
            return toolkit::text("is %zu bytes, too short to say how many pictures it holds", got);
        }
        int announced = word[0] | (word[1] << 8);
        int last = announced;
        if (last > max_frames - 1) {
            more_than_taken = toolkit::text("holds %d pictures, only the first %d are used",
                                            announced + 1, max_frames);
            last = max_frames - 1;
        }

        icon_file::Picture geometry = icon_file::frame_picture();
        std::string fault;
        std::size_t total = 2;
        bool file_ended = false;
        for (int i = 0; i <= last; ++i) {
            frames[i] = farmalloc(geometry.block_bytes);
            if (frames[i] == nullptr) {
                if (fault.empty()) fault = toolkit::text("no memory for picture %d", i);
                break;
            }
            last_frame = static_cast<int16_t>(i);
            std::size_t n =
                file_ended ? 0 : icon_file::read_bytes(file, frames[i], geometry.block_bytes);
            total += n;
            int w = 0;
            int h = 0;
            if (n < geometry.block_bytes) {
                file_ended = true;
                if (fault.empty()) {
                    fault = toolkit::text(
                        "is %zu bytes, %d pictures of %d x %d need %zu", total, last + 1,
                        geometry.width, geometry.height,
                        2 + static_cast<std::size_t>(last + 1) * geometry.block_bytes);
                }
                icon_file::make_placeholder(frames[i], geometry);
            } else if (!icon_file::header_matches(frames[i], geometry, &w, &h)) {
                if (fault.empty()) {
                    fault = toolkit::text("picture %d is %d x %d, not %d x %d", i, w, h,
                                          geometry.width, geometry.height);
                }
                icon_file::make_placeholder(frames[i], geometry);
            }
        }
        return fault;
    };
    const data_file::Found found = data_file::read_own(file_name, read);
    if (found == data_file::Found::unopened) dos_printf("%c", 7);
    if (found == data_file::Found::usable && !more_than_taken.empty())
        icon_file::report(name, "%s", more_than_taken.c_str());
    chosen = 0;
}

void Acticon::show(int n) {
    if (n < 0 || n > last_frame || frames[n] == nullptr) return;
    setcolor(BLACK);
    int mx = the_mouse.mousex();
    int my = the_mouse.mousey();
    if (mx >= x - 16 && mx <= x + 33 && my >= y - 16 && my <= y + 33) the_mouse.hide();
    wait_for_retrace();
    rectangle(x - 1, y - 1, x + 32, y + 32);
    putimage(x, y, frames[n], COPY_PUT);
    chosen = 0;
    the_mouse.show();
}

void Acticon::choose() {
    if (frames[0] == nullptr) return;
    wait_for_retrace();
    the_mouse.hide();
    putimage(x, y, frames[0], NOT_PUT);
    chosen = 1;
    the_mouse.show();
}

int Acticon::ispressed() {
    return chosen;
}

void Acticon::animate(int delay) {
    if (last_frame < 0) return;
    if (!animate_started) {
        animate_started = 1;
        animate_time = getticks();
    }
    uint32_t now = getticks();
    if (!step_due(animate_time, now, delay)) return;
    if (animate_frame < 0 || animate_frame > last_frame) animate_frame = 0;
    show(animate_frame);
    ++animate_frame;
    if (animate_frame > last_frame) animate_frame = 0;
    animate_time = now;
}

void Acticon::backforth(int delay) {
    if (last_frame < 0) return;
    if (!backforth_started) {
        backforth_started = 1;
        backforth_time = getticks();
    }
    uint32_t now = getticks();
    if (!step_due(backforth_time, now, delay)) return;
    if (last_frame == 0) {
        backforth_frame = 0;
        backforth_forward = 1;
        show(0);
    } else {
        if (backforth_frame < 0) {
            backforth_frame = 0;
            backforth_forward = 1;
        } else if (backforth_frame > last_frame) {
            backforth_frame = last_frame;
            backforth_forward = 0;
        }
        show(backforth_frame);
        if (backforth_forward) {
            ++backforth_frame;
            if (backforth_frame >= last_frame) backforth_forward = 0;
        } else {
            --backforth_frame;
            if (backforth_frame < 1) backforth_forward = 1;
        }
    }
    backforth_time = now;
}
