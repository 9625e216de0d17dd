// A child's record in the browser's build: ?child=NAME in the page's address keeps NAME's
// record in the browser's IndexedDB (&practice as --practice), the page's title names the
// child, and a "Progress" button beside the full-screen button shows the report.
#pragma once

namespace progress {

// "Sumbuddy – NAME" with a valid ?child=NAME; nullptr (the program's name) without.
const char* page_title();
// With ?child=NAME, reads the child's record and keeps it from now on, and adds the
// Progress button; without it, does nothing. A name that is refused is said in a line
// under the picture, and nothing is kept. Call after the host is installed.
void keep_records_in_page();

}  // namespace progress
