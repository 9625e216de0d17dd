// A descriptor that a wait watches beside its others (poll, ppoll) and that any thread can
// make readable: how a host ends a sleep of the program's thread early (host::Host::wake).
// An eventfd on Linux, a pipe on other POSIX systems.
#pragma once

namespace host_kit {

class WakeSignal {
  public:
    WakeSignal();  // fd() is -1 where none could be made
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Any thread: fd() is readable from now until the next clear().
    void raise();
    // fd() is no longer readable (a raise() that overlaps this call may leave it readable).
    void clear();
    int fd() const { return read_fd_; }

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;  // the same as read_fd_ for an eventfd
};

}  // namespace host_kit
