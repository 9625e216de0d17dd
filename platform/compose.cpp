// The mouse cursor over video memory, as a host shows it: for each of the cursor's 16 x 16
// cells, the colour number under it is ANDed with the screen mask bit (1 keeps, 0 clears)
// and XORed with the cursor mask bit (1 inverts the low four bits). So screen 1 / cursor 0
// leaves the pixel, 1 / 1 inverts it, 0 / 0 gives black (0) and 0 / 1 white (15). The
// low four bits keep white at colour 15 in the 256-colour mode too. Bit 15 of a mask word is
// the leftmost column; the cursor's top left is its position minus its hot spot; what falls
// off the picture is clipped.
#include <cstring>

#include "host.h"

namespace host {

void compose(const Frame& frame, uint8_t* out) {
    const VideoView& v = frame.video;
    if (!out || !v.pixels || v.width <= 0 || v.height <= 0) return;
    std::memcpy(out, v.pixels, static_cast<size_t>(v.width) * static_cast<size_t>(v.height));
    draw_cursor(frame.cursor, out, v.width, v.height);
}

void draw_cursor(const Cursor& c, uint8_t* pixels, int32_t width, int32_t height) {
    if (!c.visible || !pixels) return;
    const int32_t left = c.x - c.hot_x;
    const int32_t first = c.y - c.hot_y;
    for (int32_t row = 0; row < 16; ++row) {
        const int32_t y = first + row;
        if (y < 0 || y >= height) continue;
        uint8_t* line = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t col = 0; col < 16; ++col) {
            const int32_t x = left + col;
            if (x < 0 || x >= width) continue;
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
            uint8_t p = (c.screen_mask[row] & bit) ? line[x] : 0;
            if (c.cursor_mask[row] & bit) p ^= 0x0F;
            line[x] = p;
        }
    }
}

}  // namespace host
