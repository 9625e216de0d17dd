#include "gui/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// Opens one path, refusing anything but a regular file before and after the open.
Opened open_path(const std::string& path) {
    Opened result;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        result.fault = errno == ENOENT || errno == ENOTDIR ? Fault::not_found : Fault::unreadable;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.fault = Fault::not_regular;
        return result;
    }
    // Non-blocking, so that something swapped in after the look above cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.fault = errno == ENOENT ? Fault::not_found : Fault::unreadable;
        result.error = errno;
        return result;
    }
    return finish_open(fd, "rb");
}

// The refusal when a path names something that is there but is no regular file.
bool refuse_if_not_regular(const std::string& path, Opened* result) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
    result->fault = Fault::not_regular;
    return true;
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
    return open_path(name);
}

Opened create(const char* name) {
    Opened result;
    if (refuse_if_not_regular(name, &result)) return result;
    const int fd =
        ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO that appeared since the look above, without a reader: ENXIO.
        result.fault = errno == ENXIO ? Fault::not_regular : Fault::unreadable;
        result.error = errno;
        return result;
    }
    return finish_open(fd, "wb");
}

Opened open(const char* name) {
    Opened here = open_path(name);
    if (here.fault != Fault::not_found || std::strchr(name, '/') != nullptr) return here;
    const std::string& folder = install_folder();
    if (folder.empty()) return here;
    return open_path(folder + "/" + name);
}

std::string describe(const Opened& opened) {
    switch (opened.fault) {
        case Fault::none:
            return "opened";
        case Fault::not_found:
            return "file not found";
        case Fault::not_regular:
            return "not a regular file";
        case Fault::unreadable:
            return std::strerror(opened.error);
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
