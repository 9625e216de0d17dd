/*
 * Maps a key press to at most one host action; further modifiers are ignored, so Ctrl+Alt+Enter
 * still means full screen.
 */
#include "hosts/common/hot_keys.h"

namespace host_kit {

HotKey hot_key(const KeyPress& p) {
    using Key = KeyPress::Key;
    if (p.key == Key::F4 && p.alt) return HotKey::Close;
#ifdef __APPLE__
    if (p.key == Key::Q && p.command) return HotKey::Close;
#endif
    if (p.key == Key::Enter && p.alt) return HotKey::FullScreen;
    if (p.key == Key::F12) return HotKey::Snapshot;
    if (p.key == Key::F8 && p.ctrl) return HotKey::Mute;
    return HotKey::None;
}

}  // namespace host_kit
