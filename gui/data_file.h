// Opening the files the toolkit reads and writes: pictures that come with the program, and
// the files a program saves for itself.
//
// Only regular files are opened, and an open never blocks: a FIFO, a device or a folder
// under a file's name is refused like a damaged file instead of hanging the program. For the
// program's own pictures (icons, button pictures), a name without a folder is looked up in
// the current folder first, then in the folder the program's data was installed in; every
// other file (a caller's bitmaps, window save files) only as named.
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

// One of the program's own pictures: here, then in the install folder.
Opened open(const char* name);
// Any other file: only as named.
Opened open_here(const char* name);
// For writing, created or emptied; something there that is not a regular file is refused.
Opened create(const char* name);

// A short text for a fault, as the one line on standard error says it.
std::string describe(const Opened& opened);

// The folder the program's data was installed in: share/<folder> beside the bin/ folder
// that holds the executable, after the folder the program named when it installed its host
// (host::Program). Empty when the program named none or does not run from an installed
// place (a build tree, tests).
const std::string& install_folder();
// `share`/`name` when that is a folder and `name` is one plain folder name; else empty.
std::string data_folder_in(const std::string& share, const std::string& name);
// Puts another folder in its place from now on, whatever the program named (empty: none);
// for tests.
void set_install_folder(const std::string& folder);

}  // namespace data_file
