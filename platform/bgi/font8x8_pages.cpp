// The default font's glyphs for the code pages beyond 437 (bgi/code_pages.h), keyed by
// Unicode and drawn in the font's own style: digits and capitals on rows 0 to 6, x-height on
// rows 2 to 6, descenders and the ogonek on row 7.
//
// A letter with a mark is made from its base letter and the mark: a small letter keeps its
// shape under a mark on rows 0 and 1; a capital is pressed into rows 2 to 6 (five of its
// seven rows) under the mark, as 437's own capitals with marks are. Letters that are not a
// base letter with a mark (Cyrillic, the stroked and the hooked ones) are drawn here whole.
#include <cstdint>

#include "bgi/font8x8_pages.h"

namespace bgi::detail {
namespace {

// Builds the 8 x 8 bitmap of one Unicode character from constant tables searched in a fixed order.
// Letters that can borrow a Latin shape are copied as they are, those with their own art are
// turned from text into bits, and the rest are assembled from a base letter and a mark. The Latin
// shapes come through a function the caller passes in, so this code holds no ASCII glyphs itself.
// Nothing is cached or changed between calls: each lookup scans the tables again and writes its
// result straight into the caller's eight bytes.
enum class Mark : uint8_t {
    // The order here must match the rows of kMarkArt, because page_glyph uses the enumerator's
    // value as the index: acute is 0 and picks the first pair, ogonek is 11 and picks the last. A
    // mark added or moved in one place has to be added or moved in the other, or letters get the
    // wrong accent.
    acute,
    grave,
    circumflex,
    diaeresis,
    tilde,
    ring,
    caron,
    dot,
    double_acute,
    breve,
    // This one and ogonek attach below the letter. page_glyph tests for the two by name, so
    // another mark that hangs below has to be added to that test too, or it would be drawn on rows
    // 0 and 1.
    cedilla,
    ogonek
};

// Two rows above a letter.
// clang-format off
constexpr const char* kMarkArt[][2] = {
    {"....XX..", "...XX..."},  // acute
    {".XX.....", "..XX...."},  // grave
    {"..XXX...", ".XX.XX.."},  // circumflex
    {".XX..XX.", "........"},  // diaeresis
    {".XXX.XX.", "XX.XXX.."},  // tilde
    {"..XXX...", "..X.X..."},  // ring
    {".XX.XX..", "..XXX..."},  // caron
    {"...XX...", "........"},  // dot
    {"..XX.XX.", ".XX.XX.."},  // double acute
    {".X...X..", "..XXX..."},  // breve
    {"...XX...", "..XX...."},  // cedilla (row 7 and below: only its first row is drawn)
    {"....XX..", ".....XX."},  // ogonek (row 7)
};
// clang-format on

struct Composed {
    char16_t unicode;
    // Passed to the caller's glyph function, and its case also picks the way the mark is fitted:
    // 'A' to 'Z' are pressed, 'i' and 'l' lose their top two rows, and other letters have the mark
    // added to theirs.
    char base;
    Mark mark;
};

// Searched last and from the top, so an entry here has no effect if its character is also in
// kLookAlikes or kDrawn, and the first of two equal entries wins. The order of the entries does
// not matter otherwise. Cyrillic letters may use a Latin base, as the two with a diaeresis do in
// each case.
constexpr Composed kComposed[] = {
    // Capitals
    {u'À', 'A', Mark::grave},
    {u'Á', 'A', Mark::acute},
    {u'Â', 'A', Mark::circumflex},
    {u'Ã', 'A', Mark::tilde},
    {u'Ă', 'A', Mark::breve},
    {u'Ą', 'A', Mark::ogonek},
    {u'Ć', 'C', Mark::acute},
    {u'Č', 'C', Mark::caron},
    {u'Ď', 'D', Mark::caron},
    {u'È', 'E', Mark::grave},
    {u'Ê', 'E', Mark::circumflex},
    {u'Ë', 'E', Mark::diaeresis},
    {u'Ě', 'E', Mark::caron},
    {u'Ę', 'E', Mark::ogonek},
    {u'Ì', 'I', Mark::grave},
    {u'Í', 'I', Mark::acute},
    {u'Î', 'I', Mark::circumflex},
    {u'Ï', 'I', Mark::diaeresis},
    {u'Ĺ', 'L', Mark::acute},
    {u'Ľ', 'L', Mark::caron},
    {u'Ń', 'N', Mark::acute},
    {u'Ň', 'N', Mark::caron},
    {u'Ò', 'O', Mark::grave},
    {u'Ó', 'O', Mark::acute},
    {u'Ô', 'O', Mark::circumflex},
    {u'Õ', 'O', Mark::tilde},
    {u'Ő', 'O', Mark::double_acute},
    {u'Ŕ', 'R', Mark::acute},
    {u'Ř', 'R', Mark::caron},
    {u'Ś', 'S', Mark::acute},
    {u'Š', 'S', Mark::caron},
    {u'Ş', 'S', Mark::cedilla},
    {u'Ť', 'T', Mark::caron},
    {u'Ţ', 'T', Mark::cedilla},
    {u'Ù', 'U', Mark::grave},
    {u'Ú', 'U', Mark::acute},
    {u'Û', 'U', Mark::circumflex},
    {u'Ů', 'U', Mark::ring},
    {u'Ű', 'U', Mark::double_acute},
    {u'Ý', 'Y', Mark::acute},
    {u'Ź', 'Z', Mark::acute},
    {u'Ż', 'Z', Mark::dot},
    {u'Ž', 'Z', Mark::caron},
    {u'Ё', 'E', Mark::diaeresis},
    {u'Ї', 'I', Mark::diaeresis},
    // Small letters
    {u'ã', 'a', Mark::tilde},
    {u'ă', 'a', Mark::breve},
    {u'ą', 'a', Mark::ogonek},
    {u'ć', 'c', Mark::acute},
    {u'č', 'c', Mark::caron},
    {u'ę', 'e', Mark::ogonek},
    {u'ě', 'e', Mark::caron},
    {u'ĺ', 'l', Mark::acute},
    {u'ń', 'n', Mark::acute},
    {u'ň', 'n', Mark::caron},
    {u'õ', 'o', Mark::tilde},
    {u'ő', 'o', Mark::double_acute},
    {u'ŕ', 'r', Mark::acute},
    {u'ř', 'r', Mark::caron},
    {u'ś', 's', Mark::acute},
    {u'š', 's', Mark::caron},
    {u'ş', 's', Mark::cedilla},
    {u'ţ', 't', Mark::cedilla},
    {u'ů', 'u', Mark::ring},
    {u'ű', 'u', Mark::double_acute},
    {u'ý', 'y', Mark::acute},
    {u'ź', 'z', Mark::acute},
    {u'ż', 'z', Mark::dot},
    {u'ž', 'z', Mark::caron},
    {u'ё', 'e', Mark::diaeresis},
    {u'ї', 'i', Mark::diaeresis},
    {u'ì', 'i', Mark::grave},
};

// A character whose whole bitmap is spelled out as text, taking nothing from the ASCII font. It
// also suits letters whose mark does not fit the common scheme, such as the small l, t and d whose
// caron is drawn as a stroke at the right.
struct Drawn {
    char16_t unicode;
    // Row 0 first, leftmost pixel first. Each entry needs all eight strings, and each string eight
    // characters: a row left out would be a null pointer, and row_bits reads eight characters
    // without looking for the end of the string.
    const char* art[8];
};

// clang-format off
constexpr Drawn kDrawn[] = {
    {u'Ł', {"XX......", "XX......", "XX.XX...", "XXXX....", "XXX.....", "XX......", "XXXXXXX.", "........"}},
    {u'ł', {"..XXX...", "...XX...", "...XXX..", "..XXX...", ".XXX....", "...XX...", "..XXXX..", "........"}},
    {u'ľ', {"..XXX.X.", "...XX.X.", "...XX...", "...XX...", "...XX...", "...XX...", "..XXXX..", "........"}},
    {u'ť', {"...X..X.", "..XX..X.", "XXXXXX..", "..XX....", "..XX....", "..XX.XX.", "...XXX..", "........"}},
    {u'ď', {"....XX.X", ".....X.X", ".XXXXX..", "XX..XX..", "XX..XX..", "XX..XX..", ".XXX.XX.", "........"}},
    {u'Đ', {"XXXXX...", "XX..XX..", "XX...XX.", "XXXX.XX.", "XX...XX.", "XX..XX..", "XXXXX...", "........"}},
    {u'đ', {"....XX..", "...XXXX.", ".XXXXX..", "XX..XX..", "XX..XX..", "XX..XX..", ".XXX.XX.", "........"}},
    {u'Ð', {"XXXXX...", "XX..XX..", "XX...XX.", "XXXX.XX.", "XX...XX.", "XX..XX..", "XXXXX...", "........"}},
    {u'ð', {".XX.X...", "..XX....", ".X.XX...", ".XXXXX..", "XX...XX.", "XX...XX.", ".XXXXX..", "........"}},
    {u'ø', {"........", "......X.", ".XXXXX..", "XX..XXX.", "XX.X.XX.", "XXX..XX.", ".XXXXX..", "X......."}},
    {u'Ø', {".XXXX.X.", "XX..XX..", "XX.XXXX.", "XX.X.XX.", "XXXX.XX.", ".XX..XX.", "X.XXXX..", "........"}},
    {u'ı', {"........", "........", "..XXX...", "...XX...", "...XX...", "...XX...", "..XXXX..", "........"}},
    {u'þ', {"XX......", "XX......", "XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "XX......", "XX......"}},
    {u'Þ', {"XX......", "XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "XX......", "XX......", "........"}},
    {u'×', {"........", "XX...XX.", ".XX.XX..", "..XXX...", ".XX.XX..", "XX...XX.", "........", "........"}},
    {u'®', {".XXXXX..", "X.....X.", "X.XXX.X.", "X.X.X.X.", "X.XX..X.", "X.X.X.X.", ".XXXXX..", "........"}},
    {u'©', {".XXXXX..", "X.....X.", "X.XXX.X.", "X.X...X.", "X.XXX.X.", "X.....X.", ".XXXXX..", "........"}},
    {u'¤', {"........", "X.....X.", ".XXXXX..", ".X...X..", ".X...X..", ".XXXXX..", "X.....X.", "........"}},
    {u'¦', {"...XX...", "...XX...", "...XX...", "........", "...XX...", "...XX...", "...XX...", "........"}},
    {u'¯', {"XXXXXXX.", "........", "........", "........", "........", "........", "........", "........"}},
    {u'´', {"....XX..", "...XX...", "........", "........", "........", "........", "........", "........"}},
    {u'¨', {".XX..XX.", "........", "........", "........", "........", "........", "........", "........"}},
    {u'¸', {"........", "........", "........", "........", "........", "........", "...XX...", "..XX...."}},
    {u'˛', {"........", "........", "........", "........", "........", "........", "....XX..", ".....XX."}},
    {u'˝', {"..XX.XX.", ".XX.XX..", "........", "........", "........", "........", "........", "........"}},
    {u'ˇ', {".XX.XX..", "..XXX...", "........", "........", "........", "........", "........", "........"}},
    {u'˘', {".X...X..", "..XXX...", "........", "........", "........", "........", "........", "........"}},
    {u'˙', {"...XX...", "........", "........", "........", "........", "........", "........", "........"}},
    {u'\u00AD', {"........", "........", "........", "XXXXXX..", "........", "........", "........", "........"}},
    {u'‗', {"........", "........", "........", "........", "........", "........", "XXXXXXXX", "XXXXXXXX"}},
    {u'¹', {"..XX....", ".XXX....", "..XX....", "..XX....", ".XXXX...", "........", "........", "........"}},
    {u'³', {".XXXX...", "....XX..", "..XXX...", "....XX..", ".XXXX...", "........", "........", "........"}},
    {u'¾', {"XX...XX.", ".X..XX..", "XX.XX...", "..XX.X..", ".XX.XX..", "XX.XXXX.", "X....X..", "........"}},
    {u'¶', {".XXXXXX.", "XXXX.XX.", "XXXX.XX.", ".XXX.XX.", "...X.XX.", "...X.XX.", "...X.XX.", "........"}},
    {u'§', {"..XXXX..", ".XX.....", "..XXX...", ".XX.XX..", "..XXX...", "....XX..", ".XXXX...", "........"}},
    {u'№', {"XX..X...", "XXX.X...", "XXXXX.XX", "XX.XX.XX", "XX..X.XX", "XX..X...", "XX..X.XX", "........"}},
    // Cyrillic capitals that are not Latin ones
    {u'Б', {"XXXXXXX.", "XX......", "XX......", "XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "........"}},
    {u'Г', {"XXXXXXX.", "XX......", "XX......", "XX......", "XX......", "XX......", "XX......", "........"}},
    {u'Ґ', {"......X.", "XXXXXXX.", "XX......", "XX......", "XX......", "XX......", "XX......", "........"}},
    {u'Д', {"..XXXX..", ".XX.XX..", ".XX.XX..", ".XX.XX..", ".XX.XX..", "XXXXXXX.", "XX...XX.", "X.....X."}},
    {u'Є', {"..XXXX..", ".XX..XX.", "XX......", "XXXXX...", "XX......", ".XX..XX.", "..XXXX..", "........"}},
    {u'Ж', {"XX.X.XX.", "XX.X.XX.", ".XXXXX..", "..XXX...", ".XXXXX..", "XX.X.XX.", "XX.X.XX.", "........"}},
    {u'З', {".XXXXX..", "XX...XX.", ".....XX.", "..XXXX..", ".....XX.", "XX...XX.", ".XXXXX..", "........"}},
    {u'И', {"XX...XX.", "XX...XX.", "XX..XXX.", "XX.XXXX.", "XXXX.XX.", "XXX..XX.", "XX...XX.", "........"}},
    {u'Й', {".X...X..", "XX.X.XX.", "XX..XXX.", "XX.XXXX.", "XXXX.XX.", "XXX..XX.", "XX...XX.", "........"}},
    {u'Л', {"..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "XX...XX.", "........"}},
    {u'П', {"XXXXXXX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "........"}},
    {u'У', {"XX...XX.", "XX...XX.", "XX...XX.", ".XXXXXX.", ".....XX.", "XX...XX.", ".XXXXX..", "........"}},
    {u'Ф', {"..XXX...", ".XXXXX..", "XX.X.XX.", "XX.X.XX.", ".XXXXX..", "..XXX...", "...X....", "........"}},
    {u'Ц', {"XX..XX..", "XX..XX..", "XX..XX..", "XX..XX..", "XX..XX..", "XX..XX..", "XXXXXXX.", "......X."}},
    {u'Ч', {"XX...XX.", "XX...XX.", "XX...XX.", ".XXXXXX.", ".....XX.", ".....XX.", ".....XX.", "........"}},
    {u'Ш', {"XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XXXXXXX.", "........"}},
    {u'Щ', {"XX.X.X..", "XX.X.X..", "XX.X.X..", "XX.X.X..", "XX.X.X..", "XX.X.X..", "XXXXXXX.", "......X."}},
    {u'Ъ', {"XXX.....", ".XX.....", ".XX.....", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
    {u'Ы', {"XX...XX.", "XX...XX.", "XX...XX.", "XXXX.XX.", "XX.XXXX.", "XX.XXXX.", "XXXX.XX.", "........"}},
    {u'Ь', {"XX......", "XX......", "XX......", "XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "........"}},
    {u'Э', {".XXXX...", "XX..XX..", "......X.", "..XXXXX.", "......X.", "XX..XX..", ".XXXX...", "........"}},
    {u'Ю', {"XX..XX..", "XX.X.XX.", "XX.X.XX.", "XXXX.XX.", "XX.X.XX.", "XX.X.XX.", "XX..XX..", "........"}},
    {u'Я', {".XXXXXX.", "XX...XX.", "XX...XX.", ".XXXXXX.", "..XX.XX.", ".XX..XX.", "XX...XX.", "........"}},
    // Cyrillic small letters that are not Latin ones
    {u'б', {".....XX.", ".XXXX...", "XX......", "XXXXXX..", "XX...XX.", "XX...XX.", ".XXXXX..", "........"}},
    {u'в', {"........", "........", "XXXXXX..", "XX...XX.", "XXXXXX..", "XX...XX.", "XXXXXX..", "........"}},
    {u'г', {"........", "........", "XXXXXX..", "XX......", "XX......", "XX......", "XX......", "........"}},
    {u'ґ', {"........", ".....X..", "XXXXXX..", "XX......", "XX......", "XX......", "XX......", "........"}},
    {u'д', {"........", "........", "..XXXX..", ".XX.XX..", ".XX.XX..", ".XX.XX..", "XXXXXXX.", "XX...XX."}},
    {u'є', {"........", "........", ".XXXXX..", "XX......", "XXXXX...", "XX......", ".XXXXX..", "........"}},
    {u'ж', {"........", "........", "XX.X.XX.", ".XXXXX..", "..XXX...", ".XXXXX..", "XX.X.XX.", "........"}},
    {u'з', {"........", "........", ".XXXXX..", ".....XX.", "..XXXX..", ".....XX.", ".XXXXX..", "........"}},
    {u'и', {"........", "........", "XX...XX.", "XX..XXX.", "XX.XXXX.", "XXXX.XX.", "XX...XX.", "........"}},
    {u'й', {".X...X..", "..XXX...", "XX...XX.", "XX..XXX.", "XX.XXXX.", "XXXX.XX.", "XX...XX.", "........"}},
    {u'к', {"........", "........", "XX..XX..", "XX.XX...", "XXXX....", "XX.XX...", "XX..XX..", "........"}},
    {u'л', {"........", "........", "..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "XX...XX.", "........"}},
    {u'м', {"........", "........", "XX...XX.", "XXX.XXX.", "XX.X.XX.", "XX...XX.", "XX...XX.", "........"}},
    {u'н', {"........", "........", "XX...XX.", "XX...XX.", "XXXXXXX.", "XX...XX.", "XX...XX.", "........"}},
    {u'п', {"........", "........", "XXXXXX..", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "........"}},
    {u'т', {"........", "........", "XXXXXX..", "..XX....", "..XX....", "..XX....", "..XX....", "........"}},
    {u'ф', {"...X....", "...X....", ".XXXXX..", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", ".XXXXX..", "...X...."}},
    {u'ц', {"........", "........", "XX..XX..", "XX..XX..", "XX..XX..", "XX..XX..", "XXXXXXX.", "......X."}},
    {u'ч', {"........", "........", "XX...XX.", "XX...XX.", ".XXXXXX.", ".....XX.", ".....XX.", "........"}},
    {u'ш', {"........", "........", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XX.X.XX.", "XXXXXXX.", "........"}},
    {u'щ', {"........", "........", "XX.X.X..", "XX.X.X..", "XX.X.X..", "XX.X.X..", "XXXXXXX.", "......X."}},
    {u'ъ', {"........", "........", "XXX.....", ".XX.....", ".XXXXX..", ".XX..XX.", ".XXXXX..", "........"}},
    {u'ы', {"........", "........", "XX...XX.", "XX...XX.", "XXXX.XX.", "XX.XXXX.", "XXXX.XX.", "........"}},
    {u'ь', {"........", "........", "XX......", "XX......", "XXXXXX..", "XX...XX.", "XXXXXX..", "........"}},
    {u'э', {"........", "........", "XXXXX...", ".....XX.", "..XXXXX.", ".....XX.", "XXXXX...", "........"}},
    {u'ю', {"........", "........", "XX..XX..", "XX.X.XX.", "XXXX.XX.", "XX.X.XX.", "XX..XX..", "........"}},
    {u'я', {"........", "........", ".XXXXXX.", "XX...XX.", ".XXXXXX.", ".XX..XX.", "XX...XX.", "........"}},
};
// clang-format on

// Cyrillic letters drawn as the Latin letters they look like.
struct LookAlike {
    char16_t unicode;
    // An ASCII letter, whose glyph is copied with all eight rows unchanged, so a change to that
    // Latin glyph changes the Cyrillic letter as well.
    char latin;
};
// Only letters whose shape matches in the same case belong here. Capital 'В' borrows 'B', but
// small 'в' is a small capital rather than a 'b' and so has its own art in kDrawn; the same goes
// for the small forms of К, М, Н and Т.
constexpr LookAlike kLookAlikes[] = {
    {u'А', 'A'}, {u'В', 'B'}, {u'Е', 'E'}, {u'І', 'I'}, {u'К', 'K'}, {u'М', 'M'}, {u'Н', 'H'},
    {u'О', 'O'}, {u'Р', 'P'}, {u'С', 'C'}, {u'Т', 'T'}, {u'Х', 'X'}, {u'а', 'a'}, {u'е', 'e'},
    {u'і', 'i'}, {u'о', 'o'}, {u'р', 'p'}, {u'с', 'c'}, {u'у', 'y'}, {u'х', 'x'},
};

// Packs one row of art into a byte with the leftmost pixel in bit 7, the layout glyph rows use.
// "....XX.." sets 0x08 and 0x04 and gives 0x0C; ".XX..XX." gives 0x66. Only a capital 'X' sets a
// pixel, and any other character leaves it blank.
uint8_t row_bits(const char* art) {
    uint8_t bits = 0;
    for (int x = 0; x < 8; ++x)
        if (art[x] == 'X') bits = static_cast<uint8_t>(bits | (0x80 >> x));
    return bits;
}

// The five rows a capital keeps under a mark.
void press_capital(char base, const uint8_t* full, uint8_t* out) {
    // Source rows in the order they are stacked. By default rows 2 and 4 are dropped, which keeps
    // the top, the middle (row 3) and the bottom of a seven-row capital. Each of the three choices
    // keeps rows 0 and 6, so the letter's outer edges survive.
    int keep[5] = {0, 1, 3, 5, 6};
    // 'A' gives up rows 3 and 5 instead, so its rows 0, 1, 2, 4 and 6 land on rows 2 to 6 of the
    // result.
    if (base == 'A') {
        const int a[5] = {0, 1, 2, 4, 6};
        for (int i = 0; i < 5; ++i) keep[i] = a[i];
    } else if (base == 'S' || base == 'N' || base == 'Z') {
        // These letters give up rows 1 and 5 and keep rows 2, 3 and 4 together, because their
        // middle stroke slants across those rows and would break if one were missing.
        const int s[5] = {0, 2, 3, 4, 6};
        for (int i = 0; i < 5; ++i) keep[i] = s[i];
    }
    // Writes rows 2 to 6 only; rows 0, 1 and 7 are left to the caller. `full` and `out` must be
    // different arrays: in a shared one, out[3] would already be overwritten with row 1 by the
    // time row 3 is read for out[4].
    for (int i = 0; i < 5; ++i) out[2 + i] = full[keep[i]];
}

}  // namespace

// Returns true with all eight rows of `out` written, or false with `out` untouched, so the caller
// can fall back on something else. `out` is really a pointer, so the compiler does not check that
// eight bytes are there. `ascii_glyph` must return eight rows laid out as row_bits makes them,
// since the two are combined bit by bit. The tables hold 16-bit characters, so a code point above
// 0xFFFF matches nothing.
bool page_glyph(char32_t c, const uint8_t* (*ascii_glyph)(unsigned char), uint8_t out[8]) {
    for (const LookAlike& l : kLookAlikes) {
        if (l.unicode != c) continue;
        const uint8_t* g = ascii_glyph(static_cast<unsigned char>(l.latin));
        for (int r = 0; r < 8; ++r) out[r] = g[r];
        return true;
    }
    // The art is converted on each call, one row_bits call per row.
    for (const Drawn& d : kDrawn) {
        if (d.unicode != c) continue;
        for (int r = 0; r < 8; ++r) out[r] = row_bits(d.art[r]);
        return true;
    }
    // Reached only by characters that neither table above holds.
    for (const Composed& k : kComposed) {
        if (k.unicode != c) continue;
        const uint8_t* g = ascii_glyph(static_cast<unsigned char>(k.base));
        const bool capital = k.base >= 'A' && k.base <= 'Z';
        // An enum class does not convert to an index by itself, hence the cast. `mark` then points
        // at the pair of strings for the upper and the lower row.
        const char* const* mark = kMarkArt[static_cast<int>(k.mark)];
        // Starts from the whole base letter, so the branches below need to change only some rows.
        // Row 7 of a letter with its mark on top, and rows 2 to 6 of a small one, come from this
        // copy.
        for (int r = 0; r < 8; ++r) out[r] = g[r];
        // Handled before the capital test so that letters such as 'Ą' and 'Ş' keep their full
        // height: the mark needs no room at the top.
        if (k.mark == Mark::cedilla || k.mark == Mark::ogonek) {
            // Only the first row of the mark fits in the cell. It is added to row 7 rather than
            // replacing it, so any pixels the base letter has there stay. For 'Ę' this adds 0x0C,
            // for 'Ş' 0x18.
            out[7] = static_cast<uint8_t>(out[7] | row_bits(mark[0]));
            return true;
        }
        if (capital) {
            // Reads from `g`, not from the copy in `out`, which it overwrites as it goes. For 'Ń',
            // rows 0, 2, 3, 4 and 6 of 'N' become rows 2 to 6.
            press_capital(k.base, g, out);
            // Replaces the rows instead of adding to them, because they still hold the unpressed
            // letter's top from the copy above. A mark with a blank second row therefore clears
            // row 1 and leaves a gap: 'Ё' gets 0x66 in row 0 and 0 in row 1.
            out[0] = row_bits(mark[0]);
            out[1] = row_bits(mark[1]);
        } else if (k.base == 'i' || k.base == 'l') {
            out[0] = row_bits(mark[0]);  // the dot or the ascender gives way to the mark
            // Replaced even when the mark's second row is blank. For 'ї' row 0 becomes 0x66 and
            // row 1 becomes 0, so nothing of the single dot is left between the two new ones and
            // the stem.
            out[1] = row_bits(mark[1]);
            if (k.base == 'i') out[2] = g[2];
        } else {
            // Added to what the base letter already has in these rows, so no part of it is lost;
            // for 'ż' the dot adds 0x18 to row 0 and nothing to row 1.
            out[0] = static_cast<uint8_t>(out[0] | row_bits(mark[0]));
            out[1] = static_cast<uint8_t>(out[1] | row_bits(mark[1]));
        }
        return true;
    }
    // No table has the character. `out` has not been written at this point, because each loop
    // writes only after a match and then returns.
    return false;
}

}  // namespace bgi::detail
