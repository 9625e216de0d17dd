// The toolkit: graphics modes, the mouse cursor, graphic text, keyboard/timing/string
// utilities and the widget family rooted in Point (icons, animated icons, panels, bevels,
// buttons, check boxes, radio buttons, the OK box), plus the pull-down menus. One header for
// every caller.
//
// Coordinates, sizes and colours are 16-bit; tick counts are 32-bit BIOS ticks (about 18.2 a
// second, back to 0 at midnight).
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

#include "bgi/graphics.h"
#include "pc/dos.h"

// ======================================================================================
// Graphics modes and the vertical retrace
// ======================================================================================

// 1 once any mode operation has called initgraph; never cleared.
extern int16_t graphics_initialized;

// Selects a graphics mode with its driver registered from memory, then resets the mouse.
class Screen {
  public:
    int VGA_480_16();   // 640 x 480, 16 colours
    int VGA_350_16();   // 640 x 350, 16 colours
    int VGA_200_16();   // 640 x 200, 16 colours
    int VGA_200_256();  // 320 x 200, 256 colours
    void fill(int color);
    // Detection function handed to installuserdriver for the 256-colour driver.
    static int alwayszero();
};

// The one Screen object.
extern Screen screen;

// Polls the VGA input status register (port 0x3DA) until vertical retrace (bit 3) is on.
void wait_for_retrace();

// ======================================================================================
// Mouse cursor (interrupt 0x33)
// ======================================================================================

// 16 shapes of 34 words: 16 screen-mask rows, 16 cursor-mask rows (bit 15 leftmost),
// then the hot spot column and row. Shape n (1-16) is row n - 1.
extern const uint16_t cursor_shapes[16][34];

// No constructor: the one object, the_mouse, is all zero at load.
class Mcursor {
  public:
    int16_t shown;          // 1 while this object has the cursor shown
    int16_t current_shape;  // last shape given to changeto, 0 before any
    int16_t x;              // from the last status read (halved in the 320-wide mode)
    int16_t y;
    int16_t reg_ax;  // register block of the next/last driver call
    int16_t reg_bx;
    int16_t reg_cx;
    int16_t reg_dx;
    int16_t buttons;      // bit 0 left, bit 1 right
    int16_t click_count;  // left-button presses in the current click series
    uint32_t click_time;  // tick count at the start of the current click series
    int16_t disarmed;     // 1 while show is refused

    void mouse_interrupt();  // int 0x33 with reg_ax..reg_dx, AX..DX copied back
    int init();              // driver reset; -1 when a driver answered, else 0
    void show();
    void hide();
    void get_status();
    void position(int x, int y);
    void set_hor_bounds(int min, int max);
    void set_ver_bounds(int min, int max);
    void changeto(int n);
    void conditional_off(int x1, int y1, int x2, int y2);
    int mousex();
    int mx();
    int mousey();
    int my();
    int RBP();
    int LBP();
    int LBDCLK();
    int getcurrent();
    void arm();
    void unarm();
};

extern Mcursor the_mouse;

// ======================================================================================
// Graphic text (formatted into 140 bytes: longer texts are cut at 139 characters)
// ======================================================================================

void gprintxy(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void gprintc(int16_t* x, int16_t* y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Draws at (*x, *y), then steps to the next line (horizontal text) or column (vertical).
void gprintf(int16_t* x, int16_t* y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// ======================================================================================
// Keyboard, timing and string utilities
// ======================================================================================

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

// ======================================================================================
// The widget family
// ======================================================================================

// A coloured pixel with a position and the viewport current at construction.
class Point {
  public:
    int16_t x;
    int16_t y;
    int16_t color;
    viewporttype viewport;

    Point();
    virtual void draw();
    virtual void setloc(int x, int y);
    virtual void erase();
    void create(int x, int y, int color);
    void move(int x, int y);
    void restoreviewport();
    void Setcolor(int color);
    int Getcolor();
    int Getx();
    int Gety();
};

// A 32 x 32 picture (20 x 16 in the 320-wide mode) in a black frame, read from name.icn.
// A picture file that cannot be read gives a grey placeholder with a dark cross, and one
// line on standard error.
class Icon : public Point {
  public:
    int16_t pressed;
    void* picture;

    Icon();
    ~Icon();
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    void init(int x, int y, const char* name);
    void show();
    void choose();
    int hit();
    int clicked();
    int ispressed();
};

// Up to 32 frames of 32 x 32 from one picture file, shown one by one or animated.
class Acticon : public Icon {
  public:
    void* frames[32];
    int16_t chosen;
    int16_t last_frame;

    Acticon();
    ~Acticon();
    void init(int x, int y, const char* name);
    void show(int n);
    void choose();
    int ispressed();
    void animate(int delay);
    void backforth(int delay);
};

// The animation state, shared by every Acticon of the program.
extern int16_t animate_started;
extern uint32_t animate_time;
extern int16_t animate_frame;
extern int16_t backforth_started;
extern uint32_t backforth_time;
extern int16_t backforth_frame;
extern int16_t backforth_forward;

// A light-grey rectangle with a raised or sunk edge, one or two pixels wide.
class Panel : public Point {
  public:
    int16_t width;
    int16_t height;
    int16_t raised;
    int16_t thin;

    Panel();
    ~Panel();
    void init(int x, int y, int width, int height, int raised, int thin);
    virtual void show();
};

// A raised panel with a sunk one four pixels inside it.
class Bevel : public Point {
  public:
    Panel outer;
    Panel inner;

    Bevel();
    virtual void show();
    virtual ~Bevel();
    void init(int x, int y, int width, int height, int thin);
};

// ======================================================================================
// Bitmap: a free-standing picture of any size
// ======================================================================================

// A picture captured from the screen or loaded from a bitmap file (one image block, named in
// full), drawn at (x, y) with any raster operation, hit-tested, with its own click counting.
// A bitmap file that is short or damaged loads as a placeholder (grey with a dark cross) and
// one line on standard error; a file that cannot be opened leaves no picture.
class Bitmap : public Point {
  public:
    int16_t x_extent;     // width - 1 after capture; the first header word after load
    int16_t y_extent;     // height - 1 after capture; the second header word after load
    uint16_t image_size;  // bytes of `image`
    void* image;          // the image block, owned; null when there is no picture
    int16_t shown;        // 1 after a show operation, 0 after hide and init
    int16_t clicks;       // presses counted for click detection
    uint32_t last_click;  // tick count of the last counted press or reset of the count

    Bitmap();
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    void init(int x, int y);
    void load(const char* filename);
    // Writes the block; a file that cannot be opened is not created (one line on standard
    // error) and the picture stays in memory either way.
    void save(const char* filename);
    // 1 on success; 0 when the block would pass 64 KB or no memory could be had.
    int capture(int left, int top, int right, int bottom);
    void show_XOR();
    void show_COPY();
    void show_AND();
    void show_NOT();
    void show_OR();
    // Draws the picture again with XOR: undoes show_XOR exactly.
    void hide();
    void moveto(int x, int y);
    void changexy(int x, int y);
    int is_shown();
    int xsize();
    int ysize();
    int bitmapx();
    int bitmapy();
    // Pointer strictly inside: the outermost columns and rows do not count.
    int hit();
    // 1 while the pointer is over the picture; counts a press there (waiting for release).
    // Presses no more than 9 ticks apart add up.
    int clicked();
    int LBSCLK();
    // 1 once two presses have added up; the count starts again.
    int LBDCLK();
};

// ======================================================================================
// Pull-down menus
// ======================================================================================

// A list of up to ten items that tracks the pointer while the left button is held.
class Gmenu {
  public:
    int16_t shown;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t count;
    char items[80][10];
    int16_t choice;  // highlighted item 1-10, 11 for none
    int16_t highlight_x;
    int16_t highlight_y;
    void* saved_under;
    void* highlight_bar;

    Gmenu();
    ~Gmenu();
    // Entries 1..count of `items` are copied (entry 0 is ignored).
    void init(int x, int y, int count, const char items[][10]);
    // Draws the list and tracks until release: the item released on, or 11.
    int show();
    void hide();
    int isshown();
};

// The label on a coloured strip in the menu bar.
class Gmenubutton {
  public:
    int16_t up;
    int16_t x;
    int16_t y;
    int16_t text_color;
    int16_t fill_color;
    int16_t pressed_text_color;
    int16_t pressed_fill_color;
    char label[20];

    Gmenubutton();
    ~Gmenubutton();
    // Stores everything, then draws the button up.
    void init(int x, int y, int text_color, int fill_color, int pressed_text_color,
              int pressed_fill_color, const char* label);
    void show();
    void press();
    int hit();
};

// ======================================================================================
// Colour swatches and the close box
// ======================================================================================

// A flat rectangle of one colour in a one-pixel frame. The fill covers columns x to
// x + width - 1 and rows y to y + height - 1; the frame lies one pixel outside it.
class Colorbutton : public Point {
  public:
    int16_t fill_color;
    int16_t width;
    int16_t height;

    Colorbutton();
    // x and y are stored as given (not through setloc). Draws nothing.
    void init(int x, int y, int width, int height, int fill_color);
    // Frame in `frame_color`, then the solid fill. Leaves the mouse cursor alone.
    void show(int frame_color);
    int getcolor();
    // 1 with the pointer on the fill, both ends included.
    int hit();
    // 0 at once with the left button up; otherwise waits for the release and says whether
    // the button went down on the fill.
    int clicked();
};

// The close box of a window: a black frame around a dotted fill, drawn at the retrace.
class Closebutton : public Colorbutton {
  public:
    void show();
};

// ======================================================================================
// Buttons, check boxes, radio buttons and the OK box
// ======================================================================================

// A raised light-grey push button with a text label or a 20 x 20 picture read from
// name.btn. A picture file that cannot be read gives a grey placeholder with a dark cross,
// and one line on standard error.
class Button : public Point {
  public:
    int16_t width;  // covers columns x .. x + width - 1 and rows y .. y + height - 1
    int16_t height;
    char label[40];  // at most 39 characters: a longer caption is cut
    int16_t has_picture;
    void* picture;

    Button();
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
    // Placed through setloc, relative to the viewport current now; leaves the text
    // justification at centre, centre. A picture name longer than 9 characters is cut.
    void init(int x, int y, const char* name, int picture_flag);
    void getpic(const char* name);
    virtual void show();
    virtual void press();
    // The last column and the last row are outside.
    int hit();
    // 0 at once with the left button up; else waits for the release: 1 if it went down inside.
    int pressed();
};

// A sunk 11 x 11 square with its label to the right; a black cross when checked. It never
// toggles itself: the caller tests hit and calls check or uncheck.
class Gcheckbox : public Point {
  public:
    int16_t checked;
    char* label;    // the box's own copy, from the heap
    int16_t width;  // covers columns x .. x + width and rows y .. y + 10

    Gcheckbox();
    ~Gcheckbox();
    Gcheckbox(const Gcheckbox&) = delete;
    Gcheckbox& operator=(const Gcheckbox&) = delete;
    void init(int x, int y, const char* label);
    void show();  // redraws the cross when checked
    void check();
    void uncheck();
    int is_checked();
    int hit();
};

// The same control drawn as a ring with a dark-grey dot when checked. It has no link to
// other radio buttons, and show never draws the dot.
class Gradio : public Gcheckbox {
  public:
    void show();
    void check();
    void uncheck();
};

// A modal 201 x 61 box with a one-line message, "  OK  " and "CANCEL". show keeps the
// screen under it, waits for a click or Enter / Esc, puts the screen back and answers 1 for
// OK and 0 for CANCEL.
class OKbox : public Point {
  public:
    Button ok_button;
    Button cancel_button;
    Panel panel;
    char text[90];  // at most 89 characters: a longer message is cut
    void* saved;
    int16_t answer;  // 2 until answered

    OKbox();
    ~OKbox();
    OKbox(const OKbox&) = delete;
    OKbox& operator=(const OKbox&) = delete;
    void init(int x, int y, const char* message);
    int show();
};

// ======================================================================================
// Windows
// ======================================================================================

// A movable, resizable window drawn straight onto the screen: body, close box, title bar
// and a double black frame with a red dotted band. It covers columns x to x + width and
// rows y to y + height. show keeps the screen under it as an image block (in memory, or
// in the save file "<title>.w" after write_to_disk) and hide puts that back.
class Gwindow : public Point {
  public:
    Closebutton closebox;  // 15 x 15 at (x + 4, y + 4)
    int16_t width;
    int16_t height;
    int16_t extra;  // kept for the caller; no operation reads it
    int16_t body_color;
    int16_t title_color;
    int16_t titlebar_color;
    char title[48];  // also the base of the save file's name
    void* saved;     // the screen under the window, or null

    // Windows initialised less windows destroyed.
    static int16_t window_count;
    static int totalGwindows();

    Gwindow();
    ~Gwindow();
    Gwindow(const Gwindow&) = delete;
    Gwindow& operator=(const Gwindow&) = delete;
    // Stores everything (a title longer than 47 characters is cut) and counts the window.
    // Draws nothing.
    void init(int x, int y, int width, int height, int extra, int body_color, int title_color,
              int titlebar_color, const char* title);
    // Keeps the area under the window, then draws it. When the area cannot be kept (too
    // large for one block, or not enough memory) the bell sounds and it is drawn anyway.
    void show();
    void redraw();
    // Puts back the kept area (read from the save file when it is not in memory). With
    // nothing to put back the screen stays as it is and standard error says so.
    void hide();
    int closeboxhit();
    int sizecornerhit();
    int titlebarhit();
    // Drags the window, or its bottom-right corner, as a dotted outline until the left
    // button is released; then draws it at its new place or size.
    void move();
    void resize();
    // Moves the kept area to the save file: 1 when written, else 0 with the area kept.
    int write_to_disk();
    // Reads the kept area back from the save file: 1 when read, else 0.
    int read_from_disk();
};

// The save file's name for a title, into `name` (14 bytes, "<base>.w"). The base keeps the
// characters a DOS file name allows (letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~),
// every other character becomes '_', it is cut to 11 characters, an empty base becomes
// "_", and a DOS device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CLOCK$, in any
// case) gets a '_' appended. The same title always gives the same name.
void window_file_name(char* name, const char* title);

// ======================================================================================
// One-line text entry
// ======================================================================================

// A text field in a sunk frame with a blinking caret, driven by polling: input() blinks
// the caret and handles at most one key; the get_*input loops repeat it until an ending
// key (or the left button) and leave flags saying which. Not a Point.
class Gstring {
  public:
    int16_t x;           // left edge of the text
    int16_t y;           // vertical centre line of the text
    int16_t insert_pos;  // x + the index the next character goes before
    int16_t width;       // capacity x textwidth("x") + 2
    int16_t uppercase;   // exactly 1: a-z are stored as A-Z
    char text[82];
    int16_t shown;
    int16_t escape_hit;
    int16_t return_hit;
    int16_t tab_hit;  // no key sets it; 0 from construction
    int16_t uparrow_hit;
    int16_t dnarrow_hit;
    int16_t text_color;
    int16_t fill_color;
    int16_t caret_x;
    int16_t caret_on;  // 1 while the caret counts as drawn

    // The caret's clock, one for every field: the caret changes every 5 ticks.
    static uint8_t blink_started;
    static uint32_t blink_time;

    Gstring();
    ~Gstring();
    // An empty field for n characters (at most 81) at the current text size.
    void init(int x, int y, int n, int upper);
    // Empty again, colours back to black on light grey, not shown; place and size stay.
    void reset();
    // The text (cut to the capacity) for the next show; draws nothing.
    void preset(const char* s);
    char* getstring();
    void setincolors(int text, int fill);
    void show();
    int isshown();
    // 1 with the pointer inside the frame (all four borders outside).
    int hit();
    void input();
    void get_input();             // until Enter or Escape
    void get_form_input();        // until Enter, Escape, Up or Down
    void get_form_mouse_input();  // ... or the left button
    int returnhit();
    int escapehit();
    int uparrowhit();
    int dnarrowhit();
    int tabhit();
    void showcurs();
    void hidecurs();
    void check_for_blink();
};

// ======================================================================================
// Random numbers
// ======================================================================================

// The runtime's generator: 15-bit values 0 to 32767 from a 32-bit linear congruential
// state (state = state * 1103515245 + 12345; value = bits 16-30 of the state). The sound
// queue's random tones draw from it too.
int16_t rand15();
void srand15(uint16_t seed);
// 0 to n - 1: (rand15() * n) / 32768 in 32-bit arithmetic.
int random(int n);
// Seeds the generator with the low 16 bits of the clock's time in seconds.
void randomize();
// The clock randomize() reads; std::time unless a test puts a fixed one in its place.
extern std::time_t (*randomize_clock)(std::time_t*);

// ======================================================================================
// Sound queue: notes played in the background from the timer interrupt
// ======================================================================================
//
// init_sound() speeds the timer up to 1193182 / 2386 = 500.08 interrupts a second and puts
// soundsystem in vector 8. Each handler call is one time unit (2.000 ms): a queued note
// sounds for its duration + 1 calls, then the next starts. Every 27th call is passed on to
// the handler that was there before, so the BIOS tick count advances about 18.52 times a
// second (1.7 % fast) while the queue is installed.
//
// The variables below are shared with the handler, which a real-time machine runs on its
// timer thread: each is an atomic, and the queue entries are touched only with the timer
// interrupt held off (disable/enable) or from the handler itself.
//
// Out-of-range input:
//   - freq: 0 to 18 Hz leave the tone that sounds; below 0 counts as 0, above 65535 as 65535
//     (above hearing, silent like the 40000 Hz rest: it never wraps into an audible tone).
//   - duration: a 16-bit count of calls; its low 16 bits are kept, so 0 is one call and a
//     negative duration d lasts 65536 + d + 1 calls (-1: 65536 calls, about 131 s).
//   - frequency (random tones): a random tone is taken as 16 bits, as the queue's are; with
//     frequency 0 every draw is 0 (the tone stays), with a negative one the draws are 0 or
//     negative, that is 0 or above 65000 Hz (above hearing).
//   - init_sound() while installed and restore_sound() while not installed do nothing, so
//     the system's own handler and timer rate are never lost.

constexpr int16_t sound_queue_size = 8192;
constexpr uint16_t sound_timer_divisor = 2386;  // 0x0952: 500.08 interrupts a second
constexpr int16_t sound_chain_every = 27;       // calls per call of the previous handler

struct SoundEntry {
    int16_t duration;  // handler calls after the one that starts the note
    uint16_t freq;     // Hz
};

extern SoundEntry background[sound_queue_size];
extern std::atomic<int16_t> topindex;        // next free entry
extern std::atomic<int16_t> backindex;       // next entry to play; backindex <= topindex
extern std::atomic<int16_t> sound_in_queue;  // 1 while entries wait to be played
extern std::atomic<int16_t> backduration;    // calls the current note still lasts
extern std::atomic<int16_t> back_sound;      // 1: random tones while the queue is empty
extern std::atomic<int16_t> frequency;       // random tones are 0 to frequency - 1 Hz
extern std::atomic<int16_t> insound;         // 1 while the handler works on the queue
extern std::atomic<int16_t> tickcount;       // calls since the previous handler last ran
extern std::atomic<isr_t> oldint8;           // the handler that was in vector 8 before

void init_sound();
void restore_sound();
// 0 when queued, -1 when the queue is full (then nothing changes).
int submit_sound(int freq, int duration);
// Drops every waiting note and queues one silent note (40000 Hz, duration 1). The note that
// sounds plays out its remaining calls first.
void empty_sound_queue();
// The timer interrupt handler; never called directly.
void soundsystem();

// Installs the queue for its lifetime and scales durations by `speed`.
class SoundQ {
  public:
    float speed;

    SoundQ();
    ~SoundQ();
    SoundQ(const SoundQ&) = delete;
    SoundQ& operator=(const SoundQ&) = delete;
    // Queues freq for duration * speed calls, truncated toward zero, low 16 bits kept. A
    // product beyond the 32-bit range counts as the nearest end of it (so a huge one gives
    // duration -1, the longest note, and a hugely negative one 0); NaN counts as 0.
    void play(int freq, int duration);
    // Any factor is taken: 0 makes every note one call long; a negative one gives negative
    // durations (see above).
    void adjust_speed(float s);
};

// ======================================================================================
// The toolkit's process-wide state
// ======================================================================================

// Puts every process-wide object of the toolkit back to its state at load: `the_mouse`,
// `screen`, `graphics_initialized`, the animation counters of Acticon, the count of open
// windows, the caret's blink clock and the sound queue's variables. A process starts so;
// tests call this before each run of a program in the same process.
void reset_toolkit_state();
