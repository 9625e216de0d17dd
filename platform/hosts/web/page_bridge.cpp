// The page's side of the host, defined here once, and the program's console text, which goes
// to the page's console. (The console's place in the host's table of calls also makes sure
// that a program links this file, and with it every function of the page's side.)
#include "hosts/web/page_bridge.h"

#include <emscripten.h>

#include "hosts/web/page_host.h"
#include "hosts/web/web_host.h"

// clang-format off
EM_JS(void, page_sleep, (double ms, int wake_on_input), {
    SumbuddyPage.sleep(ms, wake_on_input);
});
EM_JS(void, page_input_arrived, (), {
    SumbuddyPage.inputArrived();
});
// `out` is a byte address in the program's memory and HEAPF64 is indexed in doubles, hence the
// shift by 3: address 64 is element 8. The caller provides room for four doubles. The prefixed
// full screen name serves browsers that lack the standard one, and a missing pixel ratio counts as
// 1.
EM_JS(void, page_size, (double* out), {
    HEAPF64[out >> 3] = window.innerWidth;
    HEAPF64[(out >> 3) + 1] = window.innerHeight;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
    HEAPF64[(out >> 3) + 3] = document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
});
EM_JS(void, page_place_canvas, (double x, double y, double w, double h), {
    SumbuddyPage.placeCanvas(x, y, w, h);
});
EM_JS(void, page_touch_position, (long identifier, double* out), {
    var t = SumbuddyPage.touchPosition(identifier);
    if (!t) return;
    HEAPF64[out >> 3] = t[0];
    HEAPF64[(out >> 3) + 1] = t[1];
});
EM_JS(void, page_draw, (const uint8_t* rgba, int x, int y, int w, int h, int frame_w, int frame_h), {
    SumbuddyPage.draw(rgba, x, y, w, h, frame_w, frame_h);
});
EM_JS(void, page_toggle_fullscreen, (), {
    SumbuddyPage.toggleFullscreen();
});
EM_JS(void, page_save_picture, (const uint32_t* rgba, int w, int h), {
    SumbuddyPage.savePicture(rgba, w, h);
});
EM_JS(void, page_audio_start, (), {
    SumbuddyPage.audio.start();
});
EM_JS(void, page_audio_change, (double ms, uint32_t freq_hz), {
    SumbuddyPage.audio.change(ms, freq_hz);
});
// The program's int becomes a true boolean for the page.
EM_JS(void, page_audio_mute, (int muted), {
    SumbuddyPage.audio.mute(muted !== 0);
});
// The length bounds the read, so the text needs no NUL at its end; a NUL inside it would end it
// early.
EM_JS(void, page_console, (const char* text, int length), {
    SumbuddyPage.console(UTF8ToString(text, length));
});
EM_JS(void, page_goodbye, (), {
    SumbuddyPage.goodbye();
});
// At most size bytes are written, the closing NUL included; without a language list the result is
// an empty string.
EM_JS(void, page_language_list, (char* out, int size), {
    stringToUTF8(Module.languages || "", out, size);
});
EM_JS(void, page_name_program, (const char* name, const char* folder), {
    SumbuddyPage.nameProgram(UTF8ToString(name), UTF8ToString(folder));
});
EM_JS(void, page_set_title, (const char* title), {
    SumbuddyPage.setTitle(UTF8ToString(title));
});
// The length returned is that of the whole value even when `out` holds less: a value of 10 ASCII
// characters with size 8 stores 7 and returns 10. A size of 0 just asks for the length.
EM_JS(int, page_address_parameter, (const char* name, char* out, int size), {
    var value = SumbuddyPage.addressParameter(UTF8ToString(name));
    if (value === null) return -1;
    var length = lengthBytesUTF8(value);
    if (size > 0) stringToUTF8(value, out, size);
    return length;
});
EM_JS(void, page_note, (const char* text), {
    SumbuddyPage.note(UTF8ToString(text));
});
// The failure note is turned into a JavaScript string before the put, so the callback does not
// read the program's memory, which may hold something else by the time it runs.
EM_JS(void, page_records_put, (const char* kind, const char* key, const char* text, const char* failed_note), {
    var note = UTF8ToString(failed_note);
    SumbuddyPage.records.put(UTF8ToString(kind), UTF8ToString(key), UTF8ToString(text), function (ok) {
        if (!ok) SumbuddyPage.note(note);
    });
});
EM_JS(int, page_records_read, (const char* kind), {
    return SumbuddyPage.readRecords(UTF8ToString(kind));
});
EM_JS(void, page_records_take, (char* out, int size), {
    SumbuddyPage.takeRecords(out, size);
});
// clang-format on

namespace web_host {

// The list is cut to 255 bytes and its NUL, then copied into the returned string, so the result
// does not depend on the local buffer.
std::string page_languages() {
    char list[256];
    page_language_list(list, static_cast<int>(sizeof list));
    return list;
}

// The length is passed along because the text is counted, not ended by a NUL.
void PageHost::console(const char* text, size_t length) {
    page_console(text, static_cast<int>(length));
}

}  // namespace web_host
