// A child's record in the window's build: the SQLite file that --child keeps, the window's
// title that names the child, and --report. main calls these after the command line.
#pragma once

#include "app/command_line.h"

namespace progress {

// "Sumbuddy – NAME" with --child; nullptr (the program's name) without.
const char* window_title(const command_line::Options& options);
// With --child, opens the child's record (telling standard error when it cannot be kept)
// and keeps it until the program ends. Without it, does nothing. Call after the host is
// installed (its wall clock dates the cards).
void keep_records(const command_line::Options& options);
// --report: writes the report (or, with --csv, the cards) and prints its path. Returns the
// exit status: 0, or 1 with one line on standard error.
int write_report(const command_line::Options& options);

}  // namespace progress
