// The page's side of the browser host, as the host calls it: the functions are defined with
// EM_JS in page_bridge.cpp and call the SumbuddyPage object of web_glue.js.
#pragma once

#include <cstdint>

extern "C" {

// Sleeps `ms` milliseconds under Asyncify (0: gives the browser a turn), or less when input
// arrives and wake_on_input is set.
void page_sleep(double ms, int wake_on_input);
// Ends a sleep that wakes on input, once the handler that brought the input has returned.
void page_input_arrived();
// The viewport: its width and height in CSS pixels, device pixels a CSS pixel, and 1 in full
// screen (else 0).
void page_size(double* out);
void page_place_canvas(double x, double y, double w, double h);
// The position (CSS pixels, fractions kept) of the touch `identifier` in the touch event being
// handled, written to out[0] and out[1]; out is left as it is for a touch the page has not seen.
void page_touch_position(long identifier, double* out);
// Changed RGBA pixels (w x h at x, y) of a frame_w x frame_h picture.
void page_draw(const uint8_t* rgba, int x, int y, int w, int h, int frame_w, int frame_h);
void page_toggle_fullscreen();
void page_save_picture(const uint32_t* rgba, int w, int h);
// Sound: allowed from now on (a user's press or key), a speaker change at a time on the
// page's clock (ms, as performance.now()), muting.
void page_audio_start();
void page_audio_change(double ms, uint32_t freq_hz);
void page_audio_mute(int muted);
void page_console(const char* text, int length);
// The program's name titles the page and starts its messages; its folder names F12's files.
void page_name_program(const char* name, const char* folder);
void page_goodbye();
}
