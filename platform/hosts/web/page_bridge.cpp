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
EM_JS(void, page_size, (double* out), {
    HEAPF64[out >> 3] = window.innerWidth;
    HEAPF64[(out >> 3) + 1] = window.innerHeight;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});
EM_JS(void, page_place_canvas, (double x, double y, double w, double h), {
    SumbuddyPage.placeCanvas(x, y, w, h);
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
EM_JS(void, page_audio_mute, (int muted), {
    SumbuddyPage.audio.mute(muted !== 0);
});
EM_JS(void, page_console, (const char* text, int length), {
    SumbuddyPage.console(UTF8ToString(text, length));
});
EM_JS(void, page_goodbye, (), {
    SumbuddyPage.goodbye();
});
EM_JS(void, page_language_list, (char* out, int size), {
    stringToUTF8(Module.languages || "", out, size);
});
EM_JS(void, page_name_program, (const char* name, const char* folder), {
    SumbuddyPage.nameProgram(UTF8ToString(name), UTF8ToString(folder));
});
// clang-format on

namespace web_host {

std::string page_languages() {
    char list[256];
    page_language_list(list, static_cast<int>(sizeof list));
    return list;
}

void PageHost::console(const char* text, size_t length) {
    page_console(text, static_cast<int>(length));
}

}  // namespace web_host
