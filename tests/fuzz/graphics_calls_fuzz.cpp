// Sequences of graphics calls with any arguments a 16-bit program can pass: the library
// must clip, refuse or draw, never fault, whatever the order and the values.
//
// Input: one byte choosing the mode, then calls: an operation byte and its arguments as
// 16-bit little-endian numbers (0 once the input has run out).
#include <cstdint>
#include <cstring>
#include <vector>

#include "bgi/graphics.h"
#include "fuzz_input.h"
#include "gui/gui.h"
#include "heap/alloc.h"
#include "hosts/headless/headless.h"

namespace {

// Bounds the work one input can ask for, however long it is.
constexpr int kMaxCalls = 64;
constexpr int kMaxPoints = 64;

void enter_mode(int which) {
    switch (which) {
        case 0:
            Screen().VGA_480_16();
            break;
        case 1:
            Screen().VGA_350_16();
            break;
        case 2:
            Screen().VGA_200_16();
            break;
        default:
            Screen().VGA_200_256();
            break;
    }
}

// A string of up to 15 characters taken from the input.
void take_text(fuzz::Input& in, char* text) {
    // At most 15, so the terminator lands on text[15] at the latest and callers must give 16
    // bytes. A zero among the characters ends the string early, and once the input has run out
    // they are all zero.
    const int length = in.below(16);
    for (int i = 0; i < length; ++i) text[i] = static_cast<char>(in.byte());
    text[length] = '\0';
}

// An image block for putimage: one captured by getimage, or one with a header from the
// input in front of bytes from the input (which claims what it likes).
struct Blocks {
    // Owned here and null until a capture gets its memory. It outlives mode changes within one
    // input, so an image captured in one mode may be drawn in another.
    void* captured = nullptr;
    ~Blocks() {
        if (captured != nullptr) farfree(captured);
    }
};

}  // namespace

// The fuzzer calls this many times in one process. Each input enters a mode of its own first, so a
// closegraph() at the end of the previous one doesn't carry over, and a captured block is freed on
// return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool reset_done = false;
    if (!reset_done) {
        headless::reset();
        reset_done = true;
    }
    fuzz::Input in(data, size);
    enter_mode(in.below(4));
    Blocks blocks;
    // The end of the input is tested only between calls, so a call that has begun still runs, with
    // 0 for the arguments that are missing.
    for (int call = 0; call < kMaxCalls && !in.empty(); ++call) {
        // The byte is taken modulo 44, so 0 and 44 both pick setcolor(), and 43 is left to
        // default. Another modulus would change which call a byte of an existing input picks.
        const int op = in.below(44);
        switch (op) {
            case 0:
                setcolor(in.int16());
                break;
            case 1:
                setbkcolor(in.int16());
                break;
            case 2: {
                // Arguments go into locals first because C++ doesn't fix the order in which a call
                // evaluates its arguments. With no more than one read inside the call, the same
                // bytes give the same call with every compiler: 2, 1, 0, 255, 255, 3, 0 gives
                // setlinestyle(1, 0xFFFF, 3).
                const int style = in.int16();
                const unsigned pattern = in.uint16();
                setlinestyle(style, pattern, in.int16());
                break;
            }
            case 3:
                setwritemode(in.int16());
                break;
            case 4: {
                const int pattern = in.int16();
                setfillstyle(pattern, in.int16());
                break;
            }
            case 5: {
                char pattern[8];
                for (char& row : pattern) row = static_cast<char>(in.byte());
                setfillpattern(pattern, in.int16());
                break;
            }
            case 6: {
                const int l = in.int16(), t = in.int16(), r = in.int16(), b = in.int16();
                setviewport(l, t, r, b, in.int16());
                break;
            }
            case 7:
                clearviewport();
                break;
            case 8:
                cleardevice();
                break;
            case 9:
                setactivepage(in.int16());
                // Page numbers go in as read, negative or beyond the last page included; refusing
                // them is left to the library.
                break;
            case 10:
                setvisualpage(in.int16());
                break;
            case 11: {
                const int x = in.int16(), y = in.int16();
                putpixel(x, y, in.int16());
                break;
            }
            case 12: {
                const int x = in.int16();
                // The result is dropped here and in the other queries: the call only has to
                // return.
                getpixel(x, in.int16());
                break;
            }
            case 13: {
                const int x = in.int16();
                moveto(x, in.int16());
                break;
            }
            case 14: {
                // The position builds up over calls: from 0, two moves by 32767 ask for 65534,
                // more than a signed 16-bit number holds.
                const int x = in.int16();
                moverel(x, in.int16());
                break;
            }
            case 15: {
                const int x = in.int16();
                lineto(x, in.int16());
                break;
            }
            case 16: {
                const int x = in.int16();
                linerel(x, in.int16());
                break;
            }
            case 17: {
                const int a = in.int16(), b = in.int16(), c = in.int16();
                line(a, b, c, in.int16());
                break;
            }
            case 18: {
                const int l = in.int16(), t = in.int16(), r = in.int16();
                rectangle(l, t, r, in.int16());
                break;
            }
            case 19: {
                const int l = in.int16(), t = in.int16(), r = in.int16();
                bar(l, t, r, in.int16());
                break;
            }
            case 20: {
                const int l = in.int16(), t = in.int16(), r = in.int16(), b = in.int16();
                const int depth = in.int16();
                bar3d(l, t, r, b, depth, in.int16());
                break;
            }
            case 21:
            case 22: {
                // As many points as the program passes: the count tells the truth.
                int points[2 * kMaxPoints];
                // From 0 to 64 points, as below() leaves out its argument; 64 points fill the
                // array's 128 ints exactly.
                const int n = in.below(kMaxPoints + 1);
                for (int i = 0; i < 2 * n; ++i) points[i] = in.int16();
                if (op == 21) {
                    drawpoly(n, points);
                } else {
                    fillpoly(n, points);
                }
                break;
            }
            case 23: {
                const int x = in.int16(), y = in.int16();
                circle(x, y, in.int16());
                break;
            }
            case 24: {
                // Angles and radius are not brought into range, so a start after the end, angles
                // past 360 and a negative radius can all occur.
                const int x = in.int16(), y = in.int16(), s = in.int16(), e = in.int16();
                arc(x, y, s, e, in.int16());
                break;
            }
            case 25: {
                const int x = in.int16(), y = in.int16(), s = in.int16(), e = in.int16();
                const int rx = in.int16();
                ellipse(x, y, s, e, rx, in.int16());
                break;
            }
            case 26: {
                const int x = in.int16(), y = in.int16(), rx = in.int16();
                fillellipse(x, y, rx, in.int16());
                break;
            }
            case 27: {
                const int x = in.int16(), y = in.int16(), s = in.int16(), e = in.int16();
                pieslice(x, y, s, e, in.int16());
                break;
            }
            case 28: {
                const int x = in.int16(), y = in.int16(), s = in.int16(), e = in.int16();
                const int rx = in.int16();
                sector(x, y, s, e, rx, in.int16());
                break;
            }
            case 29: {
                const int x = in.int16(), y = in.int16();
                floodfill(x, y, in.int16());
                break;
            }
            case 30: {
                const int font = in.int16(), direction = in.int16();
                settextstyle(font, direction, in.int16());
                break;
            }
            case 31: {
                const int h = in.int16();
                settextjustify(h, in.int16());
                break;
            }
            case 32: {
                char text[16];
                const int x = in.int16(), y = in.int16();
                take_text(in, text);
                outtextxy(x, y, text);
                break;
            }
            case 33: {
                char text[16];
                take_text(in, text);
                outtext(text);
                textwidth(text);
                textheight(text);
                break;
            }
            case 34: {
                // Captures a rectangle into a block of the size imagesize gives for it.
                const int l = in.int16(), t = in.int16(), r = in.int16(), b = in.int16();
                const uint16_t bytes = imagesize(l, t, r, b);
                if (bytes == 0 || bytes == 0xFFFF) break;
                // The old block goes first, so one captured block at most is held. If the
                // allocation fails, the pointer is null and later calls and the destructor pass
                // over it.
                if (blocks.captured != nullptr) farfree(blocks.captured);
                blocks.captured = farmalloc(bytes);
                if (blocks.captured != nullptr) getimage(l, t, r, b, blocks.captured);
                break;
            }
            case 35: {
                const int x = in.int16(), y = in.int16(), how = in.int16();
                // The arguments are read even when there is no image, so the calls after this one
                // decode the same either way.
                if (blocks.captured != nullptr) putimage(x, y, blocks.captured, how);
                break;
            }
            case 36: {
                // A block from the heap whose bytes, header included, come from the input.
                const int x = in.int16(), y = in.int16(), how = in.int16();
                // Four bytes for the two 16-bit numbers of the header, then 0 to 255 more: 4 to
                // 259 in all. The header is not matched to that length, so it may claim a far
                // larger picture than the block holds.
                const size_t length = 4 + static_cast<size_t>(in.below(256));
                void* block = farmalloc(length);
                if (block == nullptr) break;
                auto* bytes = static_cast<uint8_t*>(block);
                for (size_t i = 0; i < length; ++i) bytes[i] = in.byte();
                putimage(x, y, block, how);
                farfree(block);
                break;
            }
            case 37:
                graphresult();
                break;
            case 38: {
                linesettingstype lines;
                fillsettingstype fill;
                viewporttype view;
                textsettingstype text;
                arccoordstype arc_coords;
                char pattern[8];
                int xasp = 0, yasp = 0;
                // Each query writes to a local of its own, and the fill pattern needs all 8 bytes.
                // These can also run with no mode open, after case 40.
                getlinesettings(&lines);
                getfillsettings(&fill);
                getfillpattern(pattern);
                getviewsettings(&view);
                gettextsettings(&text);
                getarccoords(&arc_coords);
                getaspectratio(&xasp, &yasp);
                getx();
                gety();
                getcolor();
                getbkcolor();
                getmaxcolor();
                getgraphmode();
                getmaxmode();
                break;
            }
            case 39:
                enter_mode(in.below(4));
                break;
            case 40:
                // Nothing is reopened, so the calls that follow run with no mode until operation
                // 39 or 41 or the next input enters one.
                closegraph();
                break;
            case 41: {
                // A graphics call with no mode open must not fault either.
                closegraph();
                const int x = in.int16(), y = in.int16();
                putpixel(x, y, 15);
                // The sums are done in int, so an x of 32767 gives 32777 and does not wrap.
                bar(x, y, x + 10, y + 10);
                enter_mode(in.below(4));
                break;
            }
            case 42:
                grapherrormsg(in.int16());
                break;
            default: {
                // Only operation 43 comes here. It asks for a size without capturing anything.
                const int l = in.int16(), t = in.int16(), r = in.int16();
                imagesize(l, t, r, in.int16());
                break;
            }
        }
    }
    // A failure shows as a crash or a sanitizer report, not in this value.
    return 0;
}
