// Opening the files the toolkit reads and writes: pictures that come with the program, and
// the files a program saves for itself.
//
// Only regular files are opened, and an open never blocks: a FIFO, a device or a folder
// under a file's name is refused like a damaged file instead of hanging the program. For
// pictures, a name without a folder is looked up in the current folder first, then in the
// folder the program's data was installed in.
#pragma once

#include <cstdio>
#include <string>

namespace data_file {

enum class Fault {
    none,
    not_found,    // in neither folder
    not_regular,  // a folder, FIFO, device or socket
    unreadable,   // any other error: errno says which
};

struct Opened {
    std::FILE* file = nullptr;  // open in binary mode; the caller closes it
    Fault fault = Fault::none;
    int error = 0;  // errno for Fault::unreadable
};

// A picture: here, then in the install folder.
Opened open(const char* name);
// A file of the program's own: only as named.
Opened open_here(const char* name);
// For writing, created or emptied; something there that is not a regular file is refused.
Opened create(const char* name);

// A short text for a fault, as the one line on standard error says it.
std::string describe(const Opened& opened);

// The folder the program's data was installed in, or empty when the program does not run
// from an installed place (a build tree, tests). Found from where the executable lies.
const std::string& install_folder();
// Puts another folder in its place (empty: none); for tests.
void set_install_folder(const std::string& folder);

}  // namespace data_file
