// The toolkit's one way of saying what went wrong with a file or a widget: one line on
// standard error, "<program>: <subject>: <what>", after the name the program gave itself
// when it installed its host, in the language in force (the format is looked up in the
// toolkit's catalog). Nothing is reported to the caller.
#pragma once

#include <cstdarg>
#include <string>

namespace toolkit {

void report(const char* subject, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vreport(const char* subject, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
// The text of a format and its values, for a report made elsewhere.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace toolkit
