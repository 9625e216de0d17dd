/*
 * Saves a snapshot by choosing a folder, building a file name from the local time and writing the
 * PNG there. save_snapshot drives the steps: pictures_folder tries the environment, then the
 * user-dirs.dirs text parsed by pictures_dir_from_user_dirs, then the home folder, and
 * new_snapshot_path adds a number when the name is taken. Nothing is cached, so each save looks
 * the folder up afresh.
 */
#include "hosts/common/pictures_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "snapshot/png_file.h"

namespace host_kit {

namespace {

bool is_folder(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a failed lookup count as no folder instead of throwing.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string pictures_dir_from_user_dirs(std::string_view text, std::string_view home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR";
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this lands past the end of the text, which ends the
        // loop.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        // Turns away longer names that merely start with the key, such as XDG_PICTURES_DIR_OLD.
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        // The size test keeps a lone quote, which is both first and last character, from passing
        // as a pair and making the length below wrap around.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        std::string value;
        if (line.starts_with("$HOME")) {
            // With home as /home/user, $HOME/Shots/ becomes /home/user/Shots/, and the trailing
            // slash is trimmed below.
            value = std::string(home) + std::string(line.substr(5));
        } else if (line.starts_with("/")) {
            value = std::string(line);
        } else {
            continue;  // the file allows only absolute paths or $HOME/...
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        found = value;  // the last assignment wins, as in a shell
    }
    return found;
}

std::string pictures_folder() {
    if (std::string dir = env("XDG_PICTURES_DIR"); is_folder(dir)) return dir;
    const std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            // An empty result, or a folder that does not exist, falls through to the tests on the
            // home folder.
            if (std::string dir = pictures_dir_from_user_dirs(text.str(), home); is_folder(dir)) {
                return dir;
            }
        }
    }
    if (is_folder(home + "/Pictures")) return home + "/Pictures";
    if (is_folder(home)) return home;
    return ".";
}

std::string snapshot_file_name(const std::tm& t) {
    const char* folder = host::program().folder;
    const std::string stem = folder != nullptr && *folder != '\0' ? folder : "picture";
    char stamp[64];
    // A tm counts years from 1900 and months from 0, hence the two additions; the zero padding
    // makes names with the same stem sort by time.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return stem + stamp;
}

std::string new_snapshot_path(const std::string& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = snapshot_file_name(local);
    // Drops the four characters of ".png" so that a number can go before the extension.
    const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
    std::string path = stem + ".png";
    std::error_code error;
    for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n) {
        path = stem + "-" + std::to_string(n) + ".png";
    }
    return path;
}

bool save_snapshot(const uint8_t* pixels, int width, int height, const host::Rgb* palette,
                   std::time_t now) {
    const std::string path = new_snapshot_path(pictures_folder(), now);
    if (!snapshot::write_png(path, pixels, width, height, palette)) {
        // Copied at once, because the calls that build and print the message may change errno.
        const int error = errno;
        std::fprintf(stderr, host::tr("%s: could not save the picture as %s: %s\n"),
                     host::program().name, path.c_str(), std::strerror(error));
        return false;
    }
    std::fprintf(stderr, host::tr("%s: picture saved as %s\n"), host::program().name, path.c_str());
    return true;
}

}  // namespace host_kit
