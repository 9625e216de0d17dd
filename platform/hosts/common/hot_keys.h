// The keys a real host keeps from the program, and what they do:
//   Alt+Enter   full screen and back
//   F12         the picture saved as a PNG in the pictures folder (pictures_folder.h)
//   Ctrl+F8     sound off and on
//   Alt+F4      closes the window (Cmd+Q too on macOS), where no window manager does
// Every other key goes to the program.
#pragma once

namespace host_kit {

enum class HotKey { None, FullScreen, Snapshot, Mute, Close };

// A key press as a host sees it, reduced to what the hot keys look at.
struct KeyPress {
    enum class Key { Other, Enter, F4, F8, F12, Q } key = Key::Other;
    bool alt = false;
    bool ctrl = false;
    bool command = false;  // the macOS Command key
};

HotKey hot_key(const KeyPress& press);

}  // namespace host_kit
