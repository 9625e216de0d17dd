// The tick clock, keyboard state, string editing and the refusal beep.
#include <cstring>

#include "gui/gui.h"
#include "pc/dos.h"

uint32_t getticks() {
    // 0040:006C, read in one access so that a carry into the high word cannot tear it.
    return peekl(0x40, 0x6C);
}

uint32_t ticks_between(uint32_t then, uint32_t now) {
    // The count goes back to 0 at midnight: a `now` below `then` lies in the next day.
    if (now >= then) return now - then;
    return ticks_per_day - then + now;
}

void dlay(int n) {
    if (n <= 0) return;
    uint32_t start = getticks();
    while (ticks_between(start, getticks()) < static_cast<uint32_t>(n)) {
    }
}

namespace {

// 0040:0017: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl, bit 3 Alt.
int shift_flag(int bit) {
    return (peekb(0x40, 0x17) >> bit) & 1;
}

// The longest tail strins can carry across the inserted character.
constexpr size_t strins_tail_max = 81;

}  // namespace

int altkey() {
    return shift_flag(3);
}

int ctrlkey() {
    return shift_flag(2);
}

int lshiftkey() {
    return shift_flag(1);
}

int rshiftkey() {
    return shift_flag(0);
}

void flushkeys() {
    while (kbhit()) getch();
}

char getvidmode() {
    return static_cast<char>(peekb(0x40, 0x49));
}

char* strdel(char* s, int pos) {
    size_t len = std::strlen(s);
    if (pos < 1 || static_cast<size_t>(pos) > len) return s;
    // Everything from index pos, the NUL included, moves one place left.
    std::memmove(s + pos - 1, s + pos, len - pos + 1);
    return s;
}

char* strins(char* s, int pos, char ch) {
    size_t len = std::strlen(s);
    if (pos < 0 || static_cast<size_t>(pos) > len) return s;
    size_t tail_len = len - pos;
    if (tail_len > strins_tail_max) return s;
    char tail[strins_tail_max + 1];
    std::memcpy(tail, s + pos, tail_len + 1);
    s[pos] = ch;
    s[pos + 1] = '\0';
    std::strcat(s, tail);
    return s;
}

void beep() {
    sound(440);
    delay(100);
    sound(880);
    delay(100);
    nosound();
}
