// A child's name as the record takes it: valid UTF-8 of 1 to 40 code points once spaces at
// either end are trimmed, with no control character (below U+0020, U+007F-U+009F) and no
// invisible or direction mark (U+200B-U+200F, U+202A-U+202E, U+2066-U+2069, U+FEFF). Any
// script and emoji are fine. A name is data: it never becomes part of a path or of SQL.
#pragma once

#include <string>
#include <string_view>

namespace progress {

// The trimmed name in *name, or the reason it is refused (a text of texts.h) in *why.
bool take_child_name(std::string_view raw, std::string* name, std::string* why);

}  // namespace progress
