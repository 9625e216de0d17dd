/*
 * Both descriptors are non-blocking, so raise() never waits on a full pipe and clear() can read
 * until nothing is left.
 */
#include "hosts/common/wake_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#if defined(__linux__)
#include <sys/eventfd.h>
#endif

namespace host_kit {

WakeSignal::WakeSignal() {
#if defined(__linux__)
    read_fd_ = write_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
#else
    int fds[2];
    if (pipe(fds) != 0) return;
    for (const int fd : fds) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
#endif
}

WakeSignal::~WakeSignal() {
    if (read_fd_ >= 0) close(read_fd_);
    // An eventfd sits in both members and is already closed above; a second close could hit a
    // reused number.
    if (write_fd_ >= 0 && write_fd_ != read_fd_) close(write_fd_);
}

void WakeSignal::raise() {
    if (write_fd_ < 0) return;
    // A full pipe, or a counter near its end, is readable already.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(write_fd_, &one, sizeof one);
}

void WakeSignal::clear() {
    if (read_fd_ < 0) return;
    uint64_t buffer[8];
    // A pipe read takes up to eight raises (64 bytes); an eventfd read zeroes its whole count.
    while (read(read_fd_, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace host_kit
