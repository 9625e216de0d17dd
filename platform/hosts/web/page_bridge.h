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
// The page's title (the browser's), when it differs from the program's name.
void page_set_title(const char* title);
// The value of parameter `name` of the page's address, decoded: its length in bytes, with
// up to size - 1 bytes of it and a NUL in out; 0 for a parameter without a value; -1 when
// the address has no such parameter.
int page_address_parameter(const char* name, char* out, int size);
// A line under the picture.
void page_note(const char* text);
// Records in the browser's IndexedDB, each a line of text in an object store of its kind
// ("cards", "turns"), put in a transaction of its own (key "": the next number); should it
// fail, `failed_note` is shown under the picture. page_records_read reads every record of a
// kind at once, in key order, the lines joined with '\n', and waits for them (Asyncify): it
// returns their length in UTF-8 bytes (-1: the browser keeps no records for the page), and
// page_records_take copies them (size: that length + 1).
void page_records_put(const char* kind, const char* key, const char* text, const char* failed_note);
int page_records_read(const char* kind);
void page_records_take(char* out, int size);
void page_goodbye();
}
