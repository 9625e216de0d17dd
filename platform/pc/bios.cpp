/*
 * Keeps the BIOS data area as plain bytes, with the tick count and midnight flag apart as atomics
 * that read() lays over them. Keys go in at the tail and come out at the head of a ring whose
 * pointers live in the area itself, so both ends check them before use. power_on must run first,
 * since zeroed pointers lie outside the ring.
 */
#include "pc/bios.h"

#include <algorithm>

namespace pc {

namespace {
constexpr uint16_t kRingFirst = 0x1E;
constexpr uint16_t kRingLast = 0x3C;  // the last word slot
constexpr uint16_t kRingEnd = 0x3E;

uint16_t next_slot(uint16_t off) {
    // 0x1E leads to 0x20, and the last slot 0x3C back to 0x1E.
    return off + 2 >= kRingEnd ? kRingFirst : static_cast<uint16_t>(off + 2);
}
}  // namespace

void Bios::power_on() {
    std::fill(std::begin(data_), std::end(data_), uint8_t{0});
    put_word(kEquipment, 0x0026);  // mouse, 80-column colour
    put_word(kMemoryKb, 640);
    put_word(kKeyHead, kRingFirst);
    put_word(kKeyTail, kRingFirst);
    put_word(kTextColumns, 80);
    put_word(kCrtPort, 0x3D4);
    put_word(kKeyStart, kRingFirst);
    put_word(kKeyEnd, kRingEnd);
    data_[kTextRows] = 24;  // rows - 1
    ticks_.store(0);
    midnight_.store(0);
}

bool Bios::push_key(uint8_t code, uint8_t scan) {
    const uint16_t tail = word(kKeyTail);
    const uint16_t next = next_slot(tail);
    // A full ring is one whose next tail would meet the head, since equal pointers mean empty. A
    // tail outside the ring would overwrite other fields.
    if (tail < kRingFirst || tail > kRingLast || next == word(kKeyHead)) return false;
    put_word(tail, static_cast<uint16_t>(code | scan << 8));
    put_word(kKeyTail, next);
    return true;
}

bool Bios::key_waiting() const {
    return word(kKeyHead) != word(kKeyTail);
}

// Callers ask key_waiting first, as an empty ring is not detected here.
uint16_t Bios::take_key() {
    const uint16_t head = word(kKeyHead);
    if (head < kRingFirst || head > kRingLast) {  // a program wrote nonsense into the pointers
        put_word(kKeyHead, kRingFirst);
        put_word(kKeyTail, kRingFirst);
        return 0;
    }
    const uint16_t key = word(head);
    put_word(kKeyHead, next_slot(head));
    return key;
}

void Bios::count_tick() {
    uint32_t t = ticks_.load(std::memory_order_relaxed) + 1;
    if (t >= kTicksPerDay) {
        t = 0;
        // Set before the release store below, so a thread that reads the wrapped count also sees
        // the flag.
        midnight_.store(1, std::memory_order_relaxed);
    }
    ticks_.store(t, std::memory_order_release);
}

void Bios::set_ticks(uint32_t ticks) {
    ticks_.store(ticks >= kTicksPerDay ? 0 : ticks);
    midnight_.store(0);
}

uint32_t Bios::read(uint16_t offset, int bytes, uint8_t video_mode) const {
    // Taken once, so the bytes cannot mix counts from before and after a carry such as 0xFF to
    // 0x100.
    const uint32_t t = ticks();
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const auto off = static_cast<uint16_t>(offset + i);
        uint8_t b = 0;
        if (off >= kTicks && off < kTicks + 4)
            b = static_cast<uint8_t>(t >> (8 * (off - kTicks)));
        else if (off == kMidnight)
            b = midnight_.load(std::memory_order_relaxed);
        else if (off == kVideoMode)
            b = video_mode;
        else if (off < sizeof data_)
            b = data_[off];
        v |= static_cast<uint32_t>(b) << (8 * i);
    }
    return v;
}

}  // namespace pc
