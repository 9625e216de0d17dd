// The toolkit, the one header a program includes: graphics modes, the mouse cursor, graphic
// text, keyboard/timing/string utilities, the widget family rooted in Point (icons, animated
// icons, panels, bevels, bitmaps, buttons, check boxes, radio buttons, the OK box, windows),
// the pull-down menus, the text entry field, random numbers and the sound queue. Each family
// has a header of its own, which also compiles alone.
//
// Coordinates, sizes and colours are 16-bit; tick counts are 32-bit BIOS ticks (about 18.2 a
// second, back to 0 at midnight).
#pragma once

#include "bgi/graphics.h"
#include "gui/bitmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/colorbutton.h"
#include "gui/graphic_text.h"
#include "gui/icon.h"
#include "gui/menu.h"
#include "gui/mouse_cursor.h"
#include "gui/okbox.h"
#include "gui/panel.h"
#include "gui/point.h"
#include "gui/random.h"
#include "gui/screen.h"
#include "gui/sound_queue.h"
#include "gui/text_field.h"
#include "gui/toolkit_state.h"
#include "gui/utilities.h"
#include "gui/window.h"
#include "pc/dos.h"
