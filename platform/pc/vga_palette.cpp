// The colours the VGA's DAC holds at a mode set: the 16 EGA colours, then the 256-colour
// mode's grey ramp and hue rings.
#include <cstdint>

#include "pc/vga.h"

namespace pc {
namespace {

using host::Rgb;

// The DAC holds 6 bits a primary; spread them over 8.
constexpr uint8_t widen(int v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

struct Table {
    Rgb colors[256];

    Table() : colors{} {
        // The EGA colours: intensity bit 8, red 4, green 2, blue 1; brown has half green.
        for (int c = 0; c < 16; ++c) {
            const int lo = (c & 8) ? 21 : 0;
            const int hi = lo + 42;
            int r = (c & 4) ? hi : lo;
            int g = (c & 2) ? hi : lo;
            int b = (c & 1) ? hi : lo;
            if (c == 6) g = 21;
            colors[c] = Rgb{widen(r), widen(g), widen(b)};
        }
        // 16..31: a grey ramp from black to white.
        static constexpr int kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                          28, 32, 36, 40, 45, 50, 56, 63};
        for (int i = 0; i < 16; ++i)
            colors[16 + i] = Rgb{widen(kGrey[i]), widen(kGrey[i]), widen(kGrey[i])};
        // 32..247: three brightnesses, each with three saturations, each a ring of 24 hues
        // running blue, magenta, red, yellow, green, cyan and back towards blue.
        static constexpr int kLevels[3][3][5] = {
            {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
            {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
            {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}},
        };
        int n = 32;
        for (const auto& brightness : kLevels) {
            for (const auto& v : brightness) {
                // Along the ring one primary at a time rises to full or falls to the floor.
                int rgb[3] = {0, 0, 4};  // indices into v: red, green, blue
                static constexpr int kMoves[6][2] = {{0, +1}, {2, -1}, {1, +1},
                                                     {0, -1}, {2, +1}, {1, -1}};
                for (const auto& move : kMoves) {
                    for (int step = 0; step < 4; ++step) {
                        colors[n++] = Rgb{widen(v[rgb[0]]), widen(v[rgb[1]]), widen(v[rgb[2]])};
                        rgb[move[0]] += move[1];
                    }
                }
            }
        }
        // 248..255 stay black.
    }
};

}  // namespace

const Rgb* Vga::default_palette() {
    static const Table table;
    return table.colors;
}

}  // namespace pc
