#include "gui/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gui/report.h"
#include "host.h"

// The installed data folder (share/) seen from the programs' folder (bin/).
#ifndef SUMBUDDY_SHARE_FROM_BIN
#define SUMBUDDY_SHARE_FROM_BIN "../share"
#endif

namespace data_file {

namespace {

std::string folder_of_executable() {
#if defined(__linux__)
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return {};
    *slash = '\0';
    return path;
#else
    return {};
#endif
}

// share/<folder> beside the program's bin/.
std::string installed_data_folder(const std::string& name) {
    const std::string bin = folder_of_executable();
    if (bin.empty()) return {};
    return data_folder_in(bin + "/" SUMBUDDY_SHARE_FROM_BIN, name);
}

// The folder found for the program's folder name, looked up again when the name changes.
struct InstallFolder {
    bool overridden = false;
    bool found = false;
    std::string for_name;
    std::string folder;
};

InstallFolder& install_folder_slot() {
    static InstallFolder slot;
    return slot;
}

// An open descriptor made into a stream, once it is sure to be a regular file; blocking again,
// as streams expect. The descriptor is closed when it is not.
Opened finish_open(int fd, const char* mode) {
    Opened result;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.fault = Fault::not_regular;
        return result;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result.file = fdopen(fd, mode);
    if (result.file == nullptr) {
        result.fault = Fault::unreadable;
        result.error = errno;
        ::close(fd);
    }
    return result;
}

// Opens one path, refusing anything but a regular file before and after the open. A file of
// the program's own (`own`) is never reached through a link either.
Opened open_path(const std::string& path, bool own) {
    Opened result;
    struct stat info {};
    if ((own ? lstat(path.c_str(), &info) : stat(path.c_str(), &info)) != 0) {
        result.fault = errno == ENOENT || errno == ENOTDIR ? Fault::not_found : Fault::unreadable;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.fault = Fault::not_regular;
        return result;
    }
    // Non-blocking, so that something swapped in after the look above cannot hang the open.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (own ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // ELOOP: a link put in its place since the look above.
        result.fault = errno == ENOENT  ? Fault::not_found
                       : errno == ELOOP ? Fault::not_regular
                                        : Fault::unreadable;
        result.error = errno;
        return result;
    }
    return finish_open(fd, "rb");
}

// All of `size` bytes to `fd`, through short writes and interruptions; 0 or errno.
int write_all(int fd, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t put = ::write(fd, next, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        next += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

// A new file beside `name` for its next content, created here and now (never one that was
// there already), and its name in `temp`; -1 with errno when none can be made.
int make_temporary(const std::string& name, std::string* temp) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = folder + "." + base + "." + std::to_string(getpid()) + "-" +
                std::to_string(serial++) + ".tmp";
        const int fd = ::open(
            temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string data_folder_in(const std::string& share, const std::string& name) {
    if (share.empty() || name.empty() || name.find('/') != std::string::npos || name == "." ||
        name == "..") {
        return {};
    }
    const std::string folder = share + "/" + name;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    return folder;
}

Opened open_here(const char* name) {
    return open_path(name, true);
}

Saved save(const char* name, const void* bytes, std::size_t size) {
    Saved result;
    struct stat info {};
    if (lstat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
        result.fault = Fault::not_regular;
        return result;
    }
    std::string temp;
    const int fd = make_temporary(name, &temp);
    if (fd < 0) {
        result.fault = Fault::unreadable;
        result.error = errno;
        return result;
    }
    int error = write_all(fd, bytes, size);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    // The rename replaces whatever has the name by then, a link itself included, never
    // what a link points to.
    if (error == 0 && std::rename(temp.c_str(), name) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        result.fault = error == EISDIR ? Fault::not_regular : Fault::unreadable;
        result.error = error;
    }
    return result;
}

Found read_own(const char* name, const Reader& read) {
    std::vector<std::string> places{name};
    if (std::strchr(name, '/') == nullptr && !install_folder().empty())
        places.push_back(install_folder() + "/" + name);
    struct Bad {
        std::string path;
        std::string what;
    };
    std::vector<Bad> bad;  // the files found that made no picture, in the order looked at
    bool read_one = false;
    const auto full = [](const std::string& path) {
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::absolute(path, error);
        return error ? path : whole.lexically_normal().string();
    };
    for (const std::string& place : places) {
        const Opened opened = open_path(place, false);
        if (opened.fault == Fault::not_found) continue;
        std::string what = describe(opened);
        if (opened.file != nullptr) {
            what = read(opened.file);
            std::fclose(opened.file);
            read_one = true;
            if (what.empty()) {
                if (!bad.empty()) {
                    // TRANSLATORS: after "<program>: <file>: "; the first %s is what is
                    // wrong with that file, the second the file used in its place.
                    toolkit::report(full(bad[0].path).c_str(), "%s; used %s instead",
                                    bad[0].what.c_str(), full(place).c_str());
                }
                return Found::usable;
            }
        }
        bad.push_back({place, what});
    }
    if (bad.empty()) {
        toolkit::report(name, "%s", describe(Fault::not_found, 0).c_str());
    } else if (bad.size() == 1) {
        toolkit::report(name, "%s", bad[0].what.c_str());
    } else {
        // TRANSLATORS: after "<program>: <file>: ": what is wrong with that file; then the
        // other file tried and what is wrong with it.
        toolkit::report(full(bad[0].path).c_str(), "%s; %s: %s", bad[0].what.c_str(),
                        full(bad[1].path).c_str(), bad[1].what.c_str());
    }
    return read_one ? Found::damaged : Found::unopened;
}

std::string describe(const Opened& opened) {
    return describe(opened.fault, opened.error);
}

std::string describe(Fault fault, int error) {
    switch (fault) {
        case Fault::none:
            return "opened";
        case Fault::not_found:
            return host::tr("file not found");
        case Fault::not_regular:
            return host::tr("not a regular file");
        case Fault::unreadable:
            return std::strerror(error);
    }
    return {};
}

const std::string& install_folder() {
    InstallFolder& slot = install_folder_slot();
    const char* name = host::program().folder;
    const std::string wanted = name != nullptr ? name : "";
    if (!slot.overridden && (!slot.found || slot.for_name != wanted)) {
        slot.folder = installed_data_folder(wanted);
        slot.for_name = wanted;
        slot.found = true;
    }
    return slot.folder;
}

void set_install_folder(const std::string& folder) {
    InstallFolder& slot = install_folder_slot();
    slot.overridden = true;
    slot.folder = folder;
}

}  // namespace data_file
