// Drivers, modes, pages, the viewport and the drawing settings; what hosts see (video.h).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "bgi/state.h"
#include "pc/machine.h"

namespace bgi::detail {

// Built on first use, so it can be called from constructors in other files. The address never
// changes, which the pixel calls rely on when they cache it.
State& state() {
    static State s;
    return s;
}

// Keeps the latest code only. A drawing call that succeeds does not clear it; graphresult and a
// successful initgraph do.
void set_error(int code) {
    state().error = code;
}

// Records grNoInitGraph itself when it refuses, so a drawing call only has to return.
bool drawing_allowed() {
    if (state().active) return true;
    set_error(grNoInitGraph);
    return false;
}

// Call this after any change to the viewport or screen size, or drawing is clipped to stale
// bounds. The rectangle is in screen coordinates with inclusive edges. With clipping off, the
// viewport still offsets coordinates, but drawing may reach the whole screen.
void update_clip() {
    State& s = state();
    if (s.view.clip)
        s.clip = Rect{s.view.left, s.view.top, s.view.right, s.view.bottom};
    else
        s.clip = Rect{0, 0, s.width - 1, s.height - 1};
}

}  // namespace bgi::detail

using namespace bgi::detail;

namespace {

// A driver installed by name; numbers follow the built-in ones.
constexpr int kFirstUserDriver = 11;
constexpr int kMaxUserDrivers = 10;
// Plain arrays, so that the table is ready before any constructor runs.
char user_drivers[kMaxUserDrivers][9];
// Entries are never removed, not even by closegraph, so a number once handed out stays valid for
// the life of the program.
int user_driver_count = 0;
bool egavga_registered = false;
bool vga256_registered = false;

// Looks the driver up by name because its number depends on the order of installation. When it is
// not installed the result is negative, so it can't equal a user driver number.
int vga256_number() {
    for (int i = 0; i < user_driver_count; ++i) {
        if (std::strcmp(user_drivers[i], "VGA256") == 0) return kFirstUserDriver + i;
    }
    return grInvalidDriver;
}

// The aspect pair is the pixel's width to its height: at 4167 to 10000, a shape 100 pixels wide
// looks square when it is about 42 pixels tall.
struct ModeInfo {
    pc::VideoMode bios;
    int aspect_x, aspect_y;
};

// 640 x 480 has square pixels; the shorter modes have pixels taller than wide.
constexpr ModeInfo kVgaModes[] = {
    {pc::VideoMode::Graphics640x200x16, 4167, 10000},   // VGALO
    {pc::VideoMode::Graphics640x350x16, 7292, 10000},   // VGAMED
    {pc::VideoMode::Graphics640x480x16, 10000, 10000},  // VGAHI
};
constexpr ModeInfo kVga256Mode = {pc::VideoMode::Graphics320x200x256, 8333, 10000};

// Width, height, colors and active must be set beforehand: the default colours, the full-screen
// viewport and the drawing pointer all derive from them. Outside graphics mode the pointer becomes
// null. The last error is left alone.
void reset_settings() {
    State& s = state();
    s.active_page = 0;
    s.draw = s.active ? pc::vga().page(0) : nullptr;
    s.color = s.colors - 1;
    s.bkcolor = 0;
    s.write_mode = COPY_PUT;
    s.line_style = SOLID_LINE;
    s.line_pattern = 0xFFFF;
    s.user_line = 0xFFFF;
    s.thickness = NORM_WIDTH;
    s.fill_style = SOLID_FILL;
    s.fill_color = s.colors - 1;
    std::memset(s.user_fill, 0xFF, sizeof s.user_fill);
    s.view = viewporttype{0, 0, static_cast<int16_t>(s.width - 1),
                          static_cast<int16_t>(s.height - 1), 1};
    update_clip();
    s.cp_x = 0;
    s.cp_y = 0;
    s.text = textsettingstype{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    s.arc = arccoordstype{};
}

// The order matters. The mode is set first, because the size and colour count are read back from
// the VGA, and active is set before reset_settings, which would otherwise leave the drawing
// pointer null.
void enter(const ModeInfo& m, int driver, int mode) {
    State& s = state();
    pc::vga().set_mode(m.bios);  // memory cleared, the standard colours, page 0 on display
    s.driver = driver;
    s.mode = mode;
    s.width = pc::vga().width();
    s.height = pc::vga().height();
    s.colors = pc::vga().colors();
    s.aspect_x = m.aspect_x;
    s.aspect_y = m.aspect_y;
    s.active = true;
    reset_settings();
}

}  // namespace

// The driver images: distinct bodies, so that no linker folds them into one address.
void EGAVGA_driver() {
    static volatile int calls = 0;
    calls = calls + 1;
}
void VGA256_driver() {
    static volatile int calls = 0;
    calls = calls + 2;
}

// Recognises a driver by its address and never calls it. The 256-colour driver may be registered
// before it is installed; the answer is then 11, the number it gets if it is installed first.
int registerbgidriver(void (*driver)()) {
    if (driver == &EGAVGA_driver) {
        egavga_registered = true;
        return VGA;
    }
    if (driver == &VGA256_driver) {
        vga256_registered = true;
        const int number = vga256_number();
        return number > 0 ? number : kFirstUserDriver;
    }
    set_error(grInvalidDriver);
    return grInvalidDriver;
}

int installuserdriver(const char* name, int (*detect)()) {
    (void)detect;  // only called by initgraph(DETECT), which never probes user drivers here
    if (name == nullptr || *name == '\0') {
        set_error(grInvalidDriver);
        return grInvalidDriver;
    }
    // Only the first eight characters count, in upper case, so "vga256" and "VGA256" share one
    // entry. The ninth byte stays zero and ends the string.
    char key[9] = {};
    for (int i = 0; i < 8 && name[i] != '\0'; ++i)
        key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    for (int i = 0; i < user_driver_count; ++i)
        if (std::strcmp(user_drivers[i], key) == 0) return kFirstUserDriver + i;
    if (user_driver_count == kMaxUserDrivers) {
        set_error(grError);
        return grError;
    }
    std::memcpy(user_drivers[user_driver_count], key, sizeof key);
    // The first name gets 11 and the tenth 20. Installing a known name again returned its old
    // number above, without using a slot.
    return kFirstUserDriver + user_driver_count++;
}

// Both drivers are linked into the program, so initgraph never looks for a driver file;
// registering them only records that the program did.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    (void)pathtodriver;
    pc::on_reset(closegraph);  // a machine put back to power-on finds the library closed
    if (graphdriver == nullptr || graphmode == nullptr) {
        set_error(grError);
        return;
    }
    // Failures from here on are reported both through graphresult and in *graphdriver. Every check
    // comes before enter, so a refused call leaves a mode that is already on as it was.
    int driver = *graphdriver;
    if (driver == DETECT) {
        driver = VGA;
        *graphdriver = VGA;
        *graphmode = VGAHI;
    }
    if (driver == VGA) {
        if (*graphmode < VGALO || *graphmode > VGAHI) {
            set_error(grInvalidMode);
            *graphdriver = grInvalidMode;
            return;
        }
        enter(kVgaModes[*graphmode], VGA, *graphmode);
        set_error(grOk);
        return;
    }
    if (driver >= kFirstUserDriver && driver < kFirstUserDriver + user_driver_count) {
        // Any name can be installed, but only VGA256 has a driver behind it; the others count as a
        // missing file.
        if (driver != vga256_number()) {
            set_error(grFileNotFound);
            *graphdriver = grFileNotFound;
            return;
        }
        if (*graphmode != 0) {
            set_error(grInvalidMode);
            *graphdriver = grInvalidMode;
            return;
        }
        enter(kVga256Mode, driver, 0);
        set_error(grOk);
        return;
    }
    // Reached by the built-in numbers other than VGA, such as CGA, and by user numbers that were
    // never handed out.
    set_error(grNotDetected);
    *graphdriver = grNotDetected;
}

void closegraph() {
    State& s = state();
    if (!s.active) return;
    // Cleared before reset_settings so that the drawing pointer becomes null. The 640 x 480,
    // 16-colour values must also be in place by then, as the viewport and default colours are
    // built from them.
    s.active = false;
    pc::vga().set_mode(pc::VideoMode::Text80x25);
    s.width = 640;
    s.height = 480;
    s.colors = 16;
    s.aspect_x = s.aspect_y = 10000;
    reset_settings();
}

// Reading clears the code, so a caller that needs it twice must keep it: a second call answers
// grOk.
int graphresult() {
    const int e = state().error;
    state().error = grOk;
    return e;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "(BGI) graphics not installed";
        case grNotDetected:
            return "Graphics hardware not detected";
        case grFileNotFound:
            return "Device driver file not found";
        case grInvalidDriver:
            return "Invalid device driver file";
        case grNoLoadMem:
            return "Not enough memory to load driver";
        case grNoScanMem:
            return "Out of memory in scan fill";
        case grNoFloodMem:
            return "Out of memory in flood fill";
        case grFontNotFound:
            return "Font file not found";
        case grNoFontMem:
            return "Not enough memory to load font";
        case grInvalidMode:
            return "Invalid graphics mode for selected driver";
        case grError:
            return "Graphics error";
        case grIOerror:
            return "Graphics I/O error";
        case grInvalidFont:
            return "Invalid font file";
        case grInvalidFontNum:
            return "Invalid font number";
        case grInvalidVersion:
            return "Invalid version number";
        default:
            return "Graphics error";
    }
}

int getgraphmode() {
    return state().mode;
}
int getmaxmode() {
    const State& s = state();
    return (s.active && s.colors == 256) ? 0 : VGAHI;
}
int getmaxcolor() {
    return state().colors - 1;
}

// ---- Colours ----------------------------------------------------------------------------

void setcolor(int color) {
    State& s = state();
    // The colour count is a power of two, so the mask wraps any number into range: with 16
    // colours, 17 becomes 1 and -1 becomes 15.
    s.color = color & (s.colors - 1);
}
int getcolor() {
    return state().color;
}

// The background is colour number 0: choosing a background colour loads palette entry 0
// with that colour's standard value, as the EGA/VGA driver does.
void setbkcolor(int color) {
    State& s = state();
    const int c = color & (s.colors - 1);
    s.bkcolor = c;
    if (!s.active) return;
    // Takes the standard colour, not the current palette entry, so earlier background changes
    // don't add up: choosing 1 and then 0 brings the standard entry 0 back.
    pc::vga().set_color(0, pc::Vga::default_palette()[c]);
}
int getbkcolor() {
    return state().bkcolor;
}

// ---- Line and fill settings ------------------------------------------------------------

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    // Indexed by line style, SOLID_LINE to DASHED_LINE. Bit 15 belongs to the first pixel of a
    // line and the pattern repeats every 16 pixels; 0xCCCC draws two pixels and skips two.
    static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xF878, 0xF8F8};
    State& s = state();
    // Everything is checked before anything is stored, so a refused call keeps the previous style
    // and thickness.
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        set_error(grError);
        return;
    }
    s.line_style = linestyle;
    s.thickness = thickness;
    if (linestyle == USERBIT_LINE) {
        s.user_line = static_cast<uint16_t>(upattern);
        s.line_pattern = s.user_line;
    } else {
        s.line_pattern = kPatterns[linestyle];
    }
}

void getlinesettings(linesettingstype* lineinfo) {
    if (lineinfo == nullptr) return;
    const State& s = state();
    lineinfo->linestyle = static_cast<int16_t>(s.line_style);
    // The pattern is reported only for a user style; the predefined styles answer 0, not their own
    // bits.
    lineinfo->upattern = s.line_style == USERBIT_LINE ? s.user_line : 0;
    lineinfo->thickness = static_cast<int16_t>(s.thickness);
}

void setwritemode(int mode) {
    // Other modes are ignored without recording an error.
    if (mode == COPY_PUT || mode == XOR_PUT) state().write_mode = mode;
}

void setfillstyle(int pattern, int color) {
    State& s = state();
    if (pattern < EMPTY_FILL || pattern >= USER_FILL) {  // USER_FILL only via setfillpattern
        set_error(grError);
        return;
    }
    s.fill_style = pattern;
    s.fill_color = color & (s.colors - 1);
}

void setfillpattern(const char* upattern, int color) {
    State& s = state();
    if (upattern == nullptr) {
        set_error(grError);
        return;
    }
    // Copies exactly eight bytes, zeros included, so the pattern is not a C string and the caller
    // may reuse its buffer.
    std::memcpy(s.user_fill, upattern, 8);
    s.fill_style = USER_FILL;
    s.fill_color = color & (s.colors - 1);
}

void getfillsettings(fillsettingstype* fillinfo) {
    if (fillinfo == nullptr) return;
    fillinfo->pattern = static_cast<int16_t>(state().fill_style);
    fillinfo->color = static_cast<int16_t>(state().fill_color);
}

void getfillpattern(char* pattern) {
    // Answers with the last user pattern even while a predefined style is in use; after a reset
    // that is all 0xFF.
    if (pattern != nullptr) std::memcpy(pattern, state().user_fill, 8);
}

// ---- Viewport, pages and the current position --------------------------------------------

void setviewport(int left, int top, int right, int bottom, int clip) {
    State& s = state();
    // Corners are inclusive screen coordinates. Keeping them on the screen matters beyond this
    // call: clearviewport writes the rectangle straight into the page without clipping. A refused
    // call keeps the old viewport and position.
    if (left < 0 || top < 0 || right >= s.width || bottom >= s.height || left > right ||
        top > bottom) {
        set_error(grError);
        return;
    }
    // Comparing clip with 0 before narrowing keeps a value such as 65536 meaning on; a plain cast
    // to 16 bits would make it 0.
    s.view = viewporttype{static_cast<int16_t>(left), static_cast<int16_t>(top),
                          static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                          static_cast<int16_t>(clip != 0)};
    update_clip();
    // The current position is relative to the viewport, so it returns to the new top left corner.
    s.cp_x = 0;
    s.cp_y = 0;
}

void getviewsettings(viewporttype* viewport) {
    if (viewport != nullptr) *viewport = state().view;
}

void setactivepage(int page) {
    State& s = state();
    if (!s.active || page < 0 || page >= pc::vga().pages()) return;
    // Page number and pointer must change together: drawing goes through the pointer, while
    // putpixel compares the number with the page on display to decide whether to report a change.
    s.active_page = page;
    s.draw = pc::vga().page(page);
}

void setvisualpage(int page) {
    State& s = state();
    if (!s.active) return;
    pc::vga().show_page(page);
}

int getmaxx() {
    return state().width - 1;
}
int getmaxy() {
    return state().height - 1;
}
int getx() {
    return state().cp_x;
}
int gety() {
    return state().cp_y;
}

// Positions are relative to the viewport and not clipped, so the point may lie off the screen.
// Graphics mode need not be on.
void moveto(int x, int y) {
    state().cp_x = x;
    state().cp_y = y;
}
void moverel(int dx, int dy) {
    State& s = state();
    // Added as unsigned because overflow of a signed int is undefined; a sum past the int range
    // wraps instead, as in linerel.
    s.cp_x = static_cast<int>(static_cast<unsigned>(s.cp_x) + static_cast<unsigned>(dx));
    s.cp_y = static_cast<int>(static_cast<unsigned>(s.cp_y) + static_cast<unsigned>(dy));
}

void getaspectratio(int* xasp, int* yasp) {
    if (xasp != nullptr) *xasp = state().aspect_x;
    if (yasp != nullptr) *yasp = state().aspect_y;
}

// ---- What hosts see: the VGA ------------------------------------------------------------

namespace bgi {

VideoView visible_page() {
    return pc::vga().visible();
}

const Rgb* palette() {
    return pc::vga().palette();
}

bool graphics_active() {
    return state().active;
}

// Asks the VGA and not the library's own mode number, so it also answers after closegraph has
// returned to text.
uint8_t bios_video_mode() {
    return static_cast<uint8_t>(pc::vga().mode());
}

}  // namespace bgi
