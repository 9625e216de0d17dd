#include "gui/report.h"

#include <cstdio>
#include <string>

#include "host.h"

namespace toolkit {

namespace {

// Whatever its length: a path in the text may be long. In the language in force: the
// toolkit's catalog has the format (host::tr).
std::string vtext(const char* untranslated, va_list args) {
    const char* format = host::tr(untranslated);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (length <= 0) return {};
    std::string what(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(what.data(), what.size(), format, args);
    what.pop_back();
    return what;
}

}  // namespace

void vreport(const char* subject, const char* format, va_list args) {
    // One write, so that the line is not split by another thread's output.
    const std::string line =
        std::string(host::program().name) + ": " + subject + ": " + vtext(format, args) + "\n";
    std::fputs(line.c_str(), stderr);
}

std::string text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string what = vtext(format, args);
    va_end(args);
    return what;
}

void report(const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vreport(subject, format, args);
    va_end(args);
}

}  // namespace toolkit
