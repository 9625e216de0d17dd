// The BIOS keyboard buffer and the BIOS data area (segment 0x40).
//
// The buffer is the BIOS's own ring at 0040:001E..003D with its head at 0040:001A and tail
// at 0040:001C: sixteen words (character code low, scan code high), one always empty, so
// it holds 15 keys. A key that finds it full is dropped with a short beep.
#include "bgi/video.h"
#include "pc/machine_state.h"

namespace pc {

namespace {
uint16_t word(const uint8_t* bda, uint16_t off) {
    return static_cast<uint16_t>(bda[off] | bda[off + 1] << 8);
}
void put_word(uint8_t* bda, uint16_t off, uint16_t v) {
    bda[off] = static_cast<uint8_t>(v);
    bda[off + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t next_slot(uint16_t off) {
    return off + 2 >= 0x3E ? 0x1E : static_cast<uint16_t>(off + 2);
}
}  // namespace

void Machine::key_event(uint8_t code, uint8_t scan) {
    if (code == 0 && scan == 0) return;  // no key at all
    const uint16_t tail = word(bda, 0x1C);
    const uint16_t next = next_slot(tail);
    if (tail < 0x1E || tail > 0x3C || next == word(bda, 0x1A)) {
        beep();
        return;
    }
    put_word(bda, tail, static_cast<uint16_t>(code | scan << 8));
    put_word(bda, 0x1C, next);
}

bool Machine::key_waiting() const {
    return word(bda, 0x1A) != word(bda, 0x1C);
}

uint16_t Machine::key_take() {
    const uint16_t head = word(bda, 0x1A);
    if (head < 0x1E || head > 0x3C) {  // a program wrote nonsense into the pointers
        put_word(bda, 0x1A, 0x1E);
        put_word(bda, 0x1C, 0x1E);
        return 0;
    }
    const uint16_t key = word(bda, head);
    put_word(bda, 0x1A, next_slot(head));
    return key;
}

uint8_t Machine::bda_byte(uint16_t off, uint32_t tick_count) const {
    if (off >= 0x6C && off <= 0x6F) return static_cast<uint8_t>(tick_count >> (8 * (off - 0x6C)));
    if (off == 0x70) return midnight.load(std::memory_order_relaxed);
    if (off == 0x49) return bgi::bios_video_mode();
    if (off < sizeof bda) return bda[off];
    return 0;
}

// One indivisible read of up to four bytes: the tick count is taken once.
uint32_t Machine::peek_bda(uint16_t off, int bytes) {
    poll();
    const uint32_t t = ticks.load(std::memory_order_acquire);
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(bda_byte(static_cast<uint16_t>(off + i), t)) << (8 * i);
    return v;
}

}  // namespace pc

// ---- The runtime's keyboard functions -------------------------------------------------

int kbhit() {
    pc::Machine& m = pc::machine();
    m.poll();
    return (m.scan_pending || m.key_waiting()) ? 1 : 0;
}

// A key's character code; an extended key (code 0) gives 0 and then its scan code.
int getch() {
    pc::Machine& m = pc::machine();
    if (m.scan_pending) {
        m.scan_pending = false;
        return m.pending_scan;
    }
    while (!m.key_waiting()) m.poll();
    const uint16_t key = m.key_take();
    const uint8_t code = static_cast<uint8_t>(key);
    if (code == 0) {
        m.scan_pending = true;
        m.pending_scan = static_cast<uint8_t>(key >> 8);
    }
    return code;
}
