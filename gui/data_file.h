// Opening the files the toolkit reads and writes: pictures that come with the program, and
// the files a program saves for itself.
//
// Only regular files are opened, and an open never blocks: a FIFO, a device or a folder
// under a file's name is refused like a damaged file instead of hanging the program. For the
// program's own pictures (icons, button pictures), a name without a folder is looked up in
// the current folder first, then in the folder the program's data was installed in, and the
// first file that makes a picture is used: one missing or damaged here gives way to the
// installed one. Every other file (a caller's bitmaps, window save files) is read only as
// named.
//
// A file of the program's own is never reached through a symbolic link, for reading or for
// writing: a link under its name is refused like a damaged file, so that a link planted in
// a shared folder cannot have the program read or overwrite a file elsewhere. It is written
// whole or not at all: into a new file beside it, which then takes its name.
#pragma once

#include <cstdio>
#include <functional>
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

// Reads an open file of the program's own: an empty text when it makes a usable picture,
// else what is wrong with it ("is 0 bytes, ..."). It may be called once for each place.
using Reader = std::function<std::string(std::FILE* file)>;

enum class Found {
    usable,    // a file made a picture
    damaged,   // a file was read, none made a picture; the last one read stays
    unopened,  // no file could be opened
};

// One of the program's own pictures, `name`, read with `read` from each place in turn (here,
// then the install folder) until one makes a picture. Says on standard error, in one line,
// what was wrong: "<name>: <what>" when one file was found and no other, or none at all
// ("file not found"); when a second file was looked at, both by their full paths, and which
// one was used ("<path>: <what>; used <path> instead"). Says nothing when the first file
// found is usable.
Found read_own(const char* name, const Reader& read);
// Any other file: only as named.
Opened open_here(const char* name);

struct Saved {
    Fault fault = Fault::none;  // not_regular, or unreadable (could not be written)
    int error = 0;              // errno for Fault::unreadable
};
// Makes `size` bytes the whole content of the file `name` (mode 0644 less the umask). They
// go to a new file in the same folder, which is flushed to the disk and then renamed over
// the name, so a failed write leaves the file as it was, and leaves nothing else behind.
// Something under the name that is a link or not a regular file is left alone and refused.
Saved save(const char* name, const void* bytes, std::size_t size);

// A short text for a fault, as the one line on standard error says it.
std::string describe(const Opened& opened);
std::string describe(Fault fault, int error);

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
