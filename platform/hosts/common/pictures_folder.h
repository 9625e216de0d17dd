// Where the window's picture snapshots (F12) are saved: the user's pictures folder, named by
// the moment they were taken; and the saving itself.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "host.h"

namespace host_kit {

// The pictures folder named in the text of a user-dirs.dirs file (XDG_PICTURES_DIR="..."),
// with $HOME expanded; empty when the file names none.
std::string pictures_dir_from_user_dirs(std::string_view text, std::string_view home);

// The user's pictures folder: $XDG_PICTURES_DIR, else the one named in
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures when it
// exists, else the home folder, else the current folder. Only existing folders count.
std::string pictures_folder();

// <folder>-YYYYMMDD-HHMMSS.png for a local time, after the folder the program named for its
// pictures ("picture-..." for a program that named none).
std::string snapshot_file_name(const std::tm& local_time);

// A path in `folder` for a snapshot taken now that names no existing file (a second
// snapshot within the same second gets -2, -3, ...).
std::string new_snapshot_path(const std::string& folder, std::time_t now);

// Saves a picture of colour numbers (the video memory, no cursor) as a PNG at a new path in
// the pictures folder and says where on standard error, or that it could not and why.
bool save_snapshot(const uint8_t* pixels, int width, int height, const host::Rgb* palette,
                   std::time_t now);

}  // namespace host_kit
