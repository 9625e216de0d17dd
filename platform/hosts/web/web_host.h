// The browser host: the emulated PC on a canvas in a web page, with sound through Web Audio.
//
// Built with Emscripten; the program's blocking loops run under Asyncify, so every wait of
// the machine gives the page back to the browser until its time comes or input arrives.
//
//   page    index.html: a canvas in a full-viewport stage; the 4:3 display area scaled by the
//           largest whole factor of device pixels that fits (picture_layout.h), letterboxed,
//           drawn without smoothing; the browser's pointer hidden over the picture.
//   input   mouse and touch as absolute positions (a tap is a press and a release), keys as
//           in the window; no scrolling, zooming or context menu over the stage.
//   keys    the hot keys of hosts/common/hot_keys.h: Alt+Enter full screen (also the page's
//           button), Ctrl+F8 mutes and unmutes, F12 downloads the picture as a PNG; closing
//           is the browser's.
//   sound   the speaker's changes posted to an AudioWorklet with their times on the page's
//           clock; the worklet renders the band-limited square wave as in the window, a
//           fixed latency behind that clock; started by the first press or key, since
//           browsers hold sound until then; suspended after a quiet spell.
//   time    the page's monotonic clock; a sleep lasts until its time, or until input
//           arrives, which ends it at once.
//   exit    when the program ends, sound and input stop and the page says goodbye.
#pragma once

#include <string>

#include "host.h"

namespace web_host {

// Makes the page the program's host.
void install(const host::Program& program = {});

// The languages the page asks for, in order, as a LANGUAGE list ("fr:pt_BR"): the page's
// ?lang= first, then the browser's languages.
std::string page_languages();

// The program has ended: stops sound and input and shows the page's goodbye screen.
void goodbye();

}  // namespace web_host
