// Keyboard, timing and string utilities. Tick counts are 32-bit BIOS ticks (about 18.2 a
// second, back to 0 at midnight).
#pragma once

#include <cstdint>

// Ticks in a day: the BIOS count goes back to 0 when it reaches this.
constexpr uint32_t ticks_per_day = 0x1800B0;

uint32_t getticks();
// Ticks from `then` to `now`, counted across midnight (both within one day's range).
uint32_t ticks_between(uint32_t then, uint32_t now);
// Busy-waits n ticks; n <= 0 returns at once.
void dlay(int n);
int altkey();
int ctrlkey();
int lshiftkey();
int rshiftkey();
void flushkeys();
char getvidmode();
// Removes the character at 1-based pos; a pos outside 1..strlen(s) changes nothing.
char* strdel(char* s, int pos);
// Inserts ch before 0-based index pos; a pos outside 0..strlen(s), or a tail longer than 81
// characters, changes nothing. s must have room for one more character.
char* strins(char* s, int pos, char ch);
void beep();
