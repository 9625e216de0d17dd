// The graphics library: a software rasteriser behind the classic PC graphics API.
//
// Video memory is one byte a pixel (a colour number) for every page of the current mode.
// All names live at global scope so that the toolkit reads like ordinary graphics code.
// Every call is safe before initgraph and after closegraph: queries answer with the
// values of an unset library (a 640 x 480 screen, full-screen viewport) and drawing does
// nothing.
#pragma once

#include <cstdint>

// ---- Drivers, modes and results -------------------------------------------------------

enum graphics_drivers : int16_t {
    DETECT = 0,
    CGA = 1,
    MCGA = 2,
    EGA = 3,
    EGA64 = 4,
    EGAMONO = 5,
    IBM8514 = 6,
    HERCMONO = 7,
    ATT400 = 8,
    VGA = 9,
    PC3270 = 10,
};

enum graphics_modes : int16_t {
    VGALO = 0,   // 640 x 200, 16 colours, 4 pages
    VGAMED = 1,  // 640 x 350, 16 colours, 2 pages
    VGAHI = 2,   // 640 x 480, 16 colours, 2 pages (the second never displayed)
};

enum graphics_errors : int16_t {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

// Driver images linked into the program; pass them to registerbgidriver.
void EGAVGA_driver();  // the 16-colour EGA/VGA driver
void VGA256_driver();  // the 320 x 200 256-colour driver (install with installuserdriver)

int registerbgidriver(void (*driver)());
// Returns the driver number to pass to initgraph, or a negative error.
int installuserdriver(const char* name, int (*detect)());
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
int graphresult();  // the last error, then grOk
const char* grapherrormsg(int errorcode);
int getgraphmode();
int getmaxmode();
int getmaxcolor();

// ---- Colours --------------------------------------------------------------------------

enum COLORS : int16_t {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHTGRAY = 7,
    DARKGRAY = 8,
    LIGHTBLUE = 9,
    LIGHTGREEN = 10,
    LIGHTCYAN = 11,
    LIGHTRED = 12,
    LIGHTMAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();

// ---- Lines ----------------------------------------------------------------------------

enum line_styles : int16_t {
    SOLID_LINE = 0,
    DOTTED_LINE = 1,
    CENTER_LINE = 2,
    DASHED_LINE = 3,
    USERBIT_LINE = 4,
};

enum line_widths : int16_t {
    NORM_WIDTH = 1,
    THICK_WIDTH = 3,
};

enum putimage_ops : int16_t {
    COPY_PUT = 0,
    XOR_PUT = 1,
    OR_PUT = 2,
    AND_PUT = 3,
    NOT_PUT = 4,
};

struct linesettingstype {
    int16_t linestyle;
    uint16_t upattern;
    int16_t thickness;
};

void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(linesettingstype* lineinfo);
// Lines and rectangles: COPY_PUT or XOR_PUT.
void setwritemode(int mode);

// ---- Fills ----------------------------------------------------------------------------

enum fill_patterns : int16_t {
    EMPTY_FILL = 0,       // background colour
    SOLID_FILL = 1,       // fill colour
    LINE_FILL = 2,        // ---
    LTSLASH_FILL = 3,     // ///
    SLASH_FILL = 4,       // /// thick
    BKSLASH_FILL = 5,     // \\\ thick
    LTBKSLASH_FILL = 6,   // \\\.
    HATCH_FILL = 7,       // light hatch
    XHATCH_FILL = 8,      // heavy cross hatch
    INTERLEAVE_FILL = 9,  // interleaving lines
    WIDE_DOT_FILL = 10,   // widely spaced dots
    CLOSE_DOT_FILL = 11,  // closely spaced dots
    USER_FILL = 12,       // the pattern given to setfillpattern
};

struct fillsettingstype {
    int16_t pattern;
    int16_t color;
};

void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color);  // 8 bytes, row 0 first, bit 7 leftmost
void getfillsettings(fillsettingstype* fillinfo);
void getfillpattern(char* pattern);

// ---- Viewport and pages ---------------------------------------------------------------

struct viewporttype {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
    int16_t clip;
};

void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* viewport);
void clearviewport();
void cleardevice();
void setactivepage(int page);
void setvisualpage(int page);

int getmaxx();
int getmaxy();
int getx();
int gety();

// ---- Drawing --------------------------------------------------------------------------

void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
void pieslice(int x, int y, int stangle, int endangle, int radius);
void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
// Fills the region around (x, y) bounded by `border` with the current fill pattern.
void floodfill(int x, int y, int border);

struct arccoordstype {
    int16_t x;
    int16_t y;
    int16_t xstart;
    int16_t ystart;
    int16_t xend;
    int16_t yend;
};
void getarccoords(arccoordstype* arccoords);
void getaspectratio(int* xasp, int* yasp);

// ---- Text -----------------------------------------------------------------------------

enum font_names : int16_t {
    DEFAULT_FONT = 0,  // our 8 x 8 bitmap font, code page 437
    TRIPLEX_FONT = 1,
    SMALL_FONT = 2,
    SANS_SERIF_FONT = 3,
    GOTHIC_FONT = 4,
};

enum text_directions : int16_t {
    HORIZ_DIR = 0,
    VERT_DIR = 1,
};

enum text_just : int16_t {
    LEFT_TEXT = 0,
    CENTER_TEXT = 1,
    RIGHT_TEXT = 2,
    BOTTOM_TEXT = 0,
    TOP_TEXT = 2,
};

struct textsettingstype {
    int16_t font;
    int16_t direction;
    int16_t charsize;
    int16_t horiz;
    int16_t vert;
};

void settextstyle(int font, int direction, int charsize);
void gettextsettings(textsettingstype* texttypeinfo);
void settextjustify(int horiz, int vert);
int textwidth(const char* textstring);
int textheight(const char* textstring);
void outtextxy(int x, int y, const char* textstring);
void outtext(const char* textstring);  // at the current position, which then moves on

// ---- Image blocks ---------------------------------------------------------------------

// Bytes to allocate for the block of a rectangle; 0 when the size does not fit 16 bits.
uint16_t imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Draws a block. When the block came from farmalloc, the library knows how many bytes lie
// behind it and never reads past them, whatever the header says.
void putimage(int left, int top, const void* bitmap, int op);
