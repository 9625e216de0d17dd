// The speaker in the browser: each change goes to the page at once, stamped with its time
// on the page's clock, and the page's audio worklet (page/speaker-worklet.js) renders the
// tones from them a fixed latency behind that clock. The page's thread only posts changes,
// so a thread that is late by less than the latency changes nothing that is heard.
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_host.h"

namespace web_host {

void PageHost::speaker(uint64_t time_us, uint32_t freq_hz) {
    if (stopped_) return;
    page_audio_change(page_ms(time_us), freq_hz);
}

void PageHost::set_muted(bool muted) {
    page_audio_mute(muted ? 1 : 0);
}

// Browsers let a page make sound only from a user's press or key.
void PageHost::gesture() {
    if (audio_asked_) return;
    audio_asked_ = true;
    page_audio_start();
}

}  // namespace web_host
