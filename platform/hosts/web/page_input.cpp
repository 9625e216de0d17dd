// The page's mouse, touch, keys and focus as the machine's input, through the host kit's
// input queue: each event stamped with the page's own time for it, on the host clock.
#include <string_view>

#include "hosts/common/hot_keys.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_host.h"

namespace web_host {

namespace {

// Selector of the element on which a press or touch must begin to count as the program's.
const char* const kStage = "#stage";

}  // namespace

// Called from start(), which runs it once. Mouse presses are taken on the stage only, but moves
// and releases on the whole window, so a drag that ends outside the stage still lets its button
// go. Each callback gets `this` back as `self`.
void PageHost::listen() {
    emscripten_set_mousedown_callback(kStage, this, true, &PageHost::on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    &PageHost::on_mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                      &PageHost::on_mouse);
    emscripten_set_touchstart_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchmove_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchend_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_touchcancel_callback(kStage, this, true, &PageHost::on_touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &PageHost::on_blur);
    emscripten_set_visibilitychange_callback(this, true, &PageHost::on_visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                   &PageHost::on_resize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true,
                                             &PageHost::on_fullscreen);
}

// start() comes first, so a program that only asks for input still gets its listeners. Marking the
// arrivals as seen keeps the next long sleep from ending early for input just handed over.
void PageHost::pump(std::vector<host::InputEvent>& events) {
    start();
    input_.take(events);
    arrivals_seen_ = arrivals_;
}

// The page's events carry their time on its clock (0 when they carry none).
uint64_t PageHost::event_time(double timestamp_ms) {
    const uint64_t now = clock_us();
    // Milliseconds on the page's clock become microseconds since the host's start: with the start
    // at 500 ms, a stamp of 750.5 gives 250500. A missing stamp, or one before the start or ahead
    // of the clock, is replaced by the present time.
    const double t = (timestamp_ms - page_ms(0)) * 1000.0;
    const bool stamped = timestamp_ms > 0.0 && t >= 0.0 && t < static_cast<double>(now);
    return input_.event_time(now, stamped ? static_cast<uint64_t>(t) : now);
}

// Input has been queued: a sleep that waits for it ends.
void PageHost::arrived() {
    // sleep_until_us compares this count after it wakes; without the change it would go back to
    // sleep for the rest of its time.
    ++arrivals_;
    page_input_arrived();
}

// (client_x, client_y): a position in the viewport in CSS pixels, fractions allowed.
void PageHost::pointer_at(double client_x, double client_y, uint64_t time_us) {
    const host_kit::Point p =
        host_kit::frame_pixel(picture_, frames_.width(), frames_.height(), client_x * pixel_ratio_,
                              client_y * pixel_ratio_);
    input_.pointer(p.x, p.y, time_us);
    arrived();
}

// `which` is 1 for left, 2 for right and 3 for middle. Callers queue the position first, so that
// the press or release happens where the pointer is.
void PageHost::button(bool down, uint8_t which, uint64_t time_us) {
    input_.button(down, which, time_us);
    arrived();
}

// Releases made while the page is away may never reach it, so held modifiers and the tracked
// finger are forgotten. With touch_id_ at -1 the next touch can become the button again, and later
// events of the old finger match nothing.
void PageHost::focus_lost(uint64_t time_us) {
    held_ = {};
    touch_id_ = -1;
    input_.focus_lost(time_us);
    arrived();
}

EM_BOOL PageHost::on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    if (h->stopped_) return EM_FALSE;
    const uint64_t time = h->event_time(e->timestamp);
    // The middle of the CSS pixel the mouse is on.
    h->pointer_at(static_cast<double>(e->clientX) + 0.5, static_cast<double>(e->clientY) + 0.5,
                  time);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    uint8_t which = 0;
    if (e->button == 0) which = 1;
    if (e->button == 2) which = 2;
    if (e->button == 1) which = 3;
    if (which == 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) h->gesture();
    h->button(type == EMSCRIPTEN_EVENT_MOUSEDOWN, which, time);
    // A press on the stage is the program's alone (no text selection, no focus change).
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// A touch where the page saw it, to a fraction of a CSS pixel: on a dense screen a whole CSS
// pixel spans more than one of the picture's.
void PageHost::touch_at(const EmscriptenTouchPoint& t, uint64_t time_us) {
    double at[2] = {static_cast<double>(t.clientX) + 0.5, static_cast<double>(t.clientY) + 0.5};
    page_touch_position(t.identifier, at);
    pointer_at(at[0], at[1], time_us);
}

EM_BOOL PageHost::on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    if (h->stopped_) return EM_TRUE;
    const uint64_t time = h->event_time(e->timestamp);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (h->touch_id_ != -1) continue;  // one finger is the mouse; others are ignored
            h->touch_id_ = t.identifier;
            h->touch_at(t, time);
            h->button(true, 1, time);
        } else if (t.identifier == h->touch_id_) {
            h->touch_at(t, time);
            if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
                h->button(false, 1, time);
                h->touch_id_ = -1;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) h->gesture();
            }
        }
    }
    // The stage neither scrolls nor zooms, and no mouse events are made up from touches.
    return EM_TRUE;
}

// Goes by the physical key, whatever the layout. True means the press is used up, and on_key then
// does not deliver it to the program.
bool PageHost::hotkey(const EmscriptenKeyboardEvent& e) {
    using Key = host_kit::KeyPress::Key;
    const std::string_view code = e.code;
    host_kit::KeyPress press;
    if (code == "Enter" || code == "NumpadEnter") press.key = Key::Enter;
    if (code == "F8") press.key = Key::F8;
    if (code == "F12") press.key = Key::F12;
    press.alt = e.altKey != 0;
    press.ctrl = e.ctrlKey != 0;
    switch (input_.hot_key(press, e.repeat != 0)) {
        case host_kit::HotKey::FullScreen:
            // A held key repeats, and full screen would flicker on and off; the repeats are still
            // used up.
            if (!e.repeat) page_toggle_fullscreen();
            return true;
        case host_kit::HotKey::Mute:
            // input_ holds the muted state, so it is read after hot_key has dealt with the press.
            set_muted(input_.muted());
            return true;
        case host_kit::HotKey::Snapshot:
            if (!e.repeat) save_picture();
            return true;
        default:
            return false;  // closing is the browser's
    }
}

EM_BOOL PageHost::on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    if (h->stopped_) return EM_FALSE;
    const uint64_t time = h->event_time(e->timestamp);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const Modifiers mods{e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0};
    // Modifiers are followed on releases too, hence before the return for key-up. The flags are
    // queued ahead of the key they belong to.
    track_modifiers(h->held_, e->code, down, mods);
    if (h->input_.shift_flags(shift_flags(h->held_), time)) h->arrived();
    if (!down) return EM_FALSE;
    // Browsers do not count Escape as a user's action, and gesture() asks only once, so Escape
    // must not spend that request.
    if (std::string_view(e->key) != "Escape") h->gesture();
    if (h->hotkey(*e)) return EM_TRUE;
    if (e->metaKey) return EM_FALSE;  // the system's and the browser's own keys
    const auto key = pc_key(e->key, e->code, mods);
    if (!key) return EM_FALSE;
    h->input_.key(key->code, key->scan, time);
    h->arrived();
    // Keys that would scroll, move the focus or go back are the program's alone; function
    // keys and Ctrl or Alt combinations stay the browser's too (reload, close, ...).
    const bool function_key = e->code[0] == 'F' && e->code[1] >= '1' && e->code[1] <= '9';
    // True keeps the browser from acting on the key. "F5" counts as a function key by its F and
    // digit; "KeyF" does not.
    return !function_key && !mods.ctrl && !mods.alt;
}

EM_BOOL PageHost::on_blur(int, const EmscriptenFocusEvent*, void* self) {
    auto* h = static_cast<PageHost*>(self);
    // 0.0 means no stamp, so event_time uses the present time.
    if (!h->stopped_) h->focus_lost(h->event_time(0.0));
    return EM_FALSE;
}

EM_BOOL PageHost::on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* h = static_cast<PageHost*>(self);
    // Only hiding the page counts; showing it again changes nothing here.
    if (e->hidden && !h->stopped_) h->focus_lost(h->event_time(0.0));
    return EM_FALSE;
}

EM_BOOL PageHost::on_resize(int, const EmscriptenUiEvent*, void* self) {
    // pointer_at relies on the picture_ and pixel_ratio_ that layout() renews; old values would
    // put presses on the wrong frame pixel.
    static_cast<PageHost*>(self)->layout();
    return EM_FALSE;
}

EM_BOOL PageHost::on_fullscreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
    static_cast<PageHost*>(self)->layout();
    return EM_FALSE;
}

}  // namespace web_host
