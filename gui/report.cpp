#include "gui/report.h"

#include <cstdio>
#include <string>

#include "host.h"

namespace toolkit {

void vreport(const char* subject, const char* format, va_list args) {
    char what[160];
    // In the language in force: the toolkit's catalog has the format (host::tr).
    std::vsnprintf(what, sizeof what, host::tr(format), args);
    // One write, so that the line is not split by another thread's output.
    const std::string line =
        std::string(host::program().name) + ": " + subject + ": " + what + "\n";
    std::fputs(line.c_str(), stderr);
}

void report(const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vreport(subject, format, args);
    va_end(args);
}

}  // namespace toolkit
