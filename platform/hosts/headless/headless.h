// The headless host: a virtual clock, scripted input, the speaker timeline and frames on
// request. Tests and tools link it in place of the window host; the same machine runs.
//
// Time is virtual: delay(2000) takes no real time, and every poll of the machine (mouse
// status, kbhit, the retrace port, the tick count) moves the clock on by a small quantum,
// so a busy-wait loop always moves forward. Everything is deterministic.
//
// Script steps run in the order given. A step fires when its time has come (`at`) or when
// its condition holds at a poll (`when`); the steps after it wait until it has fired.
// Pointer coordinates are those of the mouse driver (screen pixels in the 640-wide modes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host.h"

namespace headless {

// Virtual time that every poll of the program moves the clock on by. A poll that finds
// nothing new sleeps until what the program waits for (input, the next tick, a retrace, its
// timer handler): the clock jumps there, or to the next timed step of the script, which ends
// the sleep as input does in a window. A scripted `at` step falls exactly on its time.
constexpr uint64_t kPollQuantumUs = 50;

// Fresh machine and host: clock at 0, tick count 0, no script, empty keyboard, speaker
// off, mouse driver as after power-on, fine sleeps; and through pc::reset, whatever was
// added with pc::on_reset (the graphics library adds its closegraph). Call at the start of
// every test. `program` is the program as it names itself (host::program()) until the next
// reset: its name starts the toolkit's messages, its folder is where its pictures are
// looked for once installed.
void reset(const host::Program& program = {});

// Sleeps as coarse as a browser's timers: from now until the next reset() every sleep of
// the machine lasts `sleep_us` (0: as asked), however long it asked for (the machine then
// sleeps again), and input does not end it. The
// script's timed steps fire on the way at their own times, and their input reaches the
// machine at its next pump with those times, several changes at once.
void set_coarse_sleeps(uint64_t sleep_us);

uint64_t now_us();

// The wall clock the host gives (host::Host::utc_now_ms): it moves with the virtual clock
// from the time set here. Reset sets 2026-12-31T09:00:00Z at virtual time 0; setting it
// again makes it jump (backwards too), as a user setting the clock does.
constexpr int64_t kResetUtcMs = 1798707600000;
void set_utc_ms(int64_t utc_ms);

// ---- Input, effective at once (as if it arrived at the current virtual time) ---------
// Each is queued and handed to the machine through the host's pump, as real input is. A
// release less than a display frame after its press (press(); release(); in one step) is a
// click that came all at once: as in a window, the program sees the button held for a
// display frame from its first read of the press, then released once it waits.
void move(int x, int y);
void press(int button = 1);  // 1 left, 2 right, 3 middle
void release(int button = 1);
// A key as the keyboard delivers it: `code` is the code page 437 character (0 for an
// extended key), `scan` the scan code. Shift flags (BIOS 0040:0017 bits) may be given.
void key(uint8_t code, uint8_t scan = 0);
void set_shift_flags(uint8_t flags);
// Any input event, with its own time (which must not lie ahead of now_us()).
void send(const host::InputEvent& event);

// How the PC is equipped, until the next reset() (which brings back DOS 6.22 with a mouse
// driver): the DOS version, and whether a mouse driver answers interrupt 0x33.
void set_dos_version(uint8_t major, uint8_t minor);
void set_mouse_driver(bool installed);

// ---- Script ---------------------------------------------------------------------------
// Each step runs `action` (typically move/press/release/key) once.
void at(uint64_t time_us, std::function<void()> action);
void after(uint64_t delta_us, std::function<void()> action);  // relative to previous step
void when(std::function<bool()> condition, std::function<void()> action);
// Convenience steps: a move, then press and release `hold_us` apart, once `cond` holds
// (or at once when cond is empty).
void click_when(std::function<bool()> cond, int x, int y, uint64_t hold_us = 50000);
// A point of the mouse driver, for a click whose place is known only when its step runs.
struct Point {
    int x;
    int y;
};
// The same, at the point `where` answers when the step runs: after `cond` holds, so a
// widget that the program laid out meanwhile can be asked where it is.
void click_when(std::function<bool()> cond, std::function<Point()> where, uint64_t hold_us = 50000);
// Runs on every poll; return false to stop being called. For tests that watch.
void on_poll(std::function<bool()> watcher);
bool script_done();
// When a script runs dry (or stays stuck at a `when`) while the program still waits, the
// host gives up after this much virtual time and ends the program with exit status 3 and a
// message (so a broken test fails instead of hanging). The time counts from the last step
// that fired (or reset(), or the time of the next `at` step), whether the program polls or
// pauses. Default 600 s of virtual time.
void set_idle_limit_us(uint64_t limit_us);

// ---- What the program did -------------------------------------------------------------
struct SpeakerChange {
    uint64_t time_us;
    uint32_t freq_hz;  // 0 = speaker off; else 1193182 / divisor
};
const std::vector<SpeakerChange>& speaker_timeline();

// The visible page with the mouse cursor composited, as a host would show it.
std::vector<uint8_t> composited_frame(int* width, int* height);
// Saves the visible page (with cursor when asked) as a PNG; true on success.
bool save_png(const std::string& path, bool with_cursor = false);

// Everything dos_printf wrote (the bell excluded).
const std::string& console_output();

// Frames the machine has presented since reset() (it presents when the picture changed and a
// display frame's time has passed, when the program starts to wait, and before a pause).
uint64_t frames_presented();

}  // namespace headless
