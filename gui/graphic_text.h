// Graphic text: printf-style output on the graphics screen, formatted into 140 bytes
// (longer texts are cut at 139 characters).
#pragma once

#include <cstdint>

void gprintxy(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void gprintc(int16_t* x, int16_t* y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Draws at (*x, *y), then steps to the next line (horizontal text) or column (vertical).
void gprintf(int16_t* x, int16_t* y, const char* format, ...) __attribute__((format(printf, 3, 4)));
