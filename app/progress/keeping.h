// A child's record as the drill's entry keeps it, in either build. In the window's build it
// is the SQLite file that --child keeps and --report reads (sqlite_store.h); in the page's, the
// browser's IndexedDB that ?child=NAME in the address keeps (&practice as --practice), with a
// "Progress" button beside the full-screen button that shows the report.
#pragma once

#include "app/command_line.h"

namespace progress {

// Starts keeping the record the command line (in the page: the address) asks for, and
// names the child in the window's or the page's title: "Sumbuddy – NAME". Without a child
// it does nothing. Call after the host is installed (its wall clock dates the cards) and
// before the first picture. The window's build tells standard error when the record cannot
// be kept; the page says a refused name in a line under the picture, and keeps nothing.
void keep_records(const command_line::Options& options);

// --report: writes the report (or, with --csv, the cards) and prints its path. Returns the
// exit status: 0, or 1 with one line on standard error. The page's report is its Progress
// button's: there the command line never asks for one.
int write_report(const command_line::Options& options);

}  // namespace progress
