// The BIOS data area (segment 0x40) with the keyboard buffer and the tick count.
//
// The keyboard buffer is the BIOS's own ring at 0040:001E..003D with its head at 0040:001A
// and tail at 0040:001C: sixteen words (character code low, scan code high), one always
// empty, so it holds 15 keys.
//
// The tick count at 0040:006C (and the midnight flag at 0040:0070) is counted by the BIOS
// timer handler, which may run on the machine's timer thread: those two are atomic. The
// rest of the area belongs to the program's thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace pc {

class Bios {
  public:
    static constexpr uint16_t kSegment = 0x40;
    static constexpr uint32_t kTicksPerDay = 0x1800B0;  // tick count at midnight
    // Offsets in the data area.
    static constexpr uint16_t kEquipment = 0x10;
    static constexpr uint16_t kMemoryKb = 0x13;
    static constexpr uint16_t kShiftFlags = 0x17;
    static constexpr uint16_t kKeyHead = 0x1A;
    static constexpr uint16_t kKeyTail = 0x1C;
    static constexpr uint16_t kVideoMode = 0x49;
    static constexpr uint16_t kTextColumns = 0x4A;
    static constexpr uint16_t kCrtPort = 0x63;
    static constexpr uint16_t kTicks = 0x6C;
    static constexpr uint16_t kMidnight = 0x70;
    static constexpr uint16_t kKeyStart = 0x80;
    static constexpr uint16_t kKeyEnd = 0x82;
    static constexpr uint16_t kTextRows = 0x84;

    // The values the BIOS leaves after power-on.
    void power_on();

    // A key from the keyboard; false (and nothing stored) when the buffer is full.
    bool push_key(uint8_t code, uint8_t scan);
    bool key_waiting() const;
    // The oldest key (code low, scan high), 0 when the program spoiled the buffer pointers.
    uint16_t take_key();

    void set_shift_flags(uint8_t flags) { data_[kShiftFlags] = flags; }
    uint8_t shift_flags() const { return data_[kShiftFlags]; }

    // The BIOS timer handler's work: one tick, wrapping at midnight.
    void count_tick();
    uint32_t ticks() const { return ticks_.load(std::memory_order_acquire); }
    void set_ticks(uint32_t ticks);
    // Reads and clears the midnight flag (int 0x1A function 0).
    uint8_t take_midnight() { return midnight_.exchange(0); }

    // Bytes of the area, `bytes` (1 to 4) from `offset` in one indivisible read (the tick
    // count is taken once); the video mode byte is the VGA's.
    uint32_t read(uint16_t offset, int bytes, uint8_t video_mode) const;

  private:
    uint16_t word(uint16_t off) const {
        return static_cast<uint16_t>(data_[off] | data_[off + 1] << 8);
    }
    void put_word(uint16_t off, uint16_t v) {
        data_[off] = static_cast<uint8_t>(v);
        data_[off + 1] = static_cast<uint8_t>(v >> 8);
    }

    uint8_t data_[256] = {};
    std::atomic<uint32_t> ticks_{0};
    std::atomic<uint8_t> midnight_{0};
};

}  // namespace pc
